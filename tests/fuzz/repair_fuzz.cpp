// Fuzz target of the integrity test (built by `make fuzz` with clang, run by
// hand). The input is a damaged book: as it stands, or written over or into
// a book of sound records at a place that its first bytes choose, so that
// short inputs still make whole books. Every run answers "Run non-stop" at
// the first line-end alert and "Yes" at the summary, and asserts:
// - with QV_FUZZ_MODEL set, the boxes and the repaired copy are those of
//   the plain model of the tests;
// - "No errors detected." only for a book of 32000 records in order;
// - after "Repair complete." the book holds 32000 records of eight digits
//   and CR LF, the records before the first damaged one are unchanged, and
//   the backup is the old book byte for byte;
// - otherwise the book is byte for byte the old one and no backup is made.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "bookfile/repair_model.h"
#include "platform/console.h"
#include "platform/script_terminal.h"
#include "support/box_log.h"

namespace {

using namespace qv;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "repair_fuzz: %s\n", what);
  std::abort();
}

const std::string& sound_book() {
  static const std::string book = [] {
    std::string text;
    char record[16];
    for (int n = 1; n <= kRecordCount; ++n) {
      std::snprintf(record, sizeof record, "%08d\r\n", n);
      text += record;
    }
    return text;
  }();
  return book;
}

std::string book_from(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return std::string(reinterpret_cast<const char*>(data), size);
  std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  std::size_t at = (static_cast<std::size_t>(data[1]) << 16 | data[2] << 8 | data[3]) % kBookSize;
  std::string book = sound_book();
  switch (data[0] % 4) {
    case 0: return bytes;
    case 1: return book.replace(at, std::min(bytes.size(), book.size() - at), bytes);
    case 2: return book.insert(at, bytes);
    default:  // cut there, the bytes after it
      return book.substr(0, at) + bytes;
  }
}

std::string read_file(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many records at the start of a book text are in order.
long sound_records_before_a_fault(const std::string& text) {
  long n = 0;
  while (static_cast<std::size_t>(n + 1) * kRecordSize <= text.size() && n < kRecordCount) {
    const char* r = text.data() + n * kRecordSize;
    for (int k = 0; k < 8; ++k)
      if (r[k] < '0' || r[k] > '9') return n;
    if (r[8] != '\r' || r[9] != '\n') return n;
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool in_folder = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "qvfuzz.XXXXXX").string();
    return ::mkdtemp(templ.data()) != nullptr && ::chdir(templ.c_str()) == 0;
  }();
  check(in_folder, "no temporary folder");

  const std::string file = book_from(data, size);
  std::remove("AB00001.txt");
  std::remove("AB00002.txt");
  std::remove("AB32707.txt");
  {
    std::ofstream out("AB00001.txt", std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }

  // "Run non-stop" at a line-end alert, "Yes" at the summary, "Ok" in
  // every other box: each box drops the keys that it does not take.
  std::string keys;
  for (int k = 0; k <= kRecordCount + 4; ++k) keys += "RY\r";
  ScriptTerminal term;
  term.keep_waits = false;
  term.type(keys);
  Files files;
  FixedClock clock({28, 12, 2016}, 32707);
  FixedHostName host("FUZZ");
  RecordingShell shell;
  Console console(term, files, clock, host, shell);
  testing::BoxLog log;
  console.set_box_recorder(&log);
  try {
    REPAIR(console, "AB");
  } catch (const ScriptEnded&) {
    check(false, "more boxes than keys");
  }
  check(!log.boxes.empty(), "no box at the end");

  // The plain model, when asked for (QV_FUZZ_MODEL=1): it is much slower.
  static const bool with_model = std::getenv("QV_FUZZ_MODEL") != nullptr;
  if (with_model) {
    testing::Outcome expected = testing::model_repair(file, "R");
    bool accepted = !expected.keys.empty() && expected.keys.back() == 'N';
    check(log.boxes.size() == expected.boxes.size() + (accepted ? 1 : 0),
          "not the model's number of boxes");
    for (std::size_t i = 0; i < expected.boxes.size(); ++i)
      check(log.boxes[i].text == expected.boxes[i], "not the model's boxes");
    const std::string copy = read_file(accepted ? "AB00001.txt" : "AB00002.txt");
    if (expected.copy_written) check(copy == expected.copy, "not the model's copy");
  }

  std::string now = read_file("AB00001.txt");
  const std::string& last = log.boxes.back().text;
  if (last == "No errors detected.") {
    std::string trimmed = file.substr(0, file.find_last_not_of(' ') + 1);
    check(testing::whole_book(trimmed), "a fault went unseen");
  }
  if (last.rfind("Repair complete.", 0) == 0) {
    check(testing::whole_book(now), "the repaired book is not 32000 records in order");
    check(read_file("AB32707.txt") == file, "the backup is not the old book");
    long kept = sound_records_before_a_fault(file);
    check(now.compare(0, static_cast<std::size_t>(kept) * kRecordSize, file, 0,
                      static_cast<std::size_t>(kept) * kRecordSize) == 0,
          "a record before the first fault changed");
  } else {
    check(now == file, "the book changed without a completed repair");
    check(::access("AB32707.txt", F_OK) != 0, "a backup without a completed repair");
  }
  return 0;
}
