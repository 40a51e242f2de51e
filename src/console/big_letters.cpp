/*
 * Draws text in letters six screen rows high: each character is looked up in a font table, and one
 * row of all its glyphs is joined into a string and printed before the next row is built.
 */
#include "console/big_letters.h"

#include <vector>

#include "console/font_table.h"
#include "platform/call_chain.h"

namespace qv {

namespace {

// The font as the program uses it: filled on the first request, then kept.
const std::vector<Glyph>& font() {
  static std::vector<Glyph> table;
  if (table.empty()) table.assign(kFontTable.begin(), kFontTable.end());
  return table;
}

const Glyph* glyph_for(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  // Lower case shares the capitals' glyphs: 'b' is 98 - 97 + 65 = 66, 'B'.
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  for (const Glyph& g : font())
    if (g.ch == c) return &g;
  return nullptr;
}

}  // namespace

std::string BIGLETTERS(const std::string& text, int row) {
  std::string out;
  for (char ch : text) {
    const Glyph* g = glyph_for(ch);
    if (g == nullptr) continue;  // no glyph: neither letters nor a blank
    if (!out.empty()) out += ' ';
    // `row` counts from 1, so row 1 reads rows[0]; a row of 0 would wrap round to a huge index.
    out.append(g->rows[static_cast<std::size_t>(row - 1)], static_cast<std::size_t>(g->width));
  }
  return out;
}

void SAYBIG(Console& console, int top, int left, int right, const std::string& text) {
  QV_ROUTINE("SAYBIG");
  // `right` bounds only the clearing; longer text is not cut there.
  console.screen().clear_rect(top, left, top + 5, right);
  for (int k = 1; k <= 6; ++k) console.say(top + k - 1, left, BIGLETTERS(text, k));
}

void SHOWPREFIX(Console& console, const std::string& prefix) {
  QV_ROUTINE("SHOWPREFIX");
  SAYBIG(console, 4, 63, 79, prefix);
  console.set_colour(kBrightWhiteOnCyan);
  console.say(10, 63, "Book prefix: " + prefix);
  console.set_colour(kWhiteOnBlue);
  console.say(11, 63, "Nos: 1 to 32000");
}

}  // namespace qv
