#pragma once
// The book file: 32000 records of 10 bytes, eight ASCII digits and CR LF,
// and the docket record codec. Every call opens the file, does one seek (a
// read from the start needs none) and one read or write, and closes it
// again.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace qv {

inline constexpr int kRecordCount = 32000;
inline constexpr int kRecordSize = 10;
inline constexpr long kBookSize = 320000;
inline constexpr const char* kEmptyRecord = "00000000";

// The book file name of a prefix: "AB" gives "AB00001.txt".
inline std::string book_file_name(const std::string& prefix) {
  return prefix + "00001.txt";
}

// The month form of a docket line: "JAN" to "DEC" for 1 to 12, else "---".
const char* month_name(long month);

// A docket record from day, month, type code and cents. Each field is held
// to what its digits can show, so the record is always 8 digits.
std::string BUILDDATA(long day, long month, long type_code, long cents);
// The 38-character docket line (37 for day code 0).
std::string BURSTDATA(const std::string& prefix, long docket, std::string_view record);
// Up to 8 bytes of record n, cut before a zero byte; empty when unreadable.
std::string READRECORD(Files& files, const std::string& book_file, long n);
// At most `length` bytes from the start, cut before a zero byte.
std::string READFILE(Files& files, const std::string& book_file, long length = kBookSize);
// The book text as READFILE gives it, or nothing when the book file cannot
// be opened or read at all (gone, unreadable, a folder): the empty text of
// READFILE cannot tell those from an empty file.
std::optional<std::string> read_book_text(Files& files, const std::string& book_file);
// The same into `text`; false, with `text` left as it was, when the book
// file cannot be opened or read.
bool read_book_text(Files& files, const std::string& book_file, std::string& text);

// The book text of a scan that only looks at it: the same bytes as
// read_book_text() gives, read into memory that is not cleared first.
class BookText {
 public:
  std::string_view view() const { return {bytes_.get(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  friend bool read_book_text(Files& files, const std::string& book_file, BookText& text);
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};
// Reads the book text into `text`; false (and `text` empty) when the book
// file cannot be opened or read at all.
bool read_book_text(Files& files, const std::string& book_file, BookText& text);
// The bytes of the book file as they stand, zero bytes included, at most
// `limit` of them: the book read in as few requests as its length allows,
// memory at most twice what was read. Nothing when the file cannot be
// opened or read.
std::optional<std::string> read_book_bytes(Files& files, const std::string& book_file,
                                           std::size_t limit);
// The same into `text`, whose memory is used again; false when the file
// cannot be opened or read (`text` then holds nothing of it).
bool read_book_bytes(Files& files, const std::string& book_file, std::size_t limit,
                     std::string& text);
// Writes the 8 bytes of record n and waits until they are on the disk; no
// when the file cannot be opened, the record does not lie wholly inside the
// file, the write fell short or the disk did not take it.
bool WRITERECORD(Files& files, const std::string& book_file, long n, const std::string& record);

// Record n (1 to 32000) of a book text: 8 characters from (n-1)*10, fewer
// or none where the text ends earlier. A view into the text: the scans
// take every record this way, so no record is copied.
inline std::string_view record_of(std::string_view book_text, long n) {
  const long offset = (n - 1) * kRecordSize;
  if (offset < 0 || static_cast<std::size_t>(offset) >= book_text.size()) return {};
  return book_text.substr(static_cast<std::size_t>(offset), 8);
}

}  // namespace qv
