// SPDX-License-Identifier: MIT
// How numbers are printed and read: the bare form (" 1500 ", "-25 ", " .5 "), the "#"
// templates, and the two ways a typed answer becomes a number. The decimal mark is a point
// whatever the process's locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace estatium {

// Sign character (blank or "-"), at most 7 significant digits without a leading zero
// before the point or trailing zeros after it, then one blank.
std::string formatNumber(double value);

// The most characters a number printed whole behind "%" takes; a wider one takes the
// exponent form of formatNumber ("1E+30"), so that a field grows by at most 14 columns
// ("%-3.402823E+38"). Every template leaves its region that much room.
inline constexpr std::size_t kWidestWholeNumber = 13;

// Fills the first run of "#" with the value rounded to whole (halves away from zero),
// right-aligned; a value too wide for the run prints whole behind a "%" (within
// kWidestWholeNumber characters).
std::string formatUsing(std::string_view tmpl, double value);
// The same into out (its old text replaced), so that a caller can keep one buffer.
void formatUsingInto(std::string& out, std::string_view tmpl, double value);

// Rounds halves away from zero, clamped to the range of int so that no conversion
// overflows (a value that is not a number gives 0).
int roundHalfAway(double value);

// The number at the start of a text: blanks skipped, an optional sign, digits, an optional
// point and fraction. Text that does not begin with a number gives 0; the result is always
// finite.
float valueOf(std::string_view text);

// A whole answer read as a number, as a numeric question takes it: an empty answer is 0;
// anything that is not entirely a number (blanks around it allowed), or that does not fit
// a single-precision number, gives nothing.
std::optional<float> parseNumberAnswer(std::string_view text);

}  // namespace estatium
