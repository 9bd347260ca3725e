// SPDX-License-Identifier: MIT
// An environment variable set for a moment (the terminal library reads its size from
// LINES and COLUMNS), then put back as it was.
#pragma once

#include <cstdlib>
#include <string>

namespace estatium {

// An environment variable as it was, put back when the note goes.
class EnvironmentNote {
 public:
  explicit EnvironmentNote(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    had_ = value != nullptr;
    if (had_) value_ = value;
  }
  ~EnvironmentNote() {
    if (had_) {
      ::setenv(name_, value_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentNote(const EnvironmentNote&) = delete;
  EnvironmentNote& operator=(const EnvironmentNote&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string value_;
};

}  // namespace estatium
