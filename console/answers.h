// SPDX-License-Identifier: MIT
// How typed answers are judged: yes/no by the first character, and property numbers; and
// the yes/no questions that beep and ask again.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_format.h"

namespace estatium {

// The first character of an answer with "y" taken as "Y" and "n" as "N"; '\0' when empty.
inline char yesNo(std::string_view answer) {
  if (answer.empty()) return '\0';
  const char c = answer[0];
  if (c == 'y') return 'Y';
  if (c == 'n') return 'N';
  return c;
}

// A yes/no question asked until the answer is "Y" or "N" (by yesNo, so "y" and "n" count
// too). ask() puts the question and returns the answer, a typed line or a key as text; any
// other answer beeps, again() tidies up, and the question comes again. Returns 'Y' or 'N'.
template <class Ask, class Again>
char askYesOrNo(Console& con, Ask ask, Again again) {
  for (;;) {
    const char answer = yesNo(ask());
    if (answer == 'Y' || answer == 'N') return answer;
    con.beep();
    again();
  }
}
template <class Ask>
char askYesOrNo(Console& con, Ask ask) {
  return askYesOrNo(con, ask, [] {});
}

// A key as the text of an answer: its character, or a NUL for a function key.
inline std::string keyAnswer(Console& con) { return std::string(1, con.waitKey().first()); }

// A typed number as the questions for properties and houses read it: the number at the
// start of the text, 0 for text.
inline float typedNumber(std::string_view answer) { return valueOf(answer); }

// Whether a typed number v lies beyond a list of count properties.
inline bool beyondList(float v, int count) { return v > static_cast<float>(count); }

// A property number v typed by a player with deedCount properties, rounded to the nearest
// whole number (halves away from zero). 0 when v names no property of the list.
inline int propertyIndex(float v, int deedCount) {
  if (!(v <= static_cast<float>(deedCount))) return 0;
  const int k = roundHalfAway(v);
  return (k >= 1 && k <= deedCount) ? k : 0;
}

// A typed count taken only when it is a whole number from least to most: that number, or
// nothing for any other (a fraction too).
inline std::optional<int> wholeCount(float v, int least, int most) {
  if (!(v >= static_cast<float>(least) && v <= static_cast<float>(most)) || v != std::floor(v)) {
    return std::nullopt;
  }
  return static_cast<int>(v);
}

}  // namespace estatium
