#pragma once

#include <cstddef>

namespace dalcor::cli {

// The room `put_shortest` needs at its destination. It copies in fixed-width pieces, which cost a
// few instructions where copies of the exact length would cost a call each, and so writes past
// the end of the text; the text itself is at most 24 characters.
inline constexpr std::size_t kShortestRoom = 48;

// The shortest decimal text that reads back as the finite `value`, the nearest of them when there
// is a choice, in Qt's layout: whichever of the fixed form ("0.0012", "123.5", "1200") and the
// exponent form ("1.2e-05", "1e+20", "5e-324") is shorter, fixed on a tie, at least two exponent
// digits. Written at `out`, which has kShortestRoom bytes of room; returns the end of the text.
char* put_shortest(char* out, double value);

}  // namespace dalcor::cli
