#include "platform/window/display_loss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace estatium {

namespace {

std::atomic<bool> lost{false};
Uint32 lossEvent = 0;

void noteLoss() {
  if (lost.exchange(true)) return;
  SDL_Event event{};
  event.type = lossEvent;
  SDL_PushEvent(&event);
}

// Called first: says nothing, where Xlib's own handler prints its message.
int onConnectionError(Display*) {
  noteLoss();
  return 0;
}

// Called instead of exit(): returning leaves the connection marked broken, and Xlib's
// later calls return at once.
void onConnectionExit(Display*, void*) { noteLoss(); }

using SetIOErrorHandler = int (*(*)(int (*)(Display*)))(Display*);
using SetIOErrorExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);

}  // namespace

void watchDisplayLoss(SDL_Window* window, Uint32 eventType) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Only the library SDL has already loaded: another copy would not see its connection.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setHandler = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<SetIOErrorExitHandler>(::dlsym(xlib, "XSetIOErrorExitHandler"));
  // Without the exit handler (an Xlib before 1.7) the loss would still end the program
  // in Xlib; it is left as it was.
  if (setHandler != nullptr && setExitHandler != nullptr) {
    lossEvent = eventType;
    setHandler(onConnectionError);
    setExitHandler(info.info.x11.display, onConnectionExit, nullptr);
  }
  ::dlclose(xlib);
}

bool displayLost() { return lost.load(); }

}  // namespace estatium
