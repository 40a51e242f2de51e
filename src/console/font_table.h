#pragma once
// The big-letter font table.
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kGlyphCount = 49;
inline constexpr int kGlyphRows = 6;

struct Glyph {
  std::uint8_t ch;
  int width;
  std::array<const char*, kGlyphRows> rows;  // `width` CP437 bytes each
};

extern const std::array<Glyph, kGlyphCount> kFontTable;

}  // namespace qv
