// SPDX-License-Identifier: MIT
// Sends an event to a window that is gone, on the X server DISPLAY names, after SDL's
// video has started and ended as the window's does: the server answers with an error.
// Exits 0 when the program lives through it, 2 when there is no X server to ask.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/window/display_loss.h"

namespace {

struct XDisplay;
using OpenDisplay = XDisplay* (*)(const char*);
using CloseDisplay = int (*)(XDisplay*);
using DefaultRoot = unsigned long (*)(XDisplay*);
using CreateWindow = unsigned long (*)(XDisplay*, unsigned long, int, int, unsigned, unsigned, unsigned, unsigned long,
                                       unsigned long);
using DestroyWindow = int (*)(XDisplay*, unsigned long);
using SendEvent = int (*)(XDisplay*, unsigned long, int, long, void*);

// An X client message event as Xlib lays it out (XEvent is 24 longs).
struct ClientMessage {
  int type;
  unsigned long serial;
  int sendEvent;
  XDisplay* display;
  unsigned long window;
  unsigned long messageType;
  int format;
  long data[5];
  long rest[11];
};
constexpr int kClientMessage = 33;

}  // namespace

int main() {
  estatium::passEventsToGoneWindows();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no X11 video: %s\n", SDL_GetError());
    return 2;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (xlib == nullptr) return 2;
  auto open = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
  auto close = reinterpret_cast<CloseDisplay>(::dlsym(xlib, "XCloseDisplay"));
  auto root = reinterpret_cast<DefaultRoot>(::dlsym(xlib, "XDefaultRootWindow"));
  auto create = reinterpret_cast<CreateWindow>(::dlsym(xlib, "XCreateSimpleWindow"));
  auto destroy = reinterpret_cast<DestroyWindow>(::dlsym(xlib, "XDestroyWindow"));
  auto send = reinterpret_cast<SendEvent>(::dlsym(xlib, "XSendEvent"));
  if (!open || !close || !root || !create || !destroy || !send) return 2;
  XDisplay* display = open(nullptr);
  if (display == nullptr) return 2;
  const unsigned long window = create(display, root(display), 0, 0, 1, 1, 0, 0, 0);
  destroy(display, window);
  ClientMessage event{};
  event.type = kClientMessage;
  event.window = window;
  event.format = 32;
  send(display, window, 0, 0, &event);
  // Closing waits for the server's answers: the error comes here.
  close(display);
  std::puts("lived");
  return 0;
}
