// PNG files of the window's pixels, through SDL_image.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace estatium {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
};

// Writes the pixels as a PNG file; throws FileError with the reason when it cannot.
void writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);
// The bytes of a PNG file of the pixels; throws FileError with the reason when it cannot.
std::string encodePng(const std::vector<std::uint32_t>& pixels, int width, int height);
// Reads a PNG file; nothing when it cannot.
std::optional<PngPicture> readPng(const std::string& path);
// The name of a screenshot taken at local time t: "estatium-2024-05-01-203015.png", and
// for the n-th of that second "estatium-2024-05-01-203015-n.png".
std::string screenshotName(std::time_t t, int n = 1);

}  // namespace estatium
