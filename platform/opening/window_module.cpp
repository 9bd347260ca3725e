// SPDX-License-Identifier: MIT
#include "platform/opening/window_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    throw PlatformUnavailable("the window is not installed: the program's own file is unknown (" + error.message() +
                              ")");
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

// Reads size bytes at offset; false when the file ends before.
bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Why a shared object's file is not whole (an install cut short), or nothing when every
// part its headers name is there. Loading a file cut short would crash on the first touch
// of the part that is missing. A file that is no shared object of this machine is left
// for the loader to refuse in its own words.
std::string cutShort(const std::string& place) {
  const int fd = ::open(place.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  ElfW(Ehdr) header{};
  std::string reason;
  if (::fstat(fd, &st) == 0 && readAt(fd, &header, sizeof header, 0) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t needed = std::uint64_t{header.e_shoff} + std::uint64_t{header.e_shnum} * header.e_shentsize;
    needed = std::max(needed, std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * header.e_phentsize);
    for (unsigned i = 0; i < header.e_phnum && needed <= size; ++i) {
      ElfW(Phdr) segment{};
      if (!readAt(fd, &segment, sizeof segment, header.e_phoff + std::uint64_t{i} * header.e_phentsize)) break;
      needed = std::max(needed, std::uint64_t{segment.p_offset} + segment.p_filesz);
    }
    if (needed > size) {
      reason = place + ": the file is cut short (" + std::to_string(size) + " of its " + std::to_string(needed) +
               " bytes are there)";
    }
  }
  ::close(fd);
  return reason;
}

// The module, loaded once and kept for the life of the program: the back end's code and
// the objects it made live in it.
const WindowModule& loadWindowModule() {
  static const WindowModule* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string reason;
  for (const std::string& place : windowModulePlaces(programFile())) {
    const bool there = ::access(place.c_str(), F_OK) == 0;
    if (there) {
      reason = cutShort(place);
      if (!reason.empty()) break;
    }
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

std::unique_ptr<Backend> openWindowModule(const PlatformOptions& options) { return loadWindowModule().open(options); }

}  // namespace estatium
