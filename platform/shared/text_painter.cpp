// SPDX-License-Identifier: MIT
#include "platform/shared/text_painter.h"

#include <algorithm>
#include <cmath>

namespace estatium {

namespace {

// The cursor's underline: scan lines 14 and 15 of the 16, as the adapter's default cursor.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

// Negative times count as 0. With a half period of 0.2667, t = 0.3 leaves 0.3, which is past the
// half, so false; from 0.5334 it is true again.
bool firstHalf(double t, double half) { return std::fmod(std::max(t, 0.0), 2 * half) < half; }

}  // namespace

ScreenPhase phaseAt(double t, bool cursorOn) {
  return {firstHalf(t, kBlinkHalfPeriod), cursorOn, firstHalf(t, kCursorHalfPeriod)};
}

// The end of the half period t lies in: t = 0.3 gives floor(1.12) + 1 = 2 halves, 0.5334. With the
// cursor on only its period is asked, which covers the blinking cells as long as their changes
// fall on cursor changes too, as with equal periods.
double nextPhaseChange(double t, bool cursorOn) {
  const double half = cursorOn ? kCursorHalfPeriod : kBlinkHalfPeriod;
  return (std::floor(std::max(t, 0.0) / half) + 1) * half;
}

TextPainter::TextPainter(GlyphSource& font)
    : font_(font), pixels_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0) {}

std::vector<CellSpan> TextPainter::paint(const Screen& screen, ScreenPhase phase) {
  const bool cursorWas = lastPhase_.cursorOn && lastPhase_.cursorShown;
  const bool cursorIs = phase.cursorOn && phase.cursorShown;
  const bool cursorMoved = screen.cursorRow != last_.cursorRow || screen.cursorCol != last_.cursorCol;
  const bool blinkTurned = phase.blinkShown != lastPhase_.blinkShown;
  std::vector<CellSpan> spans;
  // Counted afresh over the whole screen, before unchanged cells are skipped, so that
  // anyBlinking() also covers cells not painted this time.
  blinking_ = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    CellSpan span{r, 0, 0};
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = screen.at(r, c);
      if (cell.blink) ++blinking_;
      const bool cursorHere = cursorIs && r == screen.cursorRow && c == screen.cursorCol;
      // Both the cell the cursor stands on and the one it left: the old underline goes only when
      // its cell is painted again.
      const bool cursorThere =
          (r == screen.cursorRow && c == screen.cursorCol) || (r == last_.cursorRow && c == last_.cursorCol);
      const bool stale = !painted_ || !(cell == last_.at(r, c)) || (cell.blink && blinkTurned) ||
                         (cursorThere && (cursorMoved || cursorWas != cursorIs));
      if (!stale) continue;
      paintCell(r, c, cell, phase, cursorHere);
      // One span a row, from the first stale cell to the last: changes in columns 3 and 70 give
      // 3..70, unchanged cells between included.
      if (span.firstCol == 0) span.firstCol = c;
      span.lastCol = c;
    }
    if (span.firstCol != 0) spans.push_back(span);
  }
  last_ = screen;
  lastPhase_ = phase;
  painted_ = true;
  return spans;
}

void TextPainter::paintCell(int row, int col, const Cell& cell, ScreenPhase phase, bool cursorHere) {
  const std::uint32_t fg = kPalette[cell.fg & 15];
  const std::uint32_t bg = kPalette[cell.bg & 15];
  // A hidden cell is painted in its background colour alone; the cursor's underline still shows on
  // it, in the foreground colour.
  const bool hidden = cell.blink && !phase.blinkShown;
  const Glyph& glyph = font_.glyph(cell.ch);
  std::uint32_t* origin = pixels_.data() + static_cast<std::ptrdiff_t>(row - 1) * kGlyphHeight * kFrameWidth +
                          static_cast<std::ptrdiff_t>(col - 1) * kGlyphWidth;
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::uint32_t* line = origin + static_cast<std::ptrdiff_t>(y) * kFrameWidth;
    const bool underline = cursorHere && y >= kCursorTop && y <= kCursorBottom;
    // The highest of the nine bits is the leftmost pixel, so 0x1FF fills a scan line from edge to
    // edge.
    const unsigned bits = underline ? 0x1FFu : hidden ? 0u : glyph.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits >> (kGlyphWidth - 1 - x)) & 1 ? fg : bg;
  }
}

bool GridPainter::paint(const CellGrid& grid) {
  const bool resized = grid.rows != last_.rows || grid.cols != last_.cols;
  if (resized)
    pixels_.assign(static_cast<std::size_t>(std::max(grid.rows * grid.cols, 0)) * kGlyphWidth * kGlyphHeight, 0);
  const int stride = grid.cols * kGlyphWidth;
  bool changed = false;
  firstRow_ = lastRow_ = 0;
  for (int r = 1; r <= grid.rows; ++r) {
    for (int c = 1; c <= grid.cols; ++c) {
      const Cell& cell = grid.at(r, c);
      // The order matters: after a resize last_ has other dimensions, so it must not be asked for
      // this cell.
      if (!resized && cell == last_.at(r, c)) continue;
      changed = true;
      if (firstRow_ == 0) firstRow_ = r;
      lastRow_ = r;
      const std::uint32_t fg = kPalette[cell.fg & 15];
      const std::uint32_t bg = kPalette[cell.bg & 15];
      const Glyph& glyph = font_.glyph(cell.ch);
      std::uint32_t* origin = pixels_.data() + static_cast<std::ptrdiff_t>(r - 1) * kGlyphHeight * stride +
                              static_cast<std::ptrdiff_t>(c - 1) * kGlyphWidth;
      for (int y = 0; y < kGlyphHeight; ++y) {
        std::uint32_t* line = origin + static_cast<std::ptrdiff_t>(y) * stride;
        const unsigned bits = glyph.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits >> (kGlyphWidth - 1 - x)) & 1 ? fg : bg;
      }
    }
  }
  last_ = grid;
  // Matters for a grid with rows but no columns, where the loop met no cell to set them.
  if (resized && grid.rows > 0) {
    firstRow_ = 1;
    lastRow_ = grid.rows;
  }
  // A grid resized to no rows paints nothing, yet counts as changed, with firstRow() 0.
  return changed || resized;
}

}  // namespace estatium
