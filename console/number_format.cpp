// SPDX-License-Identifier: MIT
#include "console/number_format.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <locale.h>

namespace estatium {

namespace {

// The numbers of the C locale on this thread while it lives: a point for the decimal mark
// whatever locale the process runs in (a terminal takes its user's, whose mark may be a
// comma), so that the screen, the saved game and every typed number read the same
// everywhere. The process's own locale is left as it is.
class CNumbers {
 public:
  CNumbers() : before_(::uselocale(cLocale())) {}
  ~CNumbers() { ::uselocale(before_); }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
  }
  locale_t before_;
};

}  // namespace

std::string formatNumber(double value) {
  const float v = static_cast<float>(value);
  std::string out = (v < 0) ? "-" : " ";
  char digits[48];
  {
    const CNumbers inC;
    std::snprintf(digits, sizeof digits, "%.7G", std::fabs(static_cast<double>(v)));
  }
  std::string d = digits;
  // "%G" keeps no trailing zeros; drop the zero before the point of a value below 1.
  if (d.size() > 1 && d[0] == '0' && d[1] == '.') d.erase(0, 1);
  out += d;
  out += ' ';
  return out;
}

int roundHalfAway(double value) {
  // Nearly every value is whole already (colours, counts, whole dollars).
  if (value > INT_MIN && value < INT_MAX) {
    const int whole = static_cast<int>(value);
    // 7.0 returns here; 2.5 truncates to 2, differs, and goes on to be rounded to 3.
    if (whole == value) return whole;
  }
  // NaN fails both range comparisons above, so it arrives here and must be caught before the cast.
  if (std::isnan(value)) return 0;
  const double r = std::round(value);  // halves away from zero
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

void formatUsingInto(std::string& out, std::string_view tmpl, double value) {
  out.clear();
  const auto start = tmpl.find('#');
  if (start == std::string_view::npos) {
    out.append(tmpl);
    return;
  }
  auto end = tmpl.find_first_not_of('#', start);
  if (end == std::string_view::npos) end = tmpl.size();
  const std::size_t width = end - start;

  const double rounded = std::round(static_cast<double>(static_cast<float>(value)));
  char buf[64];
  std::string_view number;
  if (std::fabs(rounded) < 1e15) {
    const auto [last, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(rounded));
    number = std::string_view(buf, static_cast<std::size_t>(last - buf));
  } else {
    const CNumbers inC;
    const int n = std::snprintf(buf, sizeof buf, "%.0f", rounded);
    number = std::string_view(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
  }
  if (number == "-0") number = "0";
  // A number far too wide for any field (far beyond the range of money) keeps to the bare
  // number's seven significant digits, so that no print runs out of its region.
  const bool fits = number.size() <= width;
  std::string shortened;
  if (!fits && number.size() > kWidestWholeNumber) {
    shortened = formatNumber(rounded);
    shortened.erase(shortened.find_last_not_of(' ') + 1);
    if (!shortened.empty() && shortened[0] == ' ') shortened.erase(0, 1);
    number = shortened;
  }
  out.append(tmpl.substr(0, start));
  if (fits) {
    out.append(width - number.size(), ' ');
  } else {
    out.push_back('%');
  }
  out.append(number);
  out.append(tmpl.substr(end));
}

std::string formatUsing(std::string_view tmpl, double value) {
  std::string out;
  formatUsingInto(out, tmpl, value);
  return out;
}

namespace {

// Scans [sign] digits [. digits] from position i; returns the end, or i when no digit.
std::size_t scanDecimal(std::string_view s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  bool anyDigit = false;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
    ++j;
    anyDigit = true;
  }
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      ++j;
      anyDigit = true;
    }
  }
  // ".5" and "5." pass, but a lone sign or point has no digit and counts as no number.
  return anyDigit ? j : i;
}

// The number a string of digits spells, with a point for the decimal mark in any locale.
double readInC(const std::string& digits) {
  const CNumbers inC;
  return std::strtod(digits.c_str(), nullptr);
}

float toFloat(std::string_view s) {
  const double d = readInC(std::string(s));
  if (!(std::fabs(d) <= FLT_MAX)) return d < 0 ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(d);
}

}  // namespace

float valueOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t end = scanDecimal(text, i);
  if (end == i) return 0;
  // The scan stops at the first character that does not fit, so "12abc" gives 12 and "1.5E3" gives
  // 1.5.
  return toFloat(text.substr(i, end - i));
}

std::optional<float> parseNumberAnswer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t last = text.size();
  while (last > i && text[last - 1] == ' ') --last;
  if (i == last) return 0.0f;
  std::string_view s = text.substr(i, last - i);
  std::size_t end = scanDecimal(s, 0);
  if (end == 0) return std::nullopt;
  // An exponent may follow the digits, as in 1.5E3.
  if (end < s.size() && (s[end] == 'E' || s[end] == 'e' || s[end] == 'D' || s[end] == 'd')) {
    std::size_t j = end + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t digitsFrom = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j == digitsFrom) return std::nullopt;
    end = j;
  }
  if (end != s.size()) return std::nullopt;
  std::string copy(s);
  for (char& c : copy) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const double d = readInC(copy);
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace estatium
