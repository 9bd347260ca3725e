// SPDX-License-Identifier: MIT
// The window back end as a module loaded at run time, so that a game played in a terminal
// never loads SDL's video, SDL_image or FreeType. The module exports one C function that
// hands over this table; the program and the module come from the same build of the same
// tree, so the table may carry C++ types (PlatformOptions, Backend, exceptions): the ABI
// number guards against a module of another build found in the module's place.
#pragma once

#include <memory>

#include "platform/shared/backend.h"
#include "platform/shared/platform_options.h"

namespace estatium {

// Raised whenever the table or the types it passes change.
inline constexpr int kWindowModuleAbi = 2;

// The module's file name, and the C function it exports.
inline constexpr const char* kWindowModuleFile = "estatium-window.so";
inline constexpr const char* kWindowModuleEntry = "estatium_window_module";

struct WindowModule {
  int abi;  // kWindowModuleAbi of the build that made the module
  // Opens a window as openWindowPlatform does; throws PlatformUnavailable with a one-line
  // reason when it cannot.
  std::unique_ptr<Backend> (*open)(const PlatformOptions& options);
};

using WindowModuleEntry = const WindowModule* (*)();

// Loads the module from beside the running program or from under its prefix (never from
// the current directory or a search path) and opens the window with it. A module that is
// missing, does not load or is of another build is a PlatformUnavailable ("the window is
// not installed: ...").
std::unique_ptr<Backend> openWindowModule(const PlatformOptions& options);

}  // namespace estatium
