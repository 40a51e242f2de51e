/*
 * Checks the block letters in two steps: first the strings BIGLETTERS returns for one row of a
 * text, then the screen after SHOWPREFIX has drawn a prefix. Literal glyph rows are written as
 * readable legends, which bytes turns into the font's one-byte codes. The screen tests take
 * BIGLETTERS itself as the reference, so they check placement, padding and colour, while the glyph
 * shapes rest on the few literal rows.
 */
#include "console/big_letters.h"

#include <gtest/gtest.h>

#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;

// Legend of the font table: shade, full block, lower half, upper half, blank.
std::string bytes(const std::string& legend) {
  struct Symbol {
    const char* utf8;
    char byte;
  };
  const Symbol symbols[] = {{"▒", '\xB1'}, {"█", '\xDB'}, {"▄", '\xDC'}, {"▀", '\xDF'}, {"·", ' '}};
  std::string out;
  std::size_t i = 0;
  while (i < legend.size()) {
    bool found = false;
    for (const Symbol& s : symbols) {
      // A legend symbol takes two or three bytes in UTF-8, so the index moves by the symbol's own
      // length while the output grows by one byte.
      std::string u = s.utf8;
      if (legend.compare(i, u.size(), u) == 0) {
        out += s.byte;
        i += u.size();
        found = true;
        break;
      }
    }
    // An unknown symbol does not advance the index, so without the break the loop would never end.
    if (!found) {
      ADD_FAILURE() << "bad legend " << legend;
      break;
    }
  }
  return out;
}

TEST(BigLetters, RowsJoinGlyphsWithOneBlank) {
  EXPECT_EQ(BIGLETTERS("AB", 1), bytes("▒▒▒▒▒▒▄·▒▒▒▒▒▄·"));
  EXPECT_EQ(BIGLETTERS("ab", 1), BIGLETTERS("AB", 1));
  EXPECT_EQ(BIGLETTERS("I", 6), bytes("·▀▀"));
  EXPECT_EQ(BIGLETTERS("\xFE", 3), bytes("▒▒▒▄"));
  EXPECT_EQ(BIGLETTERS("W", 5), bytes("·▀▒▒▒▒█▀▀"));
}

TEST(BigLetters, CharactersWithoutGlyphAddNothing) {
  EXPECT_EQ(BIGLETTERS("#A", 2), BIGLETTERS("A", 2));
  EXPECT_EQ(BIGLETTERS("A#", 2), BIGLETTERS("A", 2));
  EXPECT_EQ(BIGLETTERS("#", 2), "");
  EXPECT_EQ(BIGLETTERS("", 4), "");
}

TEST(BigLetters, SameGlyphsForLookAlikes) {
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(BIGLETTERS("O", row), BIGLETTERS("0", row)) << row;
    EXPECT_EQ(BIGLETTERS("S", row), BIGLETTERS("5", row)) << row;
  }
}

TEST(BigLetters, WidthsOfTheFont) {
  struct Case {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"A", 7}, {"I", 3},    {"!", 3},   {".", 3},   {",", 3},  {"'", 3},
      {":", 3}, {"\xFE", 4}, {"?", 5},   {" ", 5},   {"Q", 8},  {"M", 9},
      {"N", 9}, {"W", 9},    {"MW", 19}, {"QQ", 17}, {"II", 7},
  };
  // A pair is both glyphs plus one joining blank: MW is 9 + 1 + 9 = 19, II is 3 + 1 + 3 = 7.
  for (const Case& c : cases) EXPECT_EQ(BIGLETTERS(c.text, 1).size(), c.width) << c.text;
}

class PrefixBlock : public AppTest {
 protected:
  // Rows 4 to 9 from column 63 as drawn.
  std::string block_row(int k) { return text_at(4 + k - 1, 63, 17); }
};

TEST_F(PrefixBlock, DrawsTheBigLettersAndTheTwoLines) {
  console().screen().clear();
  console().screen().say(5, 63, "xxxxxxxxxxxxxxxxx");  // cleared by the block
  SHOWPREFIX(console(), "AB");
  for (int k = 1; k <= 6; ++k) {
    // AB is 15 wide, so two blanks fill the 17 columns from 63 to 79.
    EXPECT_EQ(block_row(k), BIGLETTERS("AB", k) + "  ") << k;
    EXPECT_EQ(screen().cell(4 + k - 1, 63).colour, kWhiteOnBlue);
  }
  EXPECT_EQ(text_at(10, 63, 17), "Book prefix: AB  ");
  EXPECT_EQ(screen().cell(10, 63).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(screen().cell(10, 77).colour, kBrightWhiteOnCyan);
  EXPECT_EQ(text_at(11, 63, 15), "Nos: 1 to 32000");
  EXPECT_EQ(screen().cell(11, 63).colour, kWhiteOnBlue);
  EXPECT_EQ(screen().colour(), kWhiteOnBlue);
}

TEST_F(PrefixBlock, WideLettersAreCutAtTheLastColumn) {
  SHOWPREFIX(console(), "MW");
  // MW is 19 wide, so its last two columns are dropped.
  EXPECT_EQ(block_row(1), BIGLETTERS("MW", 1).substr(0, 17));
}

TEST_F(PrefixBlock, BlankGlyphAndLowerCase) {
  SHOWPREFIX(console(), " A");
  // The blank glyph's 5 columns and the joining blank put the A at offset 6.
  EXPECT_EQ(block_row(1).substr(0, 6), "      ");
  EXPECT_EQ(block_row(1).substr(6, 7), BIGLETTERS("A", 1));
  SHOWPREFIX(console(), "ab");
  EXPECT_EQ(block_row(1), BIGLETTERS("AB", 1) + "  ");
  EXPECT_EQ(text_at(10, 63, 15), "Book prefix: ab");
}

TEST_F(PrefixBlock, NoGlyphsLeaveTheAreaBlank) {
  console().screen().say(6, 63, "xxxxxxxxxxxxxxxxx");
  SHOWPREFIX(console(), "##");
  // With no glyph to draw, the rows are still overwritten with blanks.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(block_row(k), std::string(17, ' ')) << k;
  EXPECT_EQ(text_at(10, 63, 15), "Book prefix: ##");
}

}  // namespace
}  // namespace qv
