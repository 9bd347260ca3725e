// SPDX-License-Identifier: MIT
#include "platform/window/display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/shared/backend.h"
#include "platform/shared/signals.h"

namespace estatium {

namespace {

struct XDisplay;
using IOErrorHandler = int (*)(XDisplay*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

// Xlib's description of a protocol error, as its header lays it out.
struct XErrorEvent {
  int type;
  XDisplay* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using ErrorHandler = int (*)(XDisplay*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kSendEvent = 25;
ErrorHandler errorBefore = nullptr;

int onProtocolError(XDisplay* display, XErrorEvent* error) {
  if (error->error_code == kBadWindow && error->request_code == kSendEvent) return 0;
  return errorBefore != nullptr ? errorBefore(display, error) : 0;
}

std::atomic<bool> lost{false};
std::atomic<bool> watching{false};
std::thread::id windowThread;
SetIOErrorHandler setHandler = nullptr;
IOErrorHandler before = nullptr;

int onConnectionError(XDisplay* display) {
  lost = true;
  if (!watching.load()) return before != nullptr ? before(display) : 0;
  if (std::this_thread::get_id() != windowThread) {
    for (;;) ::pause();
  }
  PlatformExit exit{signals::exitCodeFor(signals::kHangUp), "", true};
  exit.cause = "the display went away";
  throw exit;
}

}  // namespace

void passEventsToGoneWindows() {
  static bool passing = false;
  if (passing) return;
  // The library SDL loads for X11 (by the same name): loaded here first and kept, it is
  // the one SDL then uses, with this handler in place.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (xlib == nullptr) return;
  auto set = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
  if (set == nullptr) return;
  errorBefore = set(onProtocolError);
  passing = true;
}

void watchDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // Only the library SDL has already loaded: another copy would not see its connections.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  setHandler = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  // The library stays loaded by SDL; this handle only counted it once more.
  ::dlclose(xlib);
  if (setHandler == nullptr) return;
  windowThread = std::this_thread::get_id();
  before = setHandler(onConnectionError);
  watching = true;
}

void unwatchDisplayLoss() {
  if (!watching.exchange(false)) return;
  setHandler(before);
}

bool displayLost() { return lost.load(); }

}  // namespace estatium
