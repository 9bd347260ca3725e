// SPDX-License-Identifier: MIT
// Draws the program's icon from the game's own screen: the FREE PARKING card as the
// game shows it on the headless back end, each text cell drawn as a vector shape in the
// sixteen colours of the PC's text mode. Writes the SVG picture to standard output; with
// --cells, the card's cells instead, as the C++ header the window paints its own icon
// from (platform/window/icon_card.h).
#include <cstdio>
#include <string>
#include <string_view>

#include "core/game.h"
#include "display/square_card.h"
#include "platform/headless/headless_backend.h"
#include "platform/shared/utf8.h"
#include "turn/setup.h"

namespace estatium {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The card's box on the screen.
constexpr int kRows = 15;
constexpr int kCols = 26;
constexpr int kFreeParking = 20;

constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

std::string rect(double x, double y, double w, double h, int color) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n", x, y, w, h,
                kPalette[color & 15]);
  return buf;
}

std::string line(double x1, double y1, double x2, double y2, int color) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" stroke-width=\"1.5\" "
                "stroke-linecap=\"square\"/>\n",
                x1, y1, x2, y2, kPalette[color & 15]);
  return buf;
}

// The box lines of the card's frame; false for a character that is not one of them.
// A double line is two strokes 4 pixels apart; a double corner turns both strokes, the
// outer one round the inner one.
bool boxLines(char32_t ch, double x, double y, int color, std::string& out) {
  const double cx = x + kCellWidth / 2.0;
  const double cy = y + kCellHeight / 2.0;
  const double right = x + kCellWidth;
  const double bottom = y + kCellHeight;
  int sx = 0;  // the corner's horizontal arm: +1 to the right, -1 to the left
  int sy = 0;  // its vertical arm: +1 down, -1 up
  switch (ch) {
    case U'─': out += line(x, cy, right, cy, color); return true;
    case U'│': out += line(cx, y, cx, bottom, color); return true;
    case U'═': out += line(x, cy - 2, right, cy - 2, color) + line(x, cy + 2, right, cy + 2, color); return true;
    case U'║': out += line(cx - 2, y, cx - 2, bottom, color) + line(cx + 2, y, cx + 2, bottom, color); return true;
    case U'╔': sx = 1, sy = 1; break;
    case U'╗': sx = -1, sy = 1; break;
    case U'╚': sx = 1, sy = -1; break;
    case U'╝': sx = -1, sy = -1; break;
    default: return false;
  }
  const double edgeX = sx > 0 ? right : x;
  const double edgeY = sy > 0 ? bottom : y;
  for (const int side : {-1, 1}) {  // -1 the outer stroke, +1 the inner one
    const double lx = cx + 2.0 * side * sx;
    const double ly = cy + 2.0 * side * sy;
    out += line(lx, ly, edgeX, ly, color) + line(lx, ly, lx, edgeY, color);
  }
  return true;
}

std::string escaped(char32_t ch) {
  switch (ch) {
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    default: return utf8(ch);
  }
}

std::string cellShape(const Cell& cell, double x, double y) {
  std::string out = rect(x, y, kCellWidth, kCellHeight, cell.bg);
  const double w = kCellWidth;
  const double h = kCellHeight;
  switch (cell.ch) {
    case U' ': break;
    case U'█': out += rect(x, y, w, h, cell.fg); break;
    case U'▀': out += rect(x, y, w, h / 2, cell.fg); break;
    case U'▄': out += rect(x, y + h / 2, w, h / 2, cell.fg); break;
    case U'▌': out += rect(x, y, w / 2, h, cell.fg); break;
    case U'▐': out += rect(x + w / 2, y, w / 2, h, cell.fg); break;
    default:
      if (!boxLines(cell.ch, x, y, cell.fg, out)) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "<text x=\"%g\" y=\"%g\" fill=\"%s\" font-family=\"monospace\" font-size=\"12\" "
                      "font-weight=\"bold\" text-anchor=\"middle\">",
                      x + w / 2, y + 12, kPalette[cell.fg & 15]);
        out += buf + escaped(cell.ch) + "</text>\n";
      }
  }
  return out;
}

// The screen with the FREE PARKING card in its box at the top left, as a game shows it.
Screen cardScreen() {
  HeadlessBackend backend;
  Console con(backend);
  Game g(con);
  g.colorAnswer = "Y";
  setStartValues(g);
  con.disableBlink();
  g.currentSquare = kFreeParking;
  showSquare(g, static_cast<int>(g.currentSquare));
  con.flush();
  return backend.shown();
}

std::string drawIcon(const Screen& screen) {
  // The card stands in the middle of a square picture.
  const int width = kCols * kCellWidth;
  const int height = kRows * kCellHeight;
  const int side = height;
  const int left = (side - width) / 2;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
         std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side) + "\">\n";
  svg += "<title>ESTATIUM</title>\n";
  svg += "<g transform=\"translate(" + std::to_string(left) + " 0)\" shape-rendering=\"crispEdges\">\n";
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      svg += cellShape(screen.at(r, c), (c - 1) * kCellWidth, (r - 1) * kCellHeight);
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

// The card's cells as a header: the window paints the same card in its own font.
std::string cellsHeader(const Screen& screen) {
  std::string out =
      "// SPDX-License-Identifier: MIT\n"
      "// The FREE PARKING card of the game's icon, cell by cell, row by row: written by\n"
      "// estatium_make_icon --cells (packaging/make_icon.cpp) from the game's own screen, and\n"
      "// kept in the tree so that the window is built without the game. Not edited by hand:\n"
      "// after a change to the card, write it again with\n"
      "//   build/ci/packaging/estatium_make_icon --cells > platform/window/icon_card.h\n"
      "// (the test window.icon_card_is_current fails while it differs).\n"
      "#pragma once\n\n#include \"platform/shared/backend.h\"\n\nnamespace estatium::icon_card {\n\n";
  out += "inline constexpr int kRows = " + std::to_string(kRows) + ";\n";
  out += "inline constexpr int kCols = " + std::to_string(kCols) + ";\n";
  out += "// clang-format off\ninline constexpr Cell kCells[kRows * kCols] = {\n";
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      char buf[64];
      std::snprintf(buf, sizeof buf, "    {U'\\U%08X', %d, %d, %s},\n", static_cast<unsigned>(cell.ch), cell.fg,
                    cell.bg, cell.blink ? "true" : "false");
      out += buf;
    }
  }
  out += "};\n// clang-format on\n\n}  // namespace estatium::icon_card\n";
  return out;
}

}  // namespace
}  // namespace estatium

int main(int argc, char** argv) {
  const bool cells = argc == 2 && std::string_view(argv[1]) == "--cells";
  if (argc > 1 && !cells) {
    std::fprintf(stderr, "usage: %s [--cells]\n", argv[0]);
    return 2;
  }
  const estatium::Screen screen = estatium::cardScreen();
  const std::string out = cells ? estatium::cellsHeader(screen) : estatium::drawIcon(screen);
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
