// SPDX-License-Identifier: MIT
// Paints the 80 x 25 text screen into pixels as the PC's colour text adapter showed it:
// one 9 x 16 glyph a cell in the sixteen colours, blinking cells shown or hidden by the
// blink phase, the cursor as an underline. Only the cells that changed are painted again.
// The window and the web page both draw with it, so that their frames are the same.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/shared/backend.h"
#include "platform/shared/glyph.h"

namespace estatium {

inline constexpr int kFrameWidth = kScreenCols * kGlyphWidth;    // 720
inline constexpr int kFrameHeight = kScreenRows * kGlyphHeight;  // 400

// The sixteen colours of the adapter, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// What moves on the screen at a moment: the blink phase of the blinking cells and of the
// cursor, and whether the cursor is shown at all.
struct ScreenPhase {
  bool blinkShown = true;   // blinking cells show their character
  bool cursorOn = false;    // the game waits for a key: the cursor is there
  bool cursorShown = true;  // the cursor's own blink phase
  friend bool operator==(const ScreenPhase&, const ScreenPhase&) = default;
};

// The blink timing of the adapter: characters at about 1.9 Hz. The cursor blinks with
// them (the adapter's was twice as fast): one wake-up serves both, so a question waiting
// for an answer costs half as much.
inline constexpr double kBlinkHalfPeriod = 0.2667;
inline constexpr double kCursorHalfPeriod = kBlinkHalfPeriod;
// The phases at time t (seconds of any steady clock).
ScreenPhase phaseAt(double t, bool cursorOn);
// When the phase next changes after time t, counting the cursor only when it is on.
double nextPhaseChange(double t, bool cursorOn);

// Cells firstCol..lastCol of one row, counted from 1.
struct CellSpan {
  int row = 0;
  int firstCol = 0;
  int lastCol = 0;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

class TextPainter {
 public:
  explicit TextPainter(GlyphSource& font);

  // Paints what differs from the last paint; the spans of cells painted, row by row (none
  // when nothing changed).
  std::vector<CellSpan> paint(const Screen& screen, ScreenPhase phase);
  // The next paint paints every cell.
  void invalidate() { painted_ = false; }

  // kFrameWidth x kFrameHeight pixels, 0x00RRGGBB, row by row.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // True when some cell blinks in what was last painted.
  bool anyBlinking() const { return blinking_ > 0; }

 private:
  void paintCell(int row, int col, const Cell& cell, ScreenPhase phase, bool cursorHere);

  GlyphSource& font_;
  std::vector<std::uint32_t> pixels_;
  Screen last_;
  ScreenPhase lastPhase_;
  bool painted_ = false;
  int blinking_ = 0;
};

// Paints a grid of cells of any size (the panel beside the screen) in the same glyphs and
// colours, without blinking or a cursor. Only the cells that changed are painted again.
class GridPainter {
 public:
  explicit GridPainter(GlyphSource& font) : font_(font) {}

  // Paints what differs from the last paint; true when any pixel changed.
  bool paint(const CellGrid& grid);
  // The rows of cells (from 1) the last paint changed: firstRow 0 when none.
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  int width() const { return last_.cols * kGlyphWidth; }
  int height() const { return last_.rows * kGlyphHeight; }
  // width() x height() pixels, 0x00RRGGBB, row by row.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::vector<std::uint32_t>& pixels() { return pixels_; }

 private:
  GlyphSource& font_;
  CellGrid last_;
  std::vector<std::uint32_t> pixels_;
  int firstRow_ = 0;
  int lastRow_ = 0;
};

}  // namespace estatium
