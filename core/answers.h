// How typed answers are judged: yes/no by the first character, and property numbers.
#pragma once

#include <string>
#include <string_view>

#include "display/number_format.h"

namespace estatium {

// The first character of an answer with "y" taken as "Y" and "n" as "N"; '\0' when empty.
inline char yesNo(std::string_view answer) {
  if (answer.empty()) return '\0';
  const char c = answer[0];
  if (c == 'y') return 'Y';
  if (c == 'n') return 'N';
  return c;
}

// A typed number as the questions for properties and houses read it: the number at the
// start of the text, 0 for text.
inline float typedNumber(std::string_view answer) { return valueOf(answer); }

// A property number v typed by a player with deedCount properties, rounded to the nearest
// whole number (halves away from zero). 0 when v names no property of the list.
inline int propertyIndex(float v, float deedCount) {
  if (!(v <= deedCount)) return 0;
  const int k = roundHalfAway(v);
  return (k >= 1 && k <= deedCount) ? k : 0;
}

}  // namespace estatium
