// Eight records looked at together against the same questions asked of
// each record alone.
#include "bookfile/eight_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qv {
namespace {

// Each round builds eight random records and compares the combined answers with plain checks of
// each record. The fixed seed repeats the same records on every run.
TEST(EightRecords, AnswerAsEachRecordAloneWould) {
  if (!kEightRecordsAtOnce) GTEST_SKIP() << "no vector form on this machine";
  std::mt19937 random(88);
  // Holds the neighbours of the digits, '/' and ':', and bytes above 127, where a range check
  // could slip. The zero byte is added as a char because a literal would end there.
  const std::string characters = std::string("00000034889/:a .") + '\0' + "\xB0\xFF";
  const char* const whole[] = {"00000000", "40380120", "40300000",
                               "35880120", "00080000", "12345678"};
  for (int i = 0; i < 200000; ++i) {
    std::string text(80, '\n');
    for (int k = 0; k < 8; ++k) {
      std::string record = whole[random() % 6];
      // Now and then a character changed anywhere in the record.
      if (random() % 4 == 0) record[random() % 8] = characters[random() % characters.size()];
      text.replace(static_cast<std::size_t>(10 * k), 8, record);
      // The ninth byte is sometimes a digit, since line ends must not affect the answers.
      text[static_cast<std::size_t>(10 * k + 8)] = random() % 2 ? '\r' : '0';
    }
    const EightRecords r = look_at_eight_records(text.data());
    bool all_digits = true;
    for (int k = 0; k < 8; ++k) {
      const std::string record = text.substr(static_cast<std::size_t>(10 * k), 8);
      for (char c : record) all_digits = all_digits && c >= '0' && c <= '9';
      // Record k answers in the lowest bit of byte k: record 3 in bit 24.
      const std::uint64_t bit = std::uint64_t{1} << (8 * k);
      ASSERT_EQ((r.not_captured & bit) != 0, record == "00000000") << text;
      ASSERT_EQ((r.prepaid & bit) != 0, record[3] == '8') << text;
      ASSERT_EQ((r.cleared & bit) != 0, record.compare(0, 3, "403") == 0) << text;
    }
    ASSERT_EQ(r.all_digits, all_digits) << text;
    ASSERT_EQ(records_in(r.not_captured | r.prepaid),
              __builtin_popcountll(r.not_captured | r.prepaid));
  }
}

}  // namespace
}  // namespace qv
