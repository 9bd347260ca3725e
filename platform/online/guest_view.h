// SPDX-License-Identifier: MIT
// What a guest makes of the screen subject: the host's frame rebuilt from a full frame and
// the diffs that follow it in sequence. A gap, a diff before any full frame or a message
// refused leaves the guest asking for a full frame (sync) until one comes. The host's panel
// (the board and the log) comes apart: the latest of each layout is kept, and painted for
// the guest's own room, cut or padded with blanks to fit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/online/frame_codec.h"

namespace estatium::online {

class GuestView {
 public:
  enum class Outcome {
    Drawn,     // the frame changed: show it
    Tone,      // sound the tone
    Panel,     // a new panel came: the guest's back end may show it
    NeedSync,  // out of step: ask for a full frame
    Ignored,   // an old message, or a tone while out of step
  };
  struct Result {
    Outcome outcome = Outcome::Ignored;
    ToneMessage tone;
    std::string refusal;  // why a message was refused, when it was
  };

  Result take(Bytes bytes);

  // The latest panel of a layout (empty before any).
  const CellGrid& panel(PanelLayoutKind layout) const { return panels_->grids[static_cast<std::size_t>(layout)]; }
  // A painter for the guest's own back end: for a room beside the screen the side panel,
  // below it the one below, fitted to the room. It stays valid as long as it is held.
  PanelPainter panelPainter() const;

  const Frame& frame() const { return frame_; }
  // Whether the frame is the host's: a full frame came and every diff since.
  bool inStep() const { return inStep_; }
  // The sequence number of the frame shown: the one keys are typed against.
  std::uint32_t seq() const { return seq_; }
  std::uint64_t refused() const { return refused_; }
  std::uint64_t gaps() const { return gaps_; }

 private:
  Frame frame_;
  std::uint32_t seq_ = 0;
  bool inStep_ = false;
  bool everDrawn_ = false;
  std::uint64_t refused_ = 0;
  std::uint64_t gaps_ = 0;
  struct Panels {
    std::array<CellGrid, kPanelLayoutCount> grids;
    CellGrid fitted;  // what the painter last gave
  };
  std::shared_ptr<Panels> panels_ = std::make_shared<Panels>();
};

// grid cut or padded with blank cells to rows x cols, from its top-left corner.
CellGrid fitPanel(const CellGrid& grid, int rows, int cols);

}  // namespace estatium::online
