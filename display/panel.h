// SPDX-License-Identifier: MIT
// The panel beside the screen: the board at a glance (the 40 squares as a ring, each with
// its owner, houses or hotel, mortgage and tokens; the players inside it) and the log of
// what happened, drawn as cells of their own in the screen's colours and box characters
// for the room a back end has, at the side of the screen or below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/message_log.h"
#include "display/board_summary.h"
#include "platform/shared/backend.h"

namespace estatium {

// The columns the board's ring takes: three a square; the least room a back end gives the
// panel (kPanelLeastSideCols, kPanelLeastBelowRows) holds it.
inline constexpr int kPanelBoardCols = 33;
static_assert(kPanelLeastSideCols > kPanelBoardCols && kPanelLeastBelowRows >= 11);

// The cells of the panel for this room; an empty grid when there is no room.
CellGrid drawPanel(const BoardSummary& board, const MessageLog& log, const PanelRoom& room);

// The panel of one game, drawn again only when its board, its log or the room changed.
class GamePanel {
 public:
  const CellGrid& draw(const GameState& g, const MessageLog& log, const PanelRoom& room);

 private:
  BoardSummary board_;
  std::uint64_t logChanges_ = 0;
  PanelRoom room_;
  CellGrid cells_;
  bool drawn_ = false;
};

// One row of the log as the panel shows it: the turn's number and the player on a line's
// first row (blank on the rows it continues on), then its text.
struct PanelLogRow {
  std::string lead;  // kPanelLogLead columns
  std::string text;
  friend bool operator==(const PanelLogRow&, const PanelLogRow&) = default;
};
inline constexpr int kPanelLogLead = 11;

// The last rows of the log wrapped to width columns, the newest last, leaving out the
// newest skip rows (the reader scrolled back; beyond the first line, the first page); at
// most count rows.
std::vector<PanelLogRow> panelLogRows(const MessageLog& log, int width, int count, int skip);

}  // namespace estatium
