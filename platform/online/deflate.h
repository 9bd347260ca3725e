// SPDX-License-Identifier: MIT
// Raw deflate (no zlib header, window bits -15) of a full frame's cells, through zlib
// where the build has it (ESTATIUM_ONLINE_ZLIB); a build without it stores frames and
// leaves inflating to whoever can (the page inflates with the browser's own stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/online/transport.h"

namespace estatium::online {

bool deflateBuilt();
// The deflated bytes, or nothing without zlib.
std::optional<std::vector<std::uint8_t>> deflateRaw(Bytes bytes);
// The inflated bytes when they are exactly size bytes long and the stream ends there;
// nothing for a stream that is broken, longer or shorter, or without zlib.
std::optional<std::vector<std::uint8_t>> inflateRaw(Bytes bytes, std::size_t size);

}  // namespace estatium::online
