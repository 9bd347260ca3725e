// SPDX-License-Identifier: MIT
// A window module as another build of the game would leave it: its ABI number differs, so
// the program must refuse it without calling into it.
#include <cstdlib>

#include "platform/opening/window_module.h"

namespace {

std::unique_ptr<estatium::Backend> neverOpened(const estatium::PlatformOptions&) { std::abort(); }

const estatium::WindowModule kOtherBuild{estatium::kWindowModuleAbi + 1, &neverOpened};

}  // namespace

extern "C" const estatium::WindowModule* estatium_window_module() { return &kOtherBuild; }
