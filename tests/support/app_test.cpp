/*
 * Gives each test its own temporary current folder and a console built on scripted parts. The
 * constructor enters the folder, the first call of console() fixes the file layer, and run() turns
 * the exceptions that end a script or program into a RunResult. The book helpers build file images
 * in memory, which reach the folder through write_file().
 */
#include "support/app_test.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bookfile/book_file.h"
#include "console/menu.h"
#include "platform/program_end.h"

namespace qv::testing {

AppTest::AppTest() : files_(std::make_unique<Files>()) {
  char buffer[4096];
  old_dir_ = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
  std::string templ = (std::filesystem::temp_directory_path() / "qvtest.XXXXXX").string();
  // mkdtemp() fills in the X's inside templ itself, so templ then holds the real folder name.
  dir = ::mkdtemp(templ.data()) ? templ : "";
  if (dir.empty() || ::chdir(dir.c_str()) != 0) ADD_FAILURE() << "no temporary folder";
}

AppTest::~AppTest() {
  // The console goes first, while its file layer and the test's folder still exist.
  console_.reset();
  if (::chdir(old_dir_.c_str()) != 0) {
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

Console& AppTest::console() {
  if (!console_) {
    console_ = std::make_unique<Console>(term, *files_, clock, host, shell);
    console_->set_box_recorder(&box_log);
  }
  return *console_;
}

void AppTest::set_files(std::unique_ptr<Files> files) {
  // The console was handed the old object, which the move below destroys.
  if (console_) ADD_FAILURE() << "set_files() after the console was made";
  files_ = std::move(files);
}

RunResult AppTest::run(const std::function<void()>& body) {
  RunResult result;
  console();
  try {
    body();
  } catch (const ScriptEnded&) {
    result.script_ended = true;
  } catch (const ProgramEnd& end) {
    result.program_ended = true;
    result.exit_code = end.exit_code;
    result.error_text = end.error_text;
  }
  // Reached after either kind of end, so was_shown() also sees output made after the last key
  // wait. Other exceptions pass through.
  console().refresh();
  return result;
}

RunResult AppTest::run_main() {
  int code = -1;
  RunResult result = run([&] { code = MAIN(console()); });
  if (!result.script_ended && !result.program_ended) {
    result.program_ended = true;
    result.exit_code = code;
  }
  return result;
}

void AppTest::write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AppTest::read_file(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool AppTest::file_exists(const std::string& name) const {
  return std::filesystem::exists(name);
}

std::string AppTest::empty_book() {
  std::string book;
  book.reserve(kBookSize);
  for (int i = 0; i < kRecordCount; ++i) book += "00000000\r\n";
  return book;
}

void AppTest::set_record(std::string& book, long n, const std::string& record) {
  // Records count from 1: record 3 starts at 2 * kRecordSize. A shorter record leaves the rest of
  // the old one in place.
  book.replace(static_cast<std::size_t>((n - 1) * kRecordSize), record.size(), record);
}

RunState AppTest::state_with_book(const std::string& prefix) {
  RunState state;
  state.cPrefix = prefix;
  state.book_file = book_file_name(prefix);
  state.cDate = "28/12";
  // A book the test wrote beforehand is kept.
  if (!file_exists(state.book_file)) write_file(state.book_file, empty_book());
  return state;
}

bool AppTest::was_shown(const std::string& text) {
  auto shows = [&](const Screen& s) {
    for (int r = 0; r < kRows; ++r)
      if (s.row_text(r).find(text) != std::string::npos) return true;
    return false;
  };
  for (const Screen& s : term.waits)
    if (shows(s)) return true;
  return shows(screen());
}

}  // namespace qv::testing
