// SPDX-License-Identifier: MIT
// The PC's text font for the window: the VGA adapter's 9 x 16 character shapes, read at
// run time from a font file of a Debian package and turned into bitmaps once each.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/shared/glyph.h"

namespace estatium {

// The font file the window draws with, and the Debian package that installs it.
std::string defaultFontFile();
std::string fontPackage();

class WindowFont : public GlyphSource {
 public:
  // Opens the font file; throws PlatformUnavailable with a one-line message naming the
  // package to install when it is missing or unreadable.
  explicit WindowFont(const std::string& file = defaultFontFile());
  ~WindowFont() override;
  WindowFont(const WindowFont&) = delete;
  WindowFont& operator=(const WindowFont&) = delete;

  // The shape shown for ch, made once and kept.
  const Glyph& glyph(char32_t ch) override;
  // The shape shown for ch, made afresh: the font's own, or '?' where the font has none
  // (or only an empty one for a character that is not a blank).
  Glyph shape(char32_t ch) const;
  // True when the font has a shape of its own for ch.
  bool covers(char32_t ch) const;

 private:
  struct Face;
  bool render(char32_t ch, Glyph& out) const;

  std::unique_ptr<Face> face_;
  std::unordered_map<char32_t, Glyph> cache_;
};

}  // namespace estatium
