// The missing-dockets report: the bytes of "report.prn", its pages, the
// ranges it scans, and the print utility run that follows it.
#include "console/missing_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

const std::string kRule =
    "--------|-----------|------------------|--------|---------|-------------------";
const std::string kClosing =
    "--------'-----------'------------------'--------'---------'-------------------";
const std::string kColumns = "Dkt No. | Name      | Brief descript.  | Date   | Amount  | Remarks";

std::string entry(const std::string& number, bool prepaid = false) {
  return "AB" + number + " |           |                  |        |         |" +
         (prepaid ? " PREPAID" : "");
}

// The report split at its CR LF pairs; the first element is the empty text
// before the first pair.
std::vector<std::string> lines_of(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t crlf = report.find("\r\n", start);
    lines.push_back(report.substr(start, crlf - start));
    if (crlf == std::string::npos) break;
    start = crlf + 2;
  }
  return lines;
}

class MissingReportTest : public AppTest {
 protected:
  // A book in which every docket was captured as a dry-cleaning docket.
  static std::string collected_book() {
    std::string book = empty_book();
    for (long n = 1; n <= 32000; ++n) set_record(book, n, "35810120");
    return book;
  }

  std::string report(const std::string& copy, ReportRanges r, long count,
                     const std::string& header = "Main branch") {
    RunResult result = run([&] { MISSINGREPORT(console(), copy, "AB", r, count, header); });
    EXPECT_FALSE(result.script_ended);
    return read_file("report.prn");
  }
};

TEST_F(MissingReportTest, ThreeMissingDocketsOnePrepaidGiveThe702ByteReport) {
  std::string book = collected_book();
  set_record(book, 3, "00000000");
  set_record(book, 5, "35880120");  // a prepayment not found
  set_record(book, 8, "00000000");
  set_record(book, 1, "40300000");  // never captured, found in the shop
  set_record(book, 2, "40380100");  // a prepayment found in the shop
  const Screen before = screen();

  const std::string expected =
      "\r\nDocket stock take - 28/12/16  Main branch                        Page  1 of  1"
      "\r\nRange: AB00001-00010  Qty listed:    3"
      "\r\n"
      "\r\n" +
      kColumns + "\r\n" + kRule +
      "\r\nAB00003 |           |                  |        |         |" + "\r\n" + kRule +
      "\r\nAB00005 |           |                  |        |         | PREPAID" + "\r\n" + kRule +
      "\r\nAB00008 |           |                  |        |         |" + "\r\n" + kClosing;
  EXPECT_EQ(expected.size(), 702u);
  EXPECT_EQ(report(book, {1, 10}, 3), expected);

  EXPECT_EQ(shell.commands, std::vector<std::string>{"prfile32 report.prn"});
  EXPECT_EQ(term.suspends, 1);
  EXPECT_EQ(term.resumes, 1);
  // Nothing of the report reaches the screen, and the print state is back.
  EXPECT_EQ(screen().dump(), before.dump());
  EXPECT_TRUE(console().screen_echo());
  EXPECT_FALSE(console().printer().printing());
  EXPECT_TRUE(term.waits.empty());
}

struct PageCase {
  const char* name;
  long to;         // range 1 is 1 to `to`
  long missing;    // dockets 1 to `missing` are missing, the rest collected
  long pages;      // header blocks written, and the total they show
  bool lone_rule;  // the closing rule stands alone behind the last form feed
};

// GoogleTest names a failing case by its name, not by its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportPages : public MissingReportTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ReportPages, PagesHoldThirtyEntriesAndTheTotalCountsTheHeaders) {
  const PageCase c = GetParam();
  std::string book = collected_book();
  for (long n = 1; n <= c.missing; ++n) set_record(book, n, "00000000");
  const std::vector<std::string> lines = lines_of(report(book, {1, c.to}, c.missing));

  long headers = 0;
  long entries_on_page = 0;
  std::vector<long> page_sizes;
  long listed = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("Docket stock take - ", 0) == 0) {
      ++headers;
      char expected_tail[32];
      std::snprintf(expected_tail, sizeof expected_tail, "Page%3ld of%3ld", headers, c.pages);
      EXPECT_EQ(line.size(), 78u) << c.name;
      EXPECT_EQ(line.substr(65), expected_tail) << c.name;
      // The first page starts with CR LF; every later one right behind the
      // form feed, so on paper its first line is empty as well.
      if (i == 1) {
        EXPECT_EQ(lines[0], "") << c.name;
      } else {
        EXPECT_EQ(lines[i - 1].back(), '\f') << c.name;
      }
      entries_on_page = 0;
    } else if (line == kRule) {
      ++entries_on_page;
      ++listed;
      ASSERT_LT(i + 1, lines.size());
      const std::string number = lines[i + 1].substr(2, 5);
      EXPECT_EQ(lines[i + 1].substr(0, 59), entry(number)) << c.name;
      if (entries_on_page == 30) {
        // The form feed stands right behind the page's last entry line.
        EXPECT_EQ(lines[i + 1].size(), 60u) << c.name;
        EXPECT_EQ(lines[i + 1].back(), '\f') << c.name;
        page_sizes.push_back(entries_on_page);
      } else {
        EXPECT_EQ(lines[i + 1].size(), 59u) << c.name;
      }
    }
  }
  EXPECT_EQ(headers, c.pages) << c.name;
  EXPECT_EQ(listed, c.missing) << c.name;
  EXPECT_EQ(lines.back(), kClosing) << c.name;
  EXPECT_EQ(lines[lines.size() - 2].back() == '\f', c.lone_rule) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPages,
    ::testing::Values(PageCase{"29 missing", 29, 29, 1, false},
                      PageCase{"30 missing at the range end", 30, 30, 1, true},
                      PageCase{"30 missing and one docket more", 31, 30, 2, false},
                      PageCase{"59 missing", 59, 59, 2, false},
                      PageCase{"60 missing at the range end", 60, 60, 2, true},
                      PageCase{"60 missing and one docket more", 61, 60, 3, false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(MissingReportTest, PageNumbersOfAThousandOrMoreAreAsterisks) {
  term.keep_waits = false;
  // 32000 missing dockets: 1067 pages of 30 entries.
  const std::vector<std::string> lines = lines_of(report(empty_book(), {1, 32000}, 32000));
  std::vector<std::string> tails;
  for (const std::string& line : lines)
    if (line.rfind("Docket stock take - ", 0) == 0) tails.push_back(line.substr(65));
  ASSERT_EQ(tails.size(), 1067u);
  EXPECT_EQ(tails[0], "Page  1 of***");
  EXPECT_EQ(tails[998], "Page999 of***");
  EXPECT_EQ(tails[999], "Page*** of***");
  EXPECT_EQ(tails[1066], "Page*** of***");
  EXPECT_EQ(lines.back(), kClosing);
}

TEST_F(MissingReportTest, ThreeRangesAreScannedAndTheDocketsBetweenThemAreNot) {
  // Every docket is missing: only the ranges decide what is listed.
  const std::vector<std::string> lines = lines_of(report(empty_book(), {1, 3, 10, 11, 20, 21}, 7));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Ranges: AB00001-00003 & AB00010-00011 & AB00020-00021  Qty listed:    7");
  EXPECT_EQ(lines[2].size(), 71u);
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == kRule) numbers.push_back(lines[i + 1].substr(2, 5));
  EXPECT_EQ(numbers, (std::vector<std::string>{"00001", "00002", "00003", "00010", "00011", "00020",
                                               "00021"}));
}

TEST_F(MissingReportTest, TwoRangesNameBothInTheRangesLine) {
  const std::vector<std::string> lines = lines_of(report(empty_book(), {5, 6, 9, 9}, 3));
  EXPECT_EQ(lines[2], "Ranges: AB00005-00006 & AB00009-00009  Qty listed:    3");
  EXPECT_EQ(lines[2].size(), 55u);
}

TEST_F(MissingReportTest, DocketsBeyondAShortCopyAreMissingWithoutPrepaid) {
  // Record 3 is cut after its type code "8": an uncleared prepayment.
  const std::string copy = "01010100\r\n00000000\r\n0008";
  const std::vector<std::string> lines = lines_of(report(copy, {1, 5}, 4));
  std::vector<std::string> entries;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == kRule) entries.push_back(lines[i + 1]);
  EXPECT_EQ(entries, (std::vector<std::string>{entry("00002"), entry("00003", true), entry("00004"),
                                               entry("00005")}));
}

TEST_F(MissingReportTest, TheHeaderTextIsCutOrPaddedToThirtyFiveCharacters) {
  const std::string long_header(40, 'x');
  std::vector<std::string> lines = lines_of(report(empty_book(), {1, 2}, 2, long_header));
  EXPECT_EQ(lines[1], "Docket stock take - 28/12/16  " + std::string(35, 'x') + "Page  1 of  1");
  lines = lines_of(report(empty_book(), {1, 2}, 2, ""));
  EXPECT_EQ(lines[1], "Docket stock take - 28/12/16  " + std::string(35, ' ') + "Page  1 of  1");
}

TEST_F(MissingReportTest, AnEarlierReportIsReplaced) {
  write_file("report.prn", std::string(5000, 'z'));
  const std::string bytes = report(empty_book(), {1, 2}, 2);
  EXPECT_EQ(bytes.find('z'), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - kClosing.size()), kClosing);
}

TEST_F(MissingReportTest, NoPrintUtilityRunWhenTheReportFileCouldNotBeOpened) {
  // A folder of that name cannot be created as a file; "Default" twice
  // drops the report (no printer device either).
  std::filesystem::create_directory("report.prn");
  term.type("DD");
  RunResult result = run([&] {
    MISSINGREPORT(console(), empty_book(), "AB", ReportRanges{1, 2}, 2, "Main branch");
  });
  EXPECT_FALSE(result.script_ended);
  ASSERT_EQ(box_log.boxes.size(), 2u);
  EXPECT_EQ(box_log.boxes[0].text.rfind("Error TERM/2014  Create error: report.prn", 0), 0u);
  EXPECT_EQ(box_log.boxes[1].text.rfind("Error TERM/2014  Create error: LPT1", 0), 0u);
  EXPECT_TRUE(shell.commands.empty());
  EXPECT_TRUE(console().screen_echo());
}

TEST_F(MissingReportTest, AfterDefaultTheReportGoesToThePrinterDevice) {
  std::filesystem::create_directory("report.prn");
  write_file("LPT1", "");
  term.type("D");
  RunResult result = run([&] {
    MISSINGREPORT(console(), empty_book(), "AB", ReportRanges{1, 2}, 2, "Main branch");
  });
  EXPECT_FALSE(result.script_ended);
  const std::string printed = read_file("LPT1");
  EXPECT_EQ(printed.rfind("\r\nDocket stock take - ", 0), 0u);
  EXPECT_EQ(printed.substr(printed.size() - kClosing.size()), kClosing);
  EXPECT_TRUE(shell.commands.empty());
}

}  // namespace
}  // namespace qv::testing
