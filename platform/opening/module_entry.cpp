// SPDX-License-Identifier: MIT
// The one function the window module exports: the table the program opens the window
// through (window_module.h).
#include "platform/opening/window_module.h"
#include "platform/window/window_platform.h"

namespace {

const estatium::WindowModule kModule{estatium::kWindowModuleAbi, &estatium::openWindowPlatform};

}  // namespace

extern "C" const estatium::WindowModule* estatium_window_module() { return &kModule; }
