// SPDX-License-Identifier: MIT
#include "platform/window/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend.h"

namespace estatium {

void writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  // The surface only borrows the pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) throw FileError(std::string("cannot write ") + path + ": " + SDL_GetError());
  const int failed = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (failed != 0) throw FileError(std::string("cannot write ") + path + ": " + IMG_GetError());
}

std::optional<PngPicture> readPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return std::nullopt;
  PngPicture p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.pixels.resize(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h));
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) p.pixels[static_cast<std::size_t>(y * rgb->w + x)] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  return p;
}

std::string screenshotName(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "estatium-%Y-%m-%d-%H%M%S.png", &local);
  return name;
}

}  // namespace estatium
