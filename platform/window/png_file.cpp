// SPDX-License-Identifier: MIT
#include "platform/window/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/shared/backend.h"

namespace estatium {

// Turns arrays of 32-bit pixels into PNGs, on disk or in memory, reads them back, and names
// screenshots. Both writers wrap the caller's pixels in a surface without copying them, so the
// vector must hold width x height entries and stay unchanged until the surface is freed. For the
// in-memory form, SDL_image writes to a stream whose callbacks fill a string. Failed writing
// throws FileError, while failed reading gives nothing.
void writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  // The surface only borrows the pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) throw FileError(std::string("cannot write ") + path + ": " + SDL_GetError());
  const int failed = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (failed != 0) throw FileError(std::string("cannot write ") + path + ": " + IMG_GetError());
}

namespace {

// Where an SDL stream of growingStream writes: the bytes and the position in them.
struct Sink {
  std::string bytes;
  std::size_t at = 0;
};

Sink& sinkOf(SDL_RWops* c) { return *static_cast<Sink*>(c->hidden.unknown.data1); }

// An SDL stream that writes into the sink, so that SDL_image itself opens no file.
SDL_RWops* growingStream(Sink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(sinkOf(c).bytes.size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    Sink& s = sinkOf(c);
    const Sint64 from = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                : static_cast<Sint64>(s.bytes.size());
    // SDL_SetError returns -1, the failure value of a seek. A position past the end is accepted,
    // and the next write fills the gap with zero bytes.
    if (from + offset < 0) return SDL_SetError("seek before the start");
    s.at = static_cast<std::size_t>(from + offset);
    return static_cast<Sint64>(s.at);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t num) -> size_t {
    Sink& s = sinkOf(c);
    const std::size_t n = size * num;
    // Growing first lets replace overwrite in place after a seek back: with 10 bytes held, 4 bytes
    // written at 8 grow the string to 12 and replace bytes 8 to 11.
    if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
    s.bytes.replace(s.at, n, static_cast<const char*>(data), n);
    s.at += n;
    return num;
  };
  // Frees the stream alone: the Sink is encodePng's local, whose bytes are still needed after the
  // close.
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

std::string encodePng(const std::vector<std::uint32_t>& pixels, int width, int height) {
  // The surface only borrows the pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) throw FileError(std::string("cannot make a picture: ") + SDL_GetError());
  Sink sink;
  SDL_RWops* stream = growingStream(sink);
  // The 1 has SDL_image close the stream when done, so only the surface is freed here.
  const int failed = stream == nullptr ? -1 : IMG_SavePNG_RW(surface, stream, 1);
  SDL_FreeSurface(surface);
  if (failed != 0) throw FileError(std::string("cannot make a picture: ") + IMG_GetError());
  return std::move(sink.bytes);
}

std::optional<PngPicture> readPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  // One known layout, whatever the file held, lets the loop below read each pixel as a 32-bit
  // word.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return std::nullopt;
  PngPicture p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.pixels.resize(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h));
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are found by pitch, in bytes, since a surface may pad them beyond width x 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) p.pixels[static_cast<std::size_t>(y * rgb->w + x)] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  return p;
}

std::string screenshotName(std::time_t t, int n) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "estatium-%Y-%m-%d-%H%M%S", &local);
  // A count of 1 or less adds no suffix; 2 puts "-2" before the extension.
  return std::string(name) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
}

}  // namespace estatium
