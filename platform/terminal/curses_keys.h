// SPDX-License-Identifier: MIT
// The terminal library's key codes and the shared named keys.
#pragma once

#include "platform/shared/keys.h"

namespace estatium {

// The named key of a code the terminal library reports, Other for the keys the game
// has no use for.
NamedKey namedKeyOf(int code);
// The terminal library's code of a named key, 0 for none.
int cursesCodeOf(NamedKey key);

}  // namespace estatium
