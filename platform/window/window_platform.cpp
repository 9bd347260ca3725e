// SPDX-License-Identifier: MIT
#include "platform/window/window_platform.h"

#include "platform/window/window_backend.h"

namespace estatium {

// Translates the platform's options into the window's own and builds the back end; unless muted,
// the speaker stays empty, which selects the sound device.
std::unique_ptr<Backend> openWindowPlatform(const PlatformOptions& options) {
  WindowOptions window;
  if (options.mute) window.speaker = [] { return mutedSpeaker(); };
  window.wholeScale = options.wholeScale;
  return std::make_unique<WindowBackend>(window);
}

}  // namespace estatium
