// SPDX-License-Identifier: MIT
#include "platform/online/guest_view.h"

#include <algorithm>

namespace estatium::online {

// Keeps a guest's copy of the host's screen and panels, and tells the caller after each message
// whether to draw, sound a tone, ignore it or ask for a sync. While inStep_ holds, frame_ is the
// host's frame number seq_. A refused message or a gap clears it; diffs then answer NeedSync and
// tones are ignored until a full frame sets it again. Panels are kept apart from this, in the
// panels_ that panelPainter's function reads through fitPanel.
GuestView::Result GuestView::take(Bytes bytes) {
  Decoded<ScreenMessage> d = decodeScreen(bytes);
  if (!d) {
    ++refused_;
    inStep_ = false;
    return {Outcome::NeedSync, {}, d.refusal};
  }
  if (auto* full = std::get_if<FullFrameMessage>(&*d.message)) {
    // A full frame older than the one shown is a late answer to a sync: the newer stays.
    if (everDrawn_ && inStep_ && full->seq <= seq_) return {Outcome::Ignored, {}, {}};
    // Out of step, a full frame is taken whatever its number, even one below seq_.
    frame_ = full->frame;
    seq_ = full->seq;
    inStep_ = true;
    everDrawn_ = true;
    return {Outcome::Drawn, {}, {}};
  }
  if (auto* diff = std::get_if<DiffMessage>(&*d.message)) {
    if (inStep_ && diff->seq <= seq_) return {Outcome::Ignored, {}, {}};
    // With seq_ at 7, diff 8 is applied, 7 is ignored as already seen, and 9 shows that 8 was
    // lost.
    if (!inStep_ || diff->seq != seq_ + 1) {
      if (inStep_) ++gaps_;
      inStep_ = false;
      return {Outcome::NeedSync, {}, {}};
    }
    applyDiff(frame_, *diff);
    seq_ = diff->seq;
    return {Outcome::Drawn, {}, {}};
  }
  if (auto* panel = std::get_if<PanelMessage>(&*d.message)) {
    CellGrid& kept = panels_->grids[static_cast<std::size_t>(panel->layout)];
    if (kept == panel->grid) return {Outcome::Ignored, {}, {}};
    kept = std::move(panel->grid);
    return {Outcome::Panel, {}, {}};
  }
  const ToneMessage& tone = std::get<ToneMessage>(*d.message);
  if (!inStep_) return {Outcome::Ignored, {}, {}};
  return {Outcome::Tone, tone, {}};
}

PanelPainter GuestView::panelPainter() const {
  return [panels = panels_](const PanelRoom& room) -> const CellGrid& {
    const PanelLayoutKind layout =
        room.place == PanelRoom::Place::below ? PanelLayoutKind::below : PanelLayoutKind::side;
    const int rows = std::clamp(room.rows, 0, kPanelMostRows);
    const int cols = std::clamp(room.cols, 0, kScreenCols + kPanelMostCols);
    // The result is kept in panels because a reference to it is returned; the next call overwrites
    // it.
    panels->fitted = room.place == PanelRoom::Place::none
                         ? CellGrid{}
                         : fitPanel(panels->grids[static_cast<std::size_t>(layout)], rows, cols);
    return panels->fitted;
  };
}

// Keeps the top left part: 10 rows of 30 fitted to 8 rows of 40 give 8 rows of 30 copied cells,
// the rest as CellGrid made them.
CellGrid fitPanel(const CellGrid& grid, int rows, int cols) {
  CellGrid out(rows, cols);
  const int r = std::min(rows, grid.rows);
  const int c = std::min(cols, grid.cols);
  for (int row = 1; row <= r; ++row)
    for (int col = 1; col <= c; ++col) out.at(row, col) = grid.at(row, col);
  return out;
}

}  // namespace estatium::online
