// SPDX-License-Identifier: MIT
// The window back end behind the platform's options, as the window module and the
// window's tests open it.
#pragma once

#include <memory>

#include "platform/shared/backend.h"
#include "platform/shared/platform_options.h"

namespace estatium {

// A back end in a window, with sound where a device exists. Throws PlatformUnavailable
// with a one-line reason (no display, no font) when it cannot.
std::unique_ptr<Backend> openWindowPlatform(const PlatformOptions& options = {});

}  // namespace estatium
