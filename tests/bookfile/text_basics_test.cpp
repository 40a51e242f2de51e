// The whole-number readings of a field against the floating-point one that
// the docket line uses: the scans must count, sum and filter damaged
// records exactly as before, signs, points, blanks and stray bytes included.
#include "bookfile/text_basics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace qv {
namespace {

// Characters that change how a field reads.
const std::string kTricky = std::string("0159.-+ \t\r\nax") + '\0';

// Calls `check` with every field of `length` characters drawn from the
// tricky ones, then with every byte value in each position while the other
// positions run through the tricky ones.
void for_fields(std::size_t length, const std::function<void(const std::string&)>& check) {
  std::string field(length, '0');
  std::function<void(std::size_t)> fill = [&](std::size_t at) {
    if (at == length) {
      check(field);
      return;
    }
    for (char c : kTricky) {
      field[at] = c;
      fill(at + 1);
    }
  };
  fill(0);
  // Every byte value in one position, the others from the tricky list.
  for (std::size_t pos = 0; pos < length; ++pos) {
    std::string base(length, '0');
    std::function<void(std::size_t)> around = [&](std::size_t at) {
      if (at == length) {
        for (int b = 0; b < 256; ++b) {
          base[pos] = static_cast<char>(b);
          check(base);
        }
        return;
      }
      if (at == pos) {
        around(at + 1);
        return;
      }
      for (char c : kTricky) {
        base[at] = c;
        around(at + 1);
      }
    };
    around(0);
  }
}

std::string shown(const std::string& field) {
  std::string out;
  for (unsigned char c : field) out += std::to_string(c) + " ";
  return out;
}

TEST(ScaledNumber, AmountFieldsSumAsBefore) {
  // The sales analysis sums amount fields (up to four characters) in
  // thousandths, rounded from the floating-point reading.
  long checked = 0;
  for (std::size_t length = 0; length <= 4; ++length)
    for_fields(length, [&](const std::string& f) {
      ++checked;
      const long long expected = std::llround(number_at_start(f) * 1000);
      if (scaled_number_at_start(f, 3) != expected) {
        ADD_FAILURE() << "bytes " << shown(f) << "read " << scaled_number_at_start(f, 3)
                      << ", expected " << expected;
      }
    });
  EXPECT_GT(checked, 100000);
}

TEST(ScaledNumber, DayCodesCompareAsBefore) {
  // The date filter compares a day code (three characters) with whole day
  // codes; in hundredths the comparisons must come out the same.
  for (std::size_t length = 0; length <= 3; ++length)
    for_fields(length, [&](const std::string& f) {
      const double code = number_at_start(f);
      const long long hundredths = scaled_number_at_start(f, 2);
      const long long whole = static_cast<long long>(std::trunc(code));
      for (long long k : {whole - 1, whole, whole + 1, 1LL}) {
        if ((code >= static_cast<double>(k)) != (hundredths >= k * 100) ||
            (code <= static_cast<double>(k)) != (hundredths <= k * 100)) {
          ADD_FAILURE() << "bytes " << shown(f) << "read " << hundredths << " against " << k;
          return;
        }
      }
    });
}

TEST(ScaledNumber, ReadsAsTheRuleSays) {
  struct Case {
    const char* text;
    int decimals;
    long long value;
  };
  const Case cases[] = {
      {"012", 0, 12},       {" 999", 0, 999},   {"12a", 0, 12},   {"****", 0, 0},
      {"", 3, 0},           {"12.5", 3, 12500}, {"-7", 3, -7000}, {"+.5", 2, 50},
      {"\t\r\n8", 1, 80},   {"1.2.3", 2, 120},  {"- 5", 2, 0},    {".125", 2, 12},
      {"9999", 3, 9999000}, {"-.999", 3, -999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scaled_number_at_start(c.text, c.decimals), c.value)
        << "\"" << c.text << "\" with " << c.decimals;
}

TEST(ZeroAtStart, RecordsAreZeroAsBefore) {
  // Up to four characters every field; then whole records of eight at
  // random, and every byte value in each position of some chosen ones.
  for (std::size_t length = 0; length <= 4; ++length)
    for_fields(length, [&](const std::string& f) {
      if (zero_at_start(f) != (number_at_start(f) == 0))
        ADD_FAILURE() << "bytes " << shown(f) << "zero " << zero_at_start(f);
    });
  std::mt19937 random(12);
  for (int i = 0; i < 200000; ++i) {
    std::string record(8, '0');
    for (char& c : record) c = kTricky[random() % kTricky.size()];
    ASSERT_EQ(zero_at_start(record), number_at_start(record) == 0) << "bytes " << shown(record);
  }
  for (std::string base :
       {"00000000", "0000.000", "  -0.00a", "03221255", "-0000001", "+.000000"}) {
    for (std::size_t pos = 0; pos < base.size(); ++pos) {
      std::string record = base;
      for (int b = 0; b < 256; ++b) {
        record[pos] = static_cast<char>(b);
        ASSERT_EQ(zero_at_start(record), number_at_start(record) == 0) << "bytes " << shown(record);
      }
    }
  }
}

TEST(ZeroAtStart, ReadsAsTheRuleSays) {
  struct Case {
    const char* text;
    bool zero;
  };
  const Case cases[] = {{"00000000", true},  {"", true},          {"ABCDEFGH", true},
                        {"-0.0", true},      {" \t0x1", true},    {"0.0.1", true},
                        {"00000001", false}, {"0000.001", false}, {"-1", false},
                        {"  +9", false},     {"4030000", false}};
  for (const Case& c : cases) EXPECT_EQ(zero_at_start(c.text), c.zero) << "\"" << c.text << "\"";
}

TEST(EightDigits, TestedAndSplitAtOnce) {
  // Every byte value in each position of a record of digits: only digits pass.
  for (std::size_t pos = 0; pos < 8; ++pos) {
    std::string record = "03221255";
    for (int b = 0; b < 256; ++b) {
      record[pos] = static_cast<char>(b);
      ASSERT_EQ(eight_digits(record.data()), b >= '0' && b <= '9') << "bytes " << shown(record);
    }
  }
  std::mt19937 random(8);
  for (int i = 0; i < 100000; ++i) {
    char record[9];
    std::snprintf(record, sizeof record, "%08u", static_cast<unsigned>(random() % 100000000));
    const EightDigits halves = eight_digit_halves(record);
    ASSERT_EQ(halves.first, std::stoul(std::string(record, 4))) << record;
    ASSERT_EQ(halves.second, std::stoul(std::string(record + 4, 4))) << record;
  }
  EXPECT_EQ(eight_digit_halves("99999999").first, 9999u);
  EXPECT_EQ(eight_digit_halves("00000000").second, 0u);
}

// The word tests that the scans use in their loops: a word flags a byte
// that is no digit wherever it stands and whatever stands beside it (a
// borrow or carry between bytes must hide none), four digits read as their
// number, and leading digits compare as their numbers do.
TEST(DigitWords, NonDigitsFlaggedWhateverTheNeighbours) {
  auto all_digits = [](const std::string& r) {
    for (char c : r)
      if (c < '0' || c > '9') return false;
    return true;
  };
  std::mt19937 random(31);
  const std::string neighbours = std::string("0189/:") + '\0' + "\x7F\x80\xB9\xBA\xFF";
  for (std::size_t pos = 0; pos < 8; ++pos) {
    for (int b = 0; b < 256; ++b) {
      for (int i = 0; i < 40; ++i) {
        std::string record(8, '0');
        for (char& c : record) c = neighbours[random() % neighbours.size()];
        record[pos] = static_cast<char>(b);
        ASSERT_EQ(non_digits(eight_chars(record.data())) == 0, all_digits(record))
            << "bytes " << shown(record);
      }
    }
  }
  EXPECT_EQ(non_digits(eight_chars_word("09876543")), 0u);
  EXPECT_EQ(eight_chars_word("40300000"), eight_chars("40300000"));
}

TEST(DigitWords, FourDigitsAndLeadingDigits) {
  for (unsigned v = 0; v <= 9999; ++v) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u", v);
    std::uint32_t digits;
    std::memcpy(&digits, text, 4);
    ASSERT_EQ(four_digit_value(digits - 0x30303030u), v) << text;
    if (v > 0) {
      char before[16];
      std::snprintf(before, sizeof before, "%04u", v - 1);
      ASSERT_LT(leading_four(before), leading_four(text)) << text;
    }
  }
}

}  // namespace
}  // namespace qv
