#pragma once
// The prefix block: the book prefix in big letters at the top right.
#include <string>

#include "platform/console.h"

namespace qv {

// Row `row` (1 to 6) of `text` in the big-letter font, as CP437 bytes.
std::string BIGLETTERS(const std::string& text, int row);
// Clears rows top..top+5 from column left to right and draws `text` there.
void SAYBIG(Console& console, int top, int left, int right, const std::string& text);
// Rows 4 to 11, columns 63 to 79: the big letters, "Book prefix: " and the
// prefix, "Nos: 1 to 32000". Colour 0 is current afterwards.
void SHOWPREFIX(Console& console, const std::string& prefix);

}  // namespace qv
