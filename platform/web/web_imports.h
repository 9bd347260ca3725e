// SPDX-License-Identifier: MIT
// What the web back end asks of the page's script (web_imports.js), and all it asks of the
// system: a test links its own page in their place. Blocks of bytes come back from the
// script in memory it allocates with malloc: the caller frees them.
#pragma once

#include <cstdint>

extern "C" {

// Suspends the program (Asyncify) until the page has an event for it or ms milliseconds
// have passed (ms < 0: no limit). blinkOnly: the wake is only for blinking, which a page
// that cannot be seen does without.
void estatium_web_wait(double ms, int blinkOnly);
// The page's next event, or null: int32 kind, int32 length, then the bytes.
std::uint8_t* estatium_web_take_event(void);

// Copies the rectangle x, y, w, h of the 720 x 400 RGBA frame to the canvas.
void estatium_web_draw(const std::uint8_t* rgba, int x, int y, int w, int h);
// The room for the panel beside the screen, as the page has laid it out: int32 1 when the
// player shows the panel (0 hidden), int32 length 28, then int32 the stage's width and
// height, the screen's width and height, all in device pixels, the screen's whole scale,
// the rows the player scrolled the panel's log back, and where the page made room for the
// panel (1 at the side, 2 below; 0 where the screen alone leaves it room).
std::uint8_t* estatium_web_panel_room(void);
// Puts rows y to y + rows - 1 of the panel's w x h RGBA pixels on the panel's canvas, scale
// device pixels a pixel, beside the screen (place 1) or below it (2); place 0 (rgba null)
// takes the panel away.
void estatium_web_draw_panel(const std::uint8_t* rgba, int w, int h, int place, int scale, int y, int rows);
// Appends a square-wave tone to what is sounding.
void estatium_web_tone(double hz, double seconds, int beep);
// True while tones handed over earlier still sound.
int estatium_web_sounding(void);
// Milliseconds of a steady clock (the page's performance.now() from its time origin: the
// same in every page, so that a room's screens blink together).
double estatium_web_now(void);
// Seconds since midnight, local time.
int estatium_web_time_of_day(void);

// A stored file: int32 status (0 found, 1 missing, 2 cannot be read), int32 length, then
// the file's bytes, or the reason it cannot be read.
std::uint8_t* estatium_web_file_read(const char* name);
// Suspends the program until the page has the saved games for itself alone (among the
// page's tabs, held while the page is open or until let go): 1 when it has, 0 when another
// tab holds them.
int estatium_web_claim(void);
// Lets the saved games go: this tab's game has ended. Its next claim comes after it.
void estatium_web_release_claim(void);
// Replaces a stored file; null when it was stored, else the reason it was not (UTF-8, NUL-ended).
char* estatium_web_file_write(const char* name, const std::uint8_t* bytes, int length);

// The board a page put away kept (estatium_web_away_keep) and then discarded, for the
// game that resumes the saved game: int32 status (0 there, 1 none, or none that is newer
// than the saved game), int32 length, then its bytes.
std::uint8_t* estatium_web_away_read(void);
// Keeps the saved game of the board in play beside the saved games, never over them, for
// a page the browser may discard while it is hidden or frozen; null when kept, else the
// reason it was not (UTF-8, NUL-ended).
char* estatium_web_away_keep(const std::uint8_t* bytes, int length);
// The board estatium_web_away_read gave is no saved game: the page forgets it.
void estatium_web_away_refused(void);

// The glyph table the page fetched before the program started: int32 0, int32 length,
// then its bytes (length 0 when it could not be fetched).
std::uint8_t* estatium_web_glyph_table(void);

// How a game ended, for the page's line below the screen.
enum EstatiumEnding : int {
  kEstatiumGameOver = 0,        // the game is over
  kEstatiumBoardSaved = 1,      // ended with the board saved
  kEstatiumPlayedElsewhere = 2  // ended as the saved games are another tab's
};
// The game has ended: its exit code, its message (may be empty) and how (EstatiumEnding).
void estatium_web_ended(int exitCode, const char* message, int how);
// A game starts (after one ended, or a saved game was opened, or the page came back).
void estatium_web_game_starts(void);
// A one-line notice under the screen (empty to clear it).
void estatium_web_notice(const char* text);
// What the screen asks, told as the game waits for a key, for the page to show in large
// type (UTF-8): the line the game asks on, the cursor's place in it in characters (-1 when
// it is not on it), and the key menu's entries, one a line as "F3=ROLL".
void estatium_web_lines(const char* asked, int caret, const char* menu);

// Online play, through the page's connection to the relay (online.js).
enum EstatiumOnlineRole : int {
  kEstatiumOffline = 0,  // no room: the game as ever
  kEstatiumGuest = 1,    // the page was opened with a room's link: it shows the host's screen
  kEstatiumHost = 2      // the page opened a room for its game
};
int estatium_web_online_role(void);
// A guest's seat (1 to 4; 0 an onlooker), -1 when the page is no guest.
int estatium_web_online_seat(void);
// The room's code (NUL-ended, from malloc), or null when there is none.
char* estatium_web_online_room(void);
// Sends bytes on a subject of the room; dropped while there is no connection.
void estatium_web_net_publish(const char* subject, const std::uint8_t* bytes, int length);
// Receives what arrives on a subject of the room, from now on, across reconnects.
void estatium_web_net_subscribe(const char* subject);
// Whether the connection is up now.
int estatium_web_net_connected(void);
// What arrived, or null: int32 kind (EstatiumNetKind), int32 length, then the subject, a
// NUL, and the message's bytes. Each arrival also wakes the program's wait.
enum EstatiumNetKind : int {
  kEstatiumNetMessage = 0,    // a message on a subject subscribed to
  kEstatiumNetUp = 1,         // the connection is up (first, and after each reconnect)
  kEstatiumNetDown = 2,       // the connection is lost (it is dialled again by itself)
  kEstatiumNetRoomOpened = 3  // the player opened a room: the page hosts from now on
};
std::uint8_t* estatium_web_net_take(void);
}
