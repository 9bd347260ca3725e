// SPDX-License-Identifier: MIT
#include "platform/window/window_keys.h"

#include "platform/shared/keys.h"

namespace estatium {

namespace {

// Sorts SDL's key presses into commands for the window and keys for the game, and passes typed
// text on to the shared conversion. The two sortings of a press overlap: Ctrl-C, Alt+Enter and F12
// give a result in both, so a caller that wants the window's command to win has to ask for it
// first.
constexpr Uint16 kCtrl = KMOD_CTRL;
constexpr Uint16 kAlt = KMOD_ALT;

std::optional<NamedKey> namedKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return NamedKey::F1;
    case SDLK_F2: return NamedKey::F2;
    case SDLK_F3: return NamedKey::F3;
    case SDLK_F4: return NamedKey::F4;
    case SDLK_F5: return NamedKey::F5;
    case SDLK_F6: return NamedKey::F6;
    case SDLK_F7: return NamedKey::F7;
    case SDLK_F8: return NamedKey::F8;
    case SDLK_F9: return NamedKey::F9;
    case SDLK_F10: return NamedKey::F10;
    case SDLK_F11: return NamedKey::F11;
    case SDLK_F12: return NamedKey::F12;
    case SDLK_UP: return NamedKey::Up;
    case SDLK_DOWN: return NamedKey::Down;
    case SDLK_LEFT: return NamedKey::Left;
    case SDLK_RIGHT: return NamedKey::Right;
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_END: return NamedKey::End;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    case SDLK_INSERT: return NamedKey::Insert;
    case SDLK_DELETE: return NamedKey::Delete;
    case SDLK_RETURN: return NamedKey::Enter;
    case SDLK_KP_ENTER: return NamedKey::KeypadEnter;
    case SDLK_BACKSPACE: return NamedKey::Backspace;
    case SDLK_ESCAPE: return NamedKey::Escape;
    case SDLK_TAB: return NamedKey::Tab;
    default: return std::nullopt;
  }
}

}  // namespace

WindowCommand commandOfPress(const SDL_Keysym& key) {
  // kCtrl holds the bits of the left and the right key, so a nonzero overlap is the test;
  // comparing for equality would demand both.
  if ((key.mod & kCtrl) && key.sym == SDLK_c) return WindowCommand::Quit;
  if ((key.mod & kAlt) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) return WindowCommand::FullScreen;
  if (key.sym == SDLK_PRINTSCREEN || key.sym == SDLK_F12) return WindowCommand::Screenshot;
  return WindowCommand::None;
}

std::optional<Key> keyOfPress(const SDL_Keysym& key) {
  // Named keys are looked up without regard to modifiers, so Ctrl+F1 gives the same key as F1.
  if (const auto named = namedKeyOf(key.sym)) return keyFromNamed(*named);
  // A letter typed with Ctrl types no text: it is the control character, as in a terminal.
  if ((key.mod & kCtrl) && !(key.mod & kAlt) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    // SDL's letter keycodes run in alphabetical order: for Ctrl-D the difference is 3, which makes
    // U'd'. Shift does not change the keycode, so Ctrl+Shift+D gives the same.
    return keyFromControlLetter(static_cast<char32_t>(U'a' + (key.sym - SDLK_a)));
  }
  // Plain letters and digits end here; they come as typed text, and a key from the press as well
  // would count them twice.
  return std::nullopt;
}

// SDL gives the text as UTF-8; control characters come as presses.
std::vector<Key> keysOfText(std::string_view text) { return keysFromText(text); }

}  // namespace estatium
