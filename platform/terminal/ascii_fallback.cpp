// SPDX-License-Identifier: MIT
#include "platform/terminal/ascii_fallback.h"

#include <algorithm>
#include <array>
#include <utility>

namespace estatium {

namespace {

// Every shape of code page 437 beyond ASCII, in code point order, with its stand-in.
constexpr std::pair<char32_t, char> kStandIns[] = {
    {U'\u00A0', ' '}, {U'\u00A1', '!'}, {U'\u00A2', 'c'}, {U'\u00A3', 'L'}, {U'\u00A5', 'Y'},
    {U'\u00A7', 'S'}, {U'\u00AA', 'a'}, {U'\u00AB', '<'}, {U'\u00AC', '-'}, {U'\u00B0', 'o'},
    {U'\u00B1', '+'}, {U'\u00B2', '2'}, {U'\u00B5', 'u'}, {U'\u00B6', 'P'}, {U'\u00B7', '.'},
    {U'\u00BA', 'o'}, {U'\u00BB', '>'}, {U'\u00BC', '?'}, {U'\u00BD', '?'}, {U'\u00BF', '?'},
    {U'\u00C4', 'A'}, {U'\u00C5', 'A'}, {U'\u00C6', 'A'}, {U'\u00C7', 'C'}, {U'\u00C9', 'E'},
    {U'\u00D1', 'N'}, {U'\u00D6', 'O'}, {U'\u00D7', 'x'}, {U'\u00DC', 'U'}, {U'\u00DF', 'B'},
    {U'\u00E0', 'a'}, {U'\u00E1', 'a'}, {U'\u00E2', 'a'}, {U'\u00E4', 'a'}, {U'\u00E5', 'a'},
    {U'\u00E6', 'a'}, {U'\u00E7', 'c'}, {U'\u00E8', 'e'}, {U'\u00E9', 'e'}, {U'\u00EA', 'e'},
    {U'\u00EB', 'e'}, {U'\u00EC', 'i'}, {U'\u00ED', 'i'}, {U'\u00EE', 'i'}, {U'\u00EF', 'i'},
    {U'\u00F1', 'n'}, {U'\u00F2', 'o'}, {U'\u00F3', 'o'}, {U'\u00F4', 'o'}, {U'\u00F6', 'o'},
    {U'\u00F7', '/'}, {U'\u00F9', 'u'}, {U'\u00FA', 'u'}, {U'\u00FB', 'u'}, {U'\u00FC', 'u'},
    {U'\u00FF', 'y'}, {U'\u0192', 'f'}, {U'\u0393', 'G'}, {U'\u0398', 'O'}, {U'\u03A3', 'S'},
    {U'\u03A6', 'F'}, {U'\u03A9', 'O'}, {U'\u03B1', 'a'}, {U'\u03B4', 'd'}, {U'\u03B5', 'e'},
    {U'\u03C0', 'p'}, {U'\u03C3', 's'}, {U'\u03C4', 't'}, {U'\u03C6', 'f'}, {U'\u2018', '\''},
    {U'\u2019', '\''}, {U'\u201C', '"'}, {U'\u201D', '"'}, {U'\u2022', '*'}, {U'\u203C', '!'},
    {U'\u207F', 'n'}, {U'\u20A7', 'P'}, {U'\u2190', '<'}, {U'\u2191', '^'}, {U'\u2192', '>'},
    {U'\u2193', 'v'}, {U'\u2194', '-'}, {U'\u2195', '|'}, {U'\u21A8', '|'}, {U'\u2212', '-'},
    {U'\u2219', '.'}, {U'\u221A', 'v'}, {U'\u221E', '8'}, {U'\u221F', 'L'}, {U'\u2229', 'n'},
    {U'\u2248', '~'}, {U'\u2261', '='}, {U'\u2264', '<'}, {U'\u2265', '>'}, {U'\u2302', '^'},
    {U'\u2310', '-'}, {U'\u2320', '('}, {U'\u2321', ')'},
    // Box lines: straight runs keep their direction, every corner and joint is a '+'.
    {U'\u2500', '-'}, {U'\u2502', '|'}, {U'\u250C', '+'}, {U'\u2510', '+'}, {U'\u2514', '+'},
    {U'\u2518', '+'}, {U'\u251C', '+'}, {U'\u2524', '+'}, {U'\u252C', '+'}, {U'\u2534', '+'},
    {U'\u253C', '+'}, {U'\u2550', '='}, {U'\u2551', '|'}, {U'\u2552', '+'}, {U'\u2553', '+'},
    {U'\u2554', '+'}, {U'\u2555', '+'}, {U'\u2556', '+'}, {U'\u2557', '+'}, {U'\u2558', '+'},
    {U'\u2559', '+'}, {U'\u255A', '+'}, {U'\u255B', '+'}, {U'\u255C', '+'}, {U'\u255D', '+'},
    {U'\u255E', '+'}, {U'\u255F', '+'}, {U'\u2560', '+'}, {U'\u2561', '+'}, {U'\u2562', '+'},
    {U'\u2563', '+'}, {U'\u2564', '+'}, {U'\u2565', '+'}, {U'\u2566', '+'}, {U'\u2567', '+'},
    {U'\u2568', '+'}, {U'\u2569', '+'}, {U'\u256A', '+'}, {U'\u256B', '+'}, {U'\u256C', '+'},
    // Blocks and shades, from the lightest to the fullest.
    {U'\u2580', '='}, {U'\u2584', '='}, {U'\u2588', '#'}, {U'\u258C', '#'}, {U'\u2590', '#'},
    {U'\u2591', ':'}, {U'\u2592', '*'}, {U'\u2593', '%'}, {U'\u25A0', 'o'}, {U'\u25AC', '-'},
    {U'\u25B2', '^'}, {U'\u25BA', '>'}, {U'\u25BC', 'v'}, {U'\u25C4', '<'}, {U'\u25CB', 'o'},
    {U'\u25D8', '#'}, {U'\u25D9', 'o'}, {U'\u263A', '@'}, {U'\u263B', '@'}, {U'\u263C', '*'},
    {U'\u2640', 'f'}, {U'\u2642', 'm'}, {U'\u2660', '*'}, {U'\u2663', '*'}, {U'\u2665', 'v'},
    {U'\u2666', '*'}, {U'\u266A', 'd'}, {U'\u266B', 'd'},
};

// Compares each entry with the one before it, and is constexpr so that the table can be checked
// while the program is compiled, at no cost when it runs.
constexpr bool sortedByCodePoint() {
  for (std::size_t i = 1; i < std::size(kStandIns); ++i) {
    // Equal neighbours fail as well as falling ones: with a code point listed twice, the search
    // would reach only the first entry and the second would be dead.
    if (kStandIns[i - 1].first >= kStandIns[i].first) return false;
  }
  return true;
}
// A new entry has to go in at its code point's place. Put at the end of its group out of order, it
// stops the build here, where otherwise the search could miss it or its neighbours and show '?'
// instead.
static_assert(sortedByCodePoint(), "the stand-ins are looked up by binary search");

}  // namespace

// Gives exactly one printable ASCII character for any input, control codes included. screenText()
// relies on that: it appends one character per cell, so columns stay aligned and no raw control
// code reaches the text.
char asciiFallback(char32_t ch) {
  // Printable ASCII stands for itself and skips the search. The range stops before 0x7F, as DEL is
  // a control code; it falls through to the table, which starts at U+00A0, and ends as '?'.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  const auto* end = std::end(kStandIns);
  // Finds the first entry not below ch, which is a match only if the code points are equal. U+2551
  // lands on its own entry and gives '|'; U+00A4 has none and lands on U+00A5.
  const auto* it = std::lower_bound(std::begin(kStandIns), end, ch,
                                    [](const std::pair<char32_t, char>& e, char32_t c) { return e.first < c; });
  // The end test must come first: a code point above the last entry, U+266B, leaves nothing to
  // read. The equality test keeps U+00A4 from being shown as the 'Y' of U+00A5.
  if (it != end && it->first == ch) return it->second;
  // A few table entries give '?' too, so a caller can't tell from the result that a character was
  // not in the table.
  return '?';
}

}  // namespace estatium
