// SPDX-License-Identifier: MIT
// When a back end paints its panel again: as the game changes it, at most kFrames times a
// second, and at once before a wait, so that a game printing fast does not paint it at
// every screen.
#pragma once

namespace estatium {

class PanelPace {
 public:
  static constexpr double kFrames = 20;

  // The game (or the room) may have changed the panel.
  void mark() { stale_ = true; }
  // A change is waiting to be painted, and its time has come at now (or atOnce: a wait).
  bool due(double now, bool atOnce = false) const { return stale_ && (atOnce || now - paintedAt_ >= 1.0 / kFrames); }
  void painted(double now) {
    stale_ = false;
    paintedAt_ = now;
  }

 private:
  bool stale_ = false;
  double paintedAt_ = -1;
};

}  // namespace estatium
