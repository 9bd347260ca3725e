// A player in jail: the card, the fine, and the throw for doubles.
#pragma once

#include <string>

#include "core/game.h"

namespace estatium {

// Before the throw. Offers the jail-free card when one is held (a "N" goes on to the
// fine); without a card goes straight to offerJailFine.
void offerJailCard(Game& g);
void offerJailFine(Game& g);
// After the throw, for a player still in jail. Returns true when the player is free and
// the throw goes on as an ordinary move; false when the turn ended in jail.
bool jailThrow(Game& g);
// The computer's answer to either offer: "Y" or "N".
std::string computerLeavesJail(Game& g);

}  // namespace estatium
