#include "platform/screen.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Screen, PositionedTextIsCutAtTheLastColumn) {
  Screen s;
  s.say(3, 75, "abcdefgh");
  EXPECT_EQ(s.text(3, 75, 5), "abcde");
  EXPECT_EQ(s.cursor_col(), 79);
}

}  // namespace
}  // namespace qv
