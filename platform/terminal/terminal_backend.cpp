// PLACEHOLDER: replaced by the ncurses back end.
#include "platform/platform.h"

namespace estatium {

std::unique_ptr<Backend> openPlatform() { throw PlatformUnavailable("the terminal back end is not built yet"); }

}  // namespace estatium
