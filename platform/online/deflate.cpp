// SPDX-License-Identifier: MIT
#include "platform/online/deflate.h"

#ifdef ESTATIUM_ONLINE_ZLIB
#include <zlib.h>
#endif

namespace estatium::online {

#ifdef ESTATIUM_ONLINE_ZLIB

// Packs and unpacks raw deflate through zlib, or answers nothing in a build without it. deflateRaw
// and inflateRaw each open and end their own stream, so no state passes between calls. The second
// branch defines the same three functions, so callers need no #ifdef and only handle nullopt.
bool deflateBuilt() { return true; }

std::optional<std::vector<std::uint8_t>> deflateRaw(Bytes bytes) {
  z_stream s{};
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // deflateBound is the worst case for these settings, so a single call with Z_FINISH has room to
  // end the stream.
  std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(bytes.size())));
  s.next_in = const_cast<Bytef*>(bytes.data());  // zlib's API takes no const; it only reads
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&s, Z_FINISH);
  const std::size_t written = out.size() - s.avail_out;
  deflateEnd(&s);
  if (status != Z_STREAM_END) return std::nullopt;
  out.resize(written);
  return out;
}

std::optional<std::vector<std::uint8_t>> inflateRaw(Bytes bytes, std::size_t size) {
  z_stream s{};
  if (inflateInit2(&s, -15) != Z_OK) return std::nullopt;
  std::vector<std::uint8_t> out(size + 1);  // one more, to tell a longer stream
  s.next_in = const_cast<Bytef*>(bytes.data());
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&s, Z_FINISH);
  const std::size_t written = out.size() - s.avail_out;
  // The buffer never grows, so a small stream that expands hugely stops at size + 1 bytes. The end
  // of the stream alone does not suffice: it may also come early, or with input left over.
  const bool whole = status == Z_STREAM_END && s.avail_in == 0 && written == size;
  inflateEnd(&s);
  if (!whole) return std::nullopt;
  out.resize(size);
  return out;
}

#else

bool deflateBuilt() { return false; }
std::optional<std::vector<std::uint8_t>> deflateRaw(Bytes) { return std::nullopt; }
std::optional<std::vector<std::uint8_t>> inflateRaw(Bytes, std::size_t) { return std::nullopt; }

#endif

}  // namespace estatium::online
