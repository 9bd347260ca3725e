// SPDX-License-Identifier: MIT
// A player in jail: the card, the fine, and the throw for doubles.
#pragma once

#include <string>

#include "core/game.h"

namespace estatium {

// Before player p's throw. Offers the jail-free card when one is held (a "N" goes on to
// the fine); without a card goes straight to offerJailFine.
void offerJailCard(Game& g, int p);
void offerJailFine(Game& g, int p);
enum class JailThrow {
  free,   // doubles or the forced fine: the throw moves the token as usual
  stays,  // a first or second miss: the token stays, and the jail square is landed on
};
// After the throw, for player p still in jail.
JailThrow jailThrow(Game& g, int p);
// The computer p's answer to either offer: "Y" or "N".
std::string computerLeavesJail(Game& g, int p);

// The jail square.
inline constexpr int kJailSquare = 10;

// Player p's token goes straight from where it stands to the jail square, without passing
// GO; his stay starts with no throws made.
void sendToJail(GameState& g, int p);

}  // namespace estatium
