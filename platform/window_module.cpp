// SPDX-License-Identifier: MIT
#include "platform/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace estatium {

namespace {

// The running program's own file, links resolved.
std::string programFile() {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw PlatformUnavailable("the window is not installed: the program's own file is unknown (" +
                              error.message() + ")");
  }
  return file.string();
}

// Where the module is looked for, in order: beside the program (the build tree), then
// under the installation's prefix.
std::vector<std::string> windowModulePlaces(const std::string& programFile) {
  const std::filesystem::path dir = std::filesystem::path(programFile).parent_path();
  return {(dir / kWindowModuleFile).string(),
          (dir / ESTATIUM_WINDOW_MODULE_FROM_PROGRAM / kWindowModuleFile).lexically_normal().string()};
}

std::string firstLine(const char* text) {
  std::string line = text != nullptr ? text : "unknown error";
  line.erase(std::min(line.find('\n'), line.size()));
  return line;
}

// The module, loaded once and kept for the life of the program: the back end's code and
// the objects it made live in it.
const WindowModule& loadWindowModule() {
  static const WindowModule* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string reason;
  for (const std::string& place : windowModulePlaces(programFile())) {
    const bool there = ::access(place.c_str(), F_OK) == 0;
    void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      reason = firstLine(::dlerror());
      // A module that is there but does not load is the one meant: its reason is told.
      if (there) break;
      continue;
    }
    auto entry = reinterpret_cast<WindowModuleEntry>(::dlsym(handle, kWindowModuleEntry));
    const WindowModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || module->abi != kWindowModuleAbi || module->open == nullptr) {
      ::dlclose(handle);
      reason = place + ": a module of another build of the game";
      break;
    }
    loaded = module;
    return *loaded;
  }
  throw PlatformUnavailable("the window is not installed: " + reason);
}

}  // namespace

std::unique_ptr<Backend> openWindowModule(const PlatformOptions& options) {
  return loadWindowModule().open(options);
}

}  // namespace estatium
