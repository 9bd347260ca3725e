// SPDX-License-Identifier: MIT
#include "platform/shared/panel_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace estatium {

namespace {

// Works out which cells of a terminal the panel may use, and keeps the shown-or-hidden choice in a
// file. The path comes from the environment and is meant for both the reader and the writer; an
// empty one means shown to the reader and failure to the writer. The writer ends its text with a
// newline, which the reader expects.
constexpr const char* kHidden = "hidden\n";
constexpr const char* kShown = "shown\n";

// Makes every folder of path's parents that is missing, as private folders.
bool makeParents(const std::string& path) {
  // Starts at 1 to pass over the root's slash: /a/b/panel makes /a, then /a/b, and leaves the last
  // part alone.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

PanelRoom terminalPanelRoom(int cols, int rows, int scrollBack) {
  // The side wins when both would do.
  if (cols - kScreenCols >= kPanelLeastSideCols && rows >= kScreenRows) {
    return {PanelRoom::Place::side, std::min(rows, kPanelMostRows), std::min(cols - kScreenCols, kPanelMostCols),
            scrollBack};
  }
  if (rows - kScreenRows >= kPanelLeastBelowRows && cols >= kScreenCols) {
    return {PanelRoom::Place::below, std::min(rows - kScreenRows, kPanelMostRows),
            std::min(cols, kScreenCols + kPanelMostCols), scrollBack};
  }
  return {};
}

std::optional<std::string> panelSettingPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over for HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/estatium/panel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/estatium/panel";
  return std::nullopt;
}

bool panelShownSetting(const std::optional<std::string>& path) {
  if (!path) return true;
  // Only a regular file is read, and never waited for.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st {};
  char buf[16] = {};
  ssize_t got = -1;
  // The size must stay below 16, so the 15 bytes asked for can hold the whole file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(sizeof buf)) {
    got = ::read(fd, buf, sizeof buf - 1);
  }
  ::close(fd);
  // got stays -1 when the file was refused, and that counts as shown.
  return !(got >= 0 && std::string(buf, static_cast<std::size_t>(got)) == kHidden);
}

bool rememberPanelShown(const std::optional<std::string>& path, bool shown) {
  if (!path || !makeParents(*path)) return false;
  // Written whole under a name of its own, then renamed over the old file.
  const std::string temporary = *path + "." + std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = shown ? kShown : kHidden;
  // A short write counts as a failure, so a cut-off text never replaces the old file.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path->c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace estatium
