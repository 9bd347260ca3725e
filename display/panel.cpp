// SPDX-License-Identifier: MIT
#include "display/panel.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/shared/utf8.h"

namespace estatium {

namespace {

constexpr int kSquareCols = 3;
constexpr std::uint8_t kText = 7;     // light grey, as the screen's plain text
constexpr std::uint8_t kBright = 15;  // white, as the card's frame
constexpr std::uint8_t kDim = 8;      // dark grey
constexpr std::uint8_t kBlack = 0;

// Each player's colour for his token and his name; light grey on a monochrome display.
std::uint8_t playerColor(const BoardSummary& b, int p) {
  static constexpr std::uint8_t kColors[] = {11, 13, 14, 10, 12};
  if (!b.colour || p < 1 || p > 5) return kText;
  return kColors[p - 1];
}

class Painter {
 public:
  explicit Painter(CellGrid& grid) : grid_(grid) {}

  void put(int row, int col, char32_t ch, std::uint8_t fg, std::uint8_t bg = kBlack) {
    if (row < 1 || row > grid_.rows || col < 1 || col > grid_.cols) return;
    Cell& c = grid_.at(row, col);
    c.ch = ch;
    c.fg = fg;
    c.bg = bg;
  }
  // UTF-8 text from (row, col), cut at the grid's edge or after width columns; the column
  // after it.
  int text(int row, int col, std::string_view s, std::uint8_t fg, std::uint8_t bg = kBlack, int width = 1 << 20) {
    std::size_t i = 0;
    int n = 0;
    while (i < s.size() && n < width) {
      const char32_t ch = decodeUtf8(s, i).value_or(U'?');
      put(row, col + n, ch, fg, bg);
      ++n;
    }
    return col + n;
  }
  void frame(int top, int left, int bottom, int right, std::uint8_t fg) {
    for (int c = left + 1; c < right; ++c) {
      put(top, c, U'═', fg);
      put(bottom, c, U'═', fg);
    }
    for (int r = top + 1; r < bottom; ++r) {
      put(r, left, U'║', fg);
      put(r, right, U'║', fg);
    }
    put(top, left, U'╔', fg);
    put(top, right, U'╗', fg);
    put(bottom, left, U'╚', fg);
    put(bottom, right, U'╝', fg);
  }

 private:
  CellGrid& grid_;
};

// Where square sq stands on the ring of 11 x 11: GO at the bottom right, the jail at the
// bottom left, Free Parking at the top left, Go To Jail at the top right.
struct RingPlace {
  int row;  // 0..10
  int col;  // 0..10
};
RingPlace ringPlace(int sq) {
  if (sq == 40) return {10, 10};
  if (sq <= 10) return {10, 10 - sq};
  if (sq <= 20) return {20 - sq, 0};
  if (sq <= 30) return {0, sq - 20};
  return {sq - 30, 10};
}

// The mark of a square that is not a street, and its colour: the cards in their colours.
struct Mark {
  std::u32string_view text;
  std::uint8_t fg;
};
Mark markOf(const BoardSummary& b, const SquareSummary& s) {
  switch (s.type) {
    case SquareType::street: break;
    case SquareType::railroad: return {U"R", kBright};
    case SquareType::utility: return {U"U", kBright};
    case SquareType::communityChest: return {U"C", b.colour ? std::uint8_t{14} : kText};
    case SquareType::chance: return {U"?", b.colour ? std::uint8_t{12} : kText};
    case SquareType::incomeTax:
    case SquareType::luxuryTax: return {U"$", kText};
    case SquareType::go: return {U"GO", kBright};
    case SquareType::jail: return {U"JL", kBright};
    case SquareType::freeParking: return {U"FP", kBright};
    case SquareType::goToJail: return {U"GJ", kBright};
  }
  return {U"█", b.colour && s.color != 0 ? static_cast<std::uint8_t>(s.color) : kText};
}

// A token's cell: the player's number in his colour; the current player's picked out.
void drawToken(Painter& paint, const BoardSummary& b, int row, int col, int p) {
  const auto digit = static_cast<char32_t>(U'0' + p);
  if (p == b.currentPlayer) {
    paint.put(row, col, digit, kBlack, b.colour ? std::uint8_t{14} : kText);
  } else {
    paint.put(row, col, digit, playerColor(b, p));
  }
}

// The square's three cells of its first row: its colour or mark, its owner, what stands on
// it (1 to 4 houses, H a hotel, M mortgaged); with two rows a square, its tokens under
// them. With one row a square the tokens take the owner's cell: one token's number, or
// + for more.
void drawSquare(Painter& paint, const BoardSummary& b, int sq, int top, int left, int rowsPerSquare) {
  const SquareSummary& s = b.square(sq);
  const RingPlace place = ringPlace(sq);
  const int row = top + place.row * rowsPerSquare;
  const int col = left + place.col * kSquareCols;
  const Mark mark = markOf(b, s);
  for (std::size_t i = 0; i < mark.text.size(); ++i) paint.put(row, col + static_cast<int>(i), mark.text[i], mark.fg);
  const bool corner = mark.text.size() > 1;
  if (!corner) {
    const bool property =
        s.type == SquareType::street || s.type == SquareType::railroad || s.type == SquareType::utility;
    if (s.owner != 0) {
      paint.put(row, col + 1, static_cast<char32_t>(U'0' + s.owner), playerColor(b, s.owner));
    } else if (property) {
      paint.put(row, col + 1, U'·', kDim);
    }
    if (s.mortgaged) {
      paint.put(row, col + 2, U'M', b.colour ? std::uint8_t{4} : kText);
    } else if (s.hotel) {
      paint.put(row, col + 2, U'H', b.colour ? std::uint8_t{12} : kBright);
    } else if (s.houses > 0) {
      paint.put(row, col + 2, static_cast<char32_t>(U'0' + s.houses), b.colour ? std::uint8_t{10} : kBright);
    }
  }
  if (rowsPerSquare >= 2) {
    const int shown = s.tokens.size() > 3 ? 2 : static_cast<int>(s.tokens.size());
    for (int k = 0; k < shown; ++k) drawToken(paint, b, row + 1, col + k, s.tokens[static_cast<std::size_t>(k)]);
    if (s.tokens.size() > 3) paint.put(row + 1, col + 2, U'+', kBright);
  } else if (!s.tokens.empty()) {
    const int at = corner ? col + 2 : col + 1;
    if (s.tokens.size() == 1) {
      drawToken(paint, b, row, at, s.tokens.front());
    } else {
      const bool current = std::find(s.tokens.begin(), s.tokens.end(), b.currentPlayer) != s.tokens.end();
      paint.put(row, at, U'+', current ? kBlack : kBright, current ? (b.colour ? std::uint8_t{14} : kText) : kBlack);
    }
  }
}

std::string money(Money m) {
  const auto whole = static_cast<long long>(m);
  return (whole < 0 ? "-$" : "$") + std::to_string(whole < 0 ? -whole : whole);
}

// The players inside the ring, one or two rows each, then the bank's stock and the pot.
void drawPlayers(Painter& paint, const BoardSummary& b, int top, int left, int bottom, int width, bool twoRows) {
  int row = top;
  for (std::size_t i = 0; i < b.players.size() && row <= bottom; ++i) {
    const PlayerSummary& pl = b.players[i];
    const int p = static_cast<int>(i) + 1;
    if (pl.left) {
      paint.text(row, left, "  LEFT THE GAME", kDim, kBlack, width);
      row += 1;
      continue;
    }
    const bool current = p == b.currentPlayer;
    paint.put(row, left, current ? U'►' : U' ', kBright);
    drawToken(paint, b, row, left + 1, p);
    int col = paint.text(row, left + 3, pl.name, playerColor(b, p), kBlack, 5);
    col = left + 9;
    const std::string cash = money(pl.cash);
    col = paint.text(row, col, cash, pl.cash < 0 ? std::uint8_t{12} : kBright, kBlack, left + width - col);
    // Deeds, Get Out Of Jail Free cards, jail: in words on a row of their own, else short.
    std::vector<std::string> parts{std::to_string(pl.deeds) + (twoRows ? (pl.deeds == 1 ? " DEED" : " DEEDS") : "D")};
    if (pl.jailCards > 0)
      parts.push_back(std::to_string(pl.jailCards) + (twoRows ? (pl.jailCards == 1 ? " CARD" : " CARDS") : "C"));
    if (pl.inJail) parts.push_back(twoRows ? "IN JAIL" : "JAIL");
    std::string more;
    std::size_t length = 0;
    for (const std::string& part : parts) length += part.size() + 2;
    const std::string gap = twoRows && static_cast<int>(length) <= width - 1 ? "  " : " ";
    for (const std::string& part : parts) more += (more.empty() ? "" : gap) + part;
    if (twoRows) {
      ++row;
      if (row <= bottom) paint.text(row, left + 3, more, kText, kBlack, width - 3);
    } else {
      paint.text(row, col + 1, more, kText, kBlack, left + width - col - 1);
    }
    ++row;
  }
  if (row <= bottom) {
    ++row;
    if (twoRows && row <= bottom) {
      paint.text(row++, left, "POT " + money(b.freeParkingPot), kText, kBlack, width);
      if (row <= bottom)
        paint.text(row, left, "HOUSES " + std::to_string(b.housesLeft) + "  HOTELS " + std::to_string(b.hotelsLeft),
                   kText, kBlack, width);
    } else if (row <= bottom) {
      paint.text(row, left,
                 "POT " + money(b.freeParkingPot) + "  " + std::to_string(b.housesLeft) + "H " +
                     std::to_string(b.hotelsLeft) + "HT",
                 kText, kBlack, width);
    }
  }
}

// The board: the ring of squares from (top, left), the players in the frame inside it.
void drawBoard(Painter& paint, const BoardSummary& b, int top, int left, int rowsPerSquare) {
  for (int sq = 1; sq <= 40; ++sq) drawSquare(paint, b, sq, top, left, rowsPerSquare);
  const int frameTop = top + rowsPerSquare;
  const int frameBottom = top + 10 * rowsPerSquare - 1;
  const int frameLeft = left + kSquareCols;
  const int frameRight = left + 10 * kSquareCols - 1;
  paint.frame(frameTop, frameLeft, frameBottom, frameRight, kBright);
  drawPlayers(paint, b, frameTop + 1, frameLeft + 1, frameBottom - 1, frameRight - frameLeft - 1, rowsPerSquare >= 2);
}

// The log in rows top..bottom, columns left..left + width - 1, under a title.
void drawLog(Painter& paint, const BoardSummary& b, const MessageLog& log, int top, int left, int bottom, int width,
             int scrollBack) {
  if (bottom < top || width < kPanelLogLead + 4) return;
  for (int c = left; c < left + width; ++c) paint.put(top, c, U'─', kDim);
  paint.text(top, left + 1, scrollBack > 0 ? " LOG (SCROLLED BACK) " : " LOG ", kBright);
  const int rows = bottom - top;
  const std::vector<PanelLogRow> lines = panelLogRows(log, width - kPanelLogLead, rows, scrollBack);
  int row = top + 1;
  for (const PanelLogRow& line : lines) {
    paint.text(row, left, line.lead.substr(0, 5), kDim);
    paint.text(row, left + 5, line.lead.substr(5), b.colour ? std::uint8_t{11} : kBright);
    paint.text(row, left + kPanelLogLead, line.text, kText, kBlack, width - kPanelLogLead);
    ++row;
  }
}

// The text of a line cut into rows of width columns, at a blank where one is near.
std::vector<std::string> wrapped(const std::string& text, int width) {
  const std::u32string chars = decodeUtf8(text);
  std::vector<std::string> rows;
  std::size_t at = 0;
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  while (at < chars.size()) {
    std::size_t end = std::min(chars.size(), at + w);
    if (end < chars.size()) {
      const std::size_t blank = chars.rfind(U' ', end);
      if (blank != std::u32string::npos && blank > at + w / 2) end = blank;
    }
    std::string row;
    for (std::size_t k = at; k < end; ++k) row += utf8(chars[k]);
    rows.push_back(row);
    at = end;
    while (at < chars.size() && chars[at] == U' ') ++at;
  }
  if (rows.empty()) rows.emplace_back();
  return rows;
}

std::string leadOf(const LogLine& line) {
  std::string number = line.turn > 0 ? std::to_string(line.turn) : "";
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  std::string name = line.player.substr(0, 5);
  name.resize(5, ' ');
  return number + " " + name + " ";
}

}  // namespace

std::vector<PanelLogRow> panelLogRows(const MessageLog& log, int width, int count, int skip) {
  std::vector<PanelLogRow> rows;  // newest first
  const auto wanted = static_cast<std::size_t>(std::max(count, 0) + std::max(skip, 0));
  const std::string blank(kPanelLogLead, ' ');
  for (std::size_t i = log.size(); i-- > 0 && rows.size() < wanted;) {
    const LogLine line = log.line(i);
    const std::vector<std::string> parts = wrapped(line.text, width);
    for (std::size_t k = parts.size(); k-- > 0;) rows.push_back({k == 0 ? leadOf(line) : blank, parts[k]});
  }
  // Scrolled back beyond the first line: the first page.
  const std::size_t page = static_cast<std::size_t>(std::max(count, 0));
  const std::size_t skipped =
      std::min(static_cast<std::size_t>(std::max(skip, 0)), rows.size() > page ? rows.size() - page : 0);
  std::vector<PanelLogRow> shown(rows.begin() + static_cast<std::ptrdiff_t>(skipped), rows.end());
  if (shown.size() > static_cast<std::size_t>(std::max(count, 0))) shown.resize(static_cast<std::size_t>(count));
  std::reverse(shown.begin(), shown.end());
  return shown;
}

CellGrid drawPanel(const BoardSummary& board, const MessageLog& log, const PanelRoom& room) {
  if (room.place == PanelRoom::Place::none || room.rows <= 0 || room.cols <= 0) return {};
  CellGrid grid(room.rows, room.cols);
  Painter paint(grid);
  if (room.place == PanelRoom::Place::side) {
    // The ring at the top, centred; the log under it.
    const int rowsPerSquare = room.rows >= 22 + 8 ? 2 : 1;
    const int left = 1 + std::max(0, (room.cols - kPanelBoardCols) / 2);
    if (room.cols >= kPanelBoardCols) drawBoard(paint, board, 1, left, rowsPerSquare);
    const int logTop = room.cols >= kPanelBoardCols ? 11 * rowsPerSquare + 1 : 1;
    drawLog(paint, board, log, logTop, 1, room.rows, room.cols, room.scrollBack);
  } else {
    // The ring at the left, the log right of it.
    const int rowsPerSquare = room.rows >= 22 ? 2 : 1;
    const bool ring = room.rows >= 11;
    if (ring) drawBoard(paint, board, 1, 1, rowsPerSquare);
    const int logLeft = ring ? kPanelBoardCols + 2 : 1;
    drawLog(paint, board, log, 1, logLeft, room.rows, room.cols - logLeft + 1, room.scrollBack);
  }
  return grid;
}

}  // namespace estatium

namespace estatium {

const CellGrid& GamePanel::draw(const GameState& g, const MessageLog& log, const PanelRoom& room) {
  BoardSummary board = summarizeBoard(g);
  if (drawn_ && board == board_ && log.changes() == logChanges_ && room == room_) return cells_;
  cells_ = drawPanel(board, log, room);
  board_ = std::move(board);
  logChanges_ = log.changes();
  room_ = room;
  drawn_ = true;
  return cells_;
}

}  // namespace estatium
