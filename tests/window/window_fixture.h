// SPDX-License-Identifier: MIT
// A window back end under SDL's offscreen video driver, for tests on a machine without a
// display: a silent speaker, a clock the test turns, and golden frames kept as PNG files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/window/png_file.h"
#include "platform/window/window_backend.h"
#include "tests/display/golden_screen.h"

namespace estatium::testing {

class SilentSpeaker : public SoundSpeaker {
 public:
  void play(double, double, bool) override {}
  void drain(double) override {}
  bool hasDevice() const override { return false; }
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set here as well, so that the test binary run by hand needs no display either.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  std::unique_ptr<WindowBackend> open(int scale = 1, bool wholeScale = false) {
    WindowOptions options;
    options.wholeScale = wholeScale;
    options.clock = [this] { return clock; };
    options.speaker = [] { return std::make_unique<SilentSpeaker>(); };
    options.scale = scale;
    options.holdLastScreen = false;
    return std::make_unique<WindowBackend>(std::move(options));
  }

  // The frame the window shows for the screen at the given moment.
  const std::vector<std::uint32_t>& frameOf(WindowBackend& w, const Screen& s, double at) {
    clock = at;
    w.present(s);
    return w.frame();
  }

  double clock = 0;
};

// Compares a picture of width x height with tests/window/golden/NAME.png, or writes the
// file with ESTATIUM_UPDATE_GOLDEN=1.
inline void expectGoldenPicture(const std::string& name, const std::vector<std::uint32_t>& picture, int width,
                                int height) {
  const std::filesystem::path file = goldenDirBeside(__FILE__) / (name + ".png");
  if (updatingGoldens()) {
    std::filesystem::create_directories(file.parent_path());
    writePng(file.string(), picture, width, height);
    return;
  }
  const auto golden = readPng(file.string());
  ASSERT_TRUE(golden) << "no golden frame " << file << "; run the tests with ESTATIUM_UPDATE_GOLDEN=1 to write it";
  ASSERT_EQ(golden->width, width);
  ASSERT_EQ(golden->height, height);
  std::size_t differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != golden->pixels[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << name << ": pixels differ from " << file << ", the first at x "
                           << first % static_cast<std::size_t>(width) << ", y "
                           << first / static_cast<std::size_t>(width);
}

// The same for a frame of the window, 720 x 400.
inline void expectGoldenFrame(const std::string& name, const std::vector<std::uint32_t>& frame) {
  expectGoldenPicture(name, frame, kFrameWidth, kFrameHeight);
}

}  // namespace estatium::testing
