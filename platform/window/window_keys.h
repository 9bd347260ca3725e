// SPDX-License-Identifier: MIT
// SDL's key presses and typed text turned into the game's keys, at the edge.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/shared/backend.h"

namespace estatium {

// What a key press asks of the window itself rather than of the game.
enum class WindowCommand { None, Quit, FullScreen, Screenshot };

// The window's own use of a press: Ctrl-C ends the game, Alt+Enter switches full screen,
// Print Screen and F12 take a screenshot.
WindowCommand commandOfPress(const SDL_Keysym& key);
// The game's key for a press that types no text: F1 to F12, the cursor keys, Enter,
// Backspace, Escape and Tab as the shared named keys (platform/shared/keys.h), and Ctrl+letter as
// its control character. Nothing for presses that arrive as typed text or mean nothing to
// the game.
std::optional<Key> keyOfPress(const SDL_Keysym& key);
// The game's keys for typed text (UTF-8): one a character (keysFromText).
std::vector<Key> keysOfText(std::string_view text);

}  // namespace estatium
