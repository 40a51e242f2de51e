#include "console/docket_prompt.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/app_test.h"

namespace qv::testing {
namespace {

TEST(TailDigitEntry, DigitsReplaceTheLastDigitsOfThePreviousNumber) {
  struct Case {
    long previous;
    const char* digits;
    long expected;
  };
  const Case cases[] = {
      {12345, "67", 12367}, {250, "60", 260},     {12345, "05", 12305}, {0, "4711", 4711},
      {12345, "", 12345},   {7, "0", 0},          {10, "0", 10},        {12345, "99999", 99999},
      {99999, "12", 99912}, {99912, "00123", 123}, {0, "", 0},          {5, "3", 3},
      {98765, "432", 98432}, {98765, "4321", 94321},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tail_digit_entry(c.previous, c.digits), c.expected)
        << "previous " << c.previous << ", typed \"" << c.digits << "\"";
}

class ListArea : public AppTest {};

TEST_F(ListArea, GivesTheNextRowAndScrollsOnlyTheListFromRow23On) {
  EXPECT_EQ(FINDNEXTROW(console(), 5), 6);
  EXPECT_EQ(FINDNEXTROW(console(), 22), 23);
  for (int r = 6; r <= 23; ++r) console().say(r, 0, "line " + std::to_string(r));
  console().say(23, 63, "BLOCK");
  console().say(23, 70, "99");
  console().say(5, 0, "row five");
  console().set_colour(kWhiteOnBlue);

  EXPECT_EQ(FINDNEXTROW(console(), 23), 23);
  EXPECT_EQ(text_at(6, 0, 7), "line 7 ");
  EXPECT_EQ(text_at(22, 0, 7), "line 23");
  EXPECT_EQ(text_at(23, 0, 61), std::string(61, ' '));
  // Columns 61 to 79 and the rows above the list stay where they were.
  EXPECT_EQ(text_at(23, 63, 5), "BLOCK");
  EXPECT_EQ(text_at(23, 70, 2), "99");
  EXPECT_EQ(text_at(5, 0, 8), "row five");
}

}  // namespace
}  // namespace qv::testing
