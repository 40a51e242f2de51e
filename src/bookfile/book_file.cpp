#include "bookfile/book_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bookfile/text_basics.h"

namespace qv {

namespace {

const char* const kTypeForms[] = {"---", "DRY", "LAU", "CUR", "MEN",
                                  "SPE", "SHO", "SUE", "PRE", "CAN"};

// Up to `length` bytes from `offset` of a book file opened shared for
// reading into `buffer`, cut before the first zero byte: how many are left,
// or -1 when it cannot be opened, the seek fails or the read fails (a
// folder).
long read_cut_at_zero(Files& files, const std::string& book_file, long offset, char* buffer,
                      long length) {
  if (offset < 0) return -1;
  auto file = files.open(book_file, OpenMode::kRead);
  // A file just opened stands at its start: no seek is needed there.
  if (!file || (offset != 0 && !file->seek(offset))) return -1;
  const long count = length > 0 ? file->read(buffer, static_cast<std::size_t>(length)) : 0;
  if (count < 0) return -1;
  // The text ends just before the first zero byte.
  const void* zero = std::memchr(buffer, '\0', static_cast<std::size_t>(count));
  return zero ? static_cast<const char*>(zero) - buffer : count;
}

std::optional<std::string> try_read_at(Files& files, const std::string& book_file, long offset,
                                       long length) {
  std::string text(static_cast<std::size_t>(std::max(length, 0L)), '\0');
  const long count = read_cut_at_zero(files, book_file, offset, text.data(), length);
  if (count < 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(count));
  return text;
}

std::string read_at(Files& files, const std::string& book_file, long offset, long length) {
  if (length <= 0) return "";
  return try_read_at(files, book_file, offset, length).value_or("");
}

std::string_view field(std::string_view record, std::size_t from, std::size_t count) {
  return from < record.size() ? record.substr(from, count) : std::string_view();
}

long record_offset(long n) {
  return (n - 1) * kRecordSize;
}

}  // namespace

const char* month_name(long month) {
  static const char* const kMonthForms[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return month >= 1 && month <= 12 ? kMonthForms[month - 1] : "---";
}

std::string BUILDDATA(long day, long month, long type_code, long cents) {
  long day_code = std::clamp(day + 31 * (month - 1), 0L, 999L);
  long type = std::clamp(type_code, 0L, 9L);
  long amount = std::clamp((cents + 5) / 10, 0L, 9999L);
  char record[16];
  std::snprintf(record, sizeof record, "%03ld%01ld%04ld", day_code, type, amount);
  return record;
}

std::string BURSTDATA(const std::string& prefix, long docket, std::string_view record) {
  double day_code = number_at_start(field(record, 0, 3));
  double day = std::fmod(day_code, 31.0);
  if (day == 0) day = 31;
  long month = std::lround((day_code - day) / 31.0) + 1;
  // Above 12, or below 1 from a negative day code, is no date: "---".
  std::string month_form = day_code == 0 ? "--" : month_name(month);
  long type = std::lround(number_at_start(field(record, 3, 1)));
  const char* type_form = type >= 0 && type <= 9 ? kTypeForms[type] : "---";
  double amount = number_at_start(field(record, 4, 4)) / 10.0;
  return prefix + five_digits(docket) + right_aligned(day, 8) + " " + month_form + "   R" +
         right_aligned(amount, 8, 2) + "    " + type_form;
}

std::string READRECORD(Files& files, const std::string& book_file, long n) {
  return read_at(files, book_file, record_offset(n), 8);
}

std::string READFILE(Files& files, const std::string& book_file, long length) {
  return read_at(files, book_file, 0, length);
}

std::optional<std::string> read_book_text(Files& files, const std::string& book_file) {
  return try_read_at(files, book_file, 0, kBookSize);
}

bool read_book_text(Files& files, const std::string& book_file, std::string& text) {
  std::optional<std::string> read = read_book_text(files, book_file);
  if (read) text = std::move(*read);
  return read.has_value();
}

bool read_book_text(Files& files, const std::string& book_file, BookText& text) {
  // Memory that is not cleared first: the read fills what is looked at.
  if (!text.bytes_) text.bytes_ = std::make_unique_for_overwrite<char[]>(kBookSize);
  const long count = read_cut_at_zero(files, book_file, 0, text.bytes_.get(), kBookSize);
  text.size_ = count > 0 ? static_cast<std::size_t>(count) : 0;
  return count >= 0;
}

std::optional<std::string> read_book_bytes(Files& files, const std::string& book_file,
                                           std::size_t limit) {
  std::string text;
  if (!read_book_bytes(files, book_file, limit, text)) return std::nullopt;
  return text;
}

bool read_book_bytes(Files& files, const std::string& book_file, std::size_t limit,
                     std::string& text) {
  auto file = files.open(book_file, OpenMode::kRead);
  if (!file) {
    text.clear();
    return false;
  }
  // Room for a whole book and a little more at first (the integrity test
  // appends its fill there without moving the text); doubled while the
  // file fills it, so a long file costs few requests and a book one. What
  // `text` held before is only overwritten, not cleared first.
  text.resize(std::min(limit, static_cast<std::size_t>(kBookSize) + 32768), '\0');
  std::size_t size = 0;
  for (;;) {
    long count = file->read(text.data() + size, text.size() - size);
    if (count < 0) {
      text.clear();
      return false;
    }
    size += static_cast<std::size_t>(count);
    if (size < text.size() || text.size() == limit) break;
    text.resize(std::min(limit, text.size() * 2), '\0');
  }
  text.resize(size);
  return true;
}

bool WRITERECORD(Files& files, const std::string& book_file, long n, const std::string& record) {
  long offset = record_offset(n);
  if (offset < 0 || record.size() != 8) return false;
  auto file = files.open(book_file, OpenMode::kReadWrite);
  if (!file) return false;
  // Only over a record that is there: a write past the end would grow the
  // book and leave a hole of zero bytes before it.
  char present[8];
  if (!file->seek(offset) || file->read(present, sizeof present) != 8) return false;
  if (!file->seek(offset)) return false;
  if (file->write(record.data(), record.size()) != 8) return false;
  // Only a record on the disk counts as written: the caller shows its
  // docket line next, and a power cut after that must not lose it.
  return file->sync();
}

}  // namespace qv
