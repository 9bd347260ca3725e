// SPDX-License-Identifier: MIT
// The saved game: the file written byte for byte, read back to the same board in every
// form the reader accepts, and every damaged file refused with its line and reason.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/group_codes.h"
#include "core/saved_game.h"
#include "finance/bankruptcy.h"
#include "finance/deeds.h"
#include "tests/support/test_game.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::TestGame;

// Where the items of a player or a square stand in the file.
int occupantLine(int p, int sq) { return 47 + (sq - 1) * 5 + (p - 1); }
int playerLine(int p) { return 246 + p; }
int codeLine(int sq) { return 251 + sq; }

// The lines of a file, each without its CR LF; the file must end in CR LF and 1A.
std::vector<std::string> linesOf(const std::string& bytes) {
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\r\n\x1A");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each step moves start past the CR LF just found. What follows the last CR LF, the end mark, is
  // not returned: "AL\r\n\x1A" gives the single line "AL".
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  return lines;
}

// The inverse of linesOf with the default arguments. The last line gets its line end too, and the
// other arguments build files with LF or CR alone, without an end mark, or with more text behind
// the last line.
std::string fileOf(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n",
                   const std::string& end = "\x1A") {
  std::string out;
  for (const std::string& l : lines) out += l + lineEnd;
  return out + end;
}

// Replaces line n, counted from 1, and keeps every other line. A number beyond the file throws
// from at() instead of writing outside the vector.
std::string withLine(const std::string& bytes, int n, const std::string& text) {
  std::vector<std::string> lines = linesOf(bytes);
  lines.at(n - 1) = text;
  return fileOf(lines);
}

std::string blanks(int n) { return std::string(n, ' '); }

// A game of four humans and the computer in the middle of play: groups held whole, a
// hotel and houses, mortgages, a player in jail with a card, cash with a fraction and a
// debt, and money in the pot.
struct Played {
  TestGame t{{"AL", "BOB", "CY", "DI", "PC"}};
  Game& g = t.g;
  Played() {
    // Squares 1 and 3 are a whole group and get code 11; 12 is a utility and keeps 1. Likewise 6,
    // 8 and 9 get 12, while railroad 5 keeps 2.
    for (int sq : {1, 3, 12}) t.give(1, sq);
    for (int sq : {6, 8, 9, 5}) t.give(2, sq);
    for (int sq : {37, 39}) t.give(3, sq);
    t.give(5, 21);
    t.give(5, 15);
    g.square[15].squareCode = 25;  // the computer's railroad is mortgaged
    g.square[1].buildings = 5;
    g.square[3].buildings = 4;
    g.square[39].buildings = 1;  // five houses on the board, and a hotel
    // The stock agrees with the board: 32 - 4 - 1 = 27 houses and 12 - 1 = 11 hotels. The file
    // does not hold these two counts, which the reading tests rely on.
    g.housesLeft = 27;
    g.hotelsLeft = 11;
    // In float arithmetic this comes to about 1346.3, a value no float holds exactly, so it tests
    // both the digits written and the value read back.
    g.player[1].cash = 1500.f - 0.1f * 1537.f;  // the ten per cent income tax
    g.player[2].cash = -25.5f;
    g.player[4].cash = 0;
    Player& cy = g.player[3];
    cy.position = 10;
    cy.inJail = true;
    cy.jailThrows = 2;
    cy.jailFreeCards = 1;
    g.player[5].position = 21;
    // occupant[p][sq] is p on the square where player p stands and 0 elsewhere. It must agree with
    // position, or the reader refuses the file, so each move clears square 40 and sets the new
    // square.
    g.occupant[3][40] = 0;
    g.occupant[3][10] = 3;
    g.occupant[5][40] = 0;
    g.occupant[5][21] = 5;
    g.freeParkingPot = 82.5f;
  }
};

TEST(SavedGameWriting, NewGameOfOneHumanAndTheComputerLineByLine) {
  TestGame t({"AL", "PC"});
  const std::string bytes = encodeSavedGame(t.g);
  const std::vector<std::string> lines = linesOf(bytes);
  ASSERT_EQ(lines.size(), 292u);
  EXPECT_EQ(bytes.back(), '\x1A');

  EXPECT_EQ(lines[0], "AL   ");
  EXPECT_EQ(lines[1], "PC");
  // Slots without a player still take their lines, five blanks each, so that the line numbers do
  // not depend on the number of players.
  for (int n = 3; n <= 5; ++n) EXPECT_EQ(lines[n - 1], "     ") << "line " << n;
  EXPECT_EQ(lines[5], " 2 ");
  for (int n = 7; n <= 46; ++n) EXPECT_EQ(lines[n - 1], " 0 ") << "line " << n;
  EXPECT_EQ(lines[46], " 0 " + blanks(11) + " 0 ");  // second number at position 15
  // Both players start on square 40, and the first number of the line is the player's own number
  // there, not 1 for everybody. Player 3 is not in the game and has no token.
  EXPECT_EQ(lines[occupantLine(1, 40) - 1], " 1 " + blanks(11) + " 0 ");
  EXPECT_EQ(lines[occupantLine(2, 40) - 1], " 2 " + blanks(11) + " 0 ");
  EXPECT_EQ(lines[occupantLine(3, 40) - 1], " 0 " + blanks(11) + " 0 ");
  // Six numbers at positions 1, 15, 29, 43, 57 and 71.
  const std::string row =
      " 1500 " + blanks(8) + " 0 " + blanks(11) + " 40 " + blanks(10) + " 0 " + blanks(11) + " 0 " + blanks(11) + " 0 ";
  // The slots not in use carry the same starting row as the two players: cash 1500, no deeds,
  // square 40, then jail mark, jail throws and jail free cards at 0.
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(lines[playerLine(p) - 1], row) << "player " << p;
  EXPECT_EQ(lines[codeLine(1) - 1], " 0 ");
  EXPECT_EQ(lines[codeLine(2) - 1], " 6 ");
  EXPECT_EQ(lines[codeLine(40) - 1], " 19 ");
  EXPECT_EQ(lines[291], " 500 ");
}

TEST(SavedGameWriting, NumbersKeepTheirSignsAndFractions) {
  Played s;
  const std::vector<std::string> lines = linesOf(encodeSavedGame(s.g));
  // A number has a blank or a minus sign in front and a blank behind, then is filled up to 14
  // columns: " 1346.3 " takes 8 and 6 blanks follow.
  EXPECT_EQ(lines[playerLine(1) - 1].substr(0, 14), " 1346.3 " + blanks(6));
  // The minus sign takes the place of the leading blank, so "-25.5 " is 6 characters and needs 8
  // more. BOB's 4 deeds then begin at column 15 as in every row.
  EXPECT_EQ(lines[playerLine(2) - 1].substr(0, 20), "-25.5 " + blanks(8) + " 4 " + blanks(3));
  // After the cash come 2 deeds, square 10, the jail mark, 2 throws and 1 card.
  EXPECT_EQ(lines[playerLine(3) - 1], " 1500 " + blanks(8) + " 2 " + blanks(11) + " 10 " + blanks(10) + " 1 " +
                                          blanks(11) + " 2 " + blanks(11) + " 1 ");
  EXPECT_EQ(lines[6], " 5 ");                  // the hotel on square 1
  EXPECT_EQ(lines[codeLine(15) - 1], " 25 ");  // a mortgaged railroad
  EXPECT_EQ(lines[codeLine(37) - 1], " 13 ");  // a group held whole
  EXPECT_EQ(lines[occupantLine(3, 10) - 1], " 3 " + blanks(11) + " 0 ");
  EXPECT_EQ(lines[291], " 82.5 ");
}

TEST(SavedGameWriting, ADepartedPlayersSlotIsASingleBlankAndReadsBackEmpty) {
  // How a bankruptcy leaves the slots: the player behind moved down, his old slot cleared.
  TestGame t({"AL", "BOB", "PC"});
  Game& g = t.g;
  g.player[2].playerName = "PC";
  g.player[3] = Player{};
  g.player[3].playerName = " ";
  g.player[3].cash = 0;
  // Position 0 is accepted here because slot 3 lies beyond the player count; for a player in the
  // game the reader demands 1 to 40. The token on square 40 has to go as well.
  g.player[3].position = 0;
  g.occupant[3][40] = 0;
  g.playerCount = 2;
  const std::string bytes = encodeSavedGame(g);
  EXPECT_EQ(linesOf(bytes)[2], " ");

  TestGame resumed;
  decodeSavedGame(resumed.g, bytes);
  EXPECT_EQ(resumed.g.playerCount, 2);
  EXPECT_EQ(resumed.g.player[2].playerName, "PC");
  // The single blank comes back as an empty name, not as " ", since the slot is beyond the player
  // count.
  EXPECT_EQ(resumed.g.player[3].playerName, "");
  EXPECT_EQ(resumed.g.player[4].playerName, "");  // never used: five blanks read back empty
  EXPECT_EQ(resumed.g.player[3].position, 0);
}

// Unlike a slot cleared with Player{}, this one keeps square 10 and its jail fields, yet has no
// token on any square. The reader must accept that for a player no longer in the game.
TEST(SavedGameWriting, TheLastSlotLeftByABankruptKeepsItsPositionAndJailState) {
  TestGame t({"AL", "BOB", "CY"});
  Game& g = t.g;
  Player& cy = g.player[3];
  cy.playerName = " ";
  cy.cash = 0;
  cy.position = 10;
  cy.inJail = true;
  cy.jailThrows = 3;
  g.occupant[3][40] = 0;
  g.playerCount = 2;
  TestGame resumed;
  decodeSavedGame(resumed.g, encodeSavedGame(g));
  EXPECT_EQ(resumed.g.player[3].position, 10);
  EXPECT_EQ(resumed.g.player[3].jailThrows, 3);
}

TEST(SavedGameWriting, WriteReplacesTheFileAndAFailedWriteKeepsTheOldOne) {
  Played s;
  writeSavedGame(s.g);
  const std::string first = s.t.backend.fileContents.at(kSavedGameName);
  EXPECT_EQ(first, encodeSavedGame(s.g));

  s.g.player[1].cash = 99;
  writeSavedGame(s.g);
  const std::string second = s.t.backend.fileContents.at(kSavedGameName);
  EXPECT_NE(second, first);
  EXPECT_EQ(second, encodeSavedGame(s.g));

  // From here the backend fails each write with this reason. writeSavedGame passes the failure on
  // as FileError, and the stored file must still be the second one, not a part of the third.
  s.t.backend.failWritesWith = "No space left on device";
  s.g.player[1].cash = 7;
  EXPECT_THROW(writeSavedGame(s.g), FileError);
  EXPECT_EQ(s.t.backend.fileContents.at(kSavedGameName), second);
}

TEST(SavedGameReading, RoundTripRestoresEverySavedFieldExactly) {
  Played s;
  const std::string bytes = encodeSavedGame(s.g);
  TestGame resumed;
  // 17 is neither the full stock of 32 nor the 27 of the saved game, so the check below tells
  // "left alone" from both "reset" and "read".
  resumed.g.housesLeft = 17;
  resumed.g.currentPlayer = 1;
  decodeSavedGame(resumed.g, bytes);
  const GameState& r = resumed.g;

  // Writing the board again covers every saved field at once, but equal text does not prove equal
  // floats, so the values are compared as well.
  EXPECT_EQ(encodeSavedGame(r), bytes);
  testing::expectReadBackExactly(r, s.g);  // cash exactly, fractions included
  EXPECT_EQ(r.playerCount, 5);
  EXPECT_EQ(r.freeParkingPot, 82.5f);
  EXPECT_EQ(r.housesLeft, 17);  // not saved: left as it was
  EXPECT_EQ(r.currentPlayer, 1);
}

TEST(SavedGameReading, APlayerNamedWithFiveBlanksKeepsHisName) {
  TestGame t({"", "PC"});
  TestGame resumed;
  decodeSavedGame(resumed.g, encodeSavedGame(t.g));
  EXPECT_EQ(resumed.g.player[1].playerName, "     ");
  EXPECT_EQ(resumed.g.player[3].playerName, "");  // beyond the players: as read
}

TEST(SavedGameReading, NamesGoInThePcsCharacterSetAndComeBackAsTheyWere) {
  TestGame t({"Zoë  ", "Ñandú", "PC"});
  const std::string bytes = encodeSavedGame(t.g);
  const std::vector<std::string> lines = linesOf(bytes);
  // The name is five characters but six bytes in UTF-8. In code page 437 the ë is the single byte
  // 89, so the line is five bytes long.
  EXPECT_EQ(lines[0], "Zo\x89  ");
  // The literal is split because a hex escape takes in every hex digit after it: written in one
  // piece, the "a" of "and" would become part of the escape.
  EXPECT_EQ(lines[1],
            "\xA5"
            "and\xA3");  // five characters, five bytes
  TestGame resumed;
  decodeSavedGame(resumed.g, bytes);
  EXPECT_EQ(resumed.g.player[1].playerName, "Zoë  ");
  EXPECT_EQ(resumed.g.player[2].playerName, "Ñandú");
  EXPECT_EQ(resumed.g.player[3].playerName, "PC");
}

TEST(SavedGameReading, ResumingGivesTheFreshBankAndPlayerOneToMove) {
  Played s;
  s.g.currentPlayer = 3;
  // Set away from the board's own 25, so that the last check shows whether the value was built
  // afresh.
  s.g.square[5].rentBase = 50;  // a railroad's last rent is not kept
  TestGame resumed;
  resumed.g.colorAnswer = "Y";
  resumed.backend.fileContents[kSavedGameName] = encodeSavedGame(s.g);
  // No value means that the game goes on; a ProgramEnd here would mean that the file was refused.
  ASSERT_EQ(buildGame(resumed.g, true), std::nullopt);
  EXPECT_EQ(resumed.g.square[1].buildings, 5);
  EXPECT_EQ(resumed.g.square[3].buildings, 4);
  EXPECT_EQ(resumed.g.square[39].buildings, 1);
  // The stock starts full at 32 and 12, although the resumed board already carries five houses and
  // a hotel, because the file has no line for it.
  EXPECT_EQ(resumed.g.housesLeft, 32);
  EXPECT_EQ(resumed.g.hotelsLeft, 12);
  EXPECT_EQ(resumed.g.currentPlayer, 1);
  EXPECT_EQ(resumed.g.currentSquare, 40);
  EXPECT_EQ(resumed.g.player[1].playerName, "AL   ");
  EXPECT_EQ(resumed.g.square[5].rentBase, 25);  // the board tables come fresh
}

// Every form the reader accepts gives the same board.
struct AcceptedForm {
  // make gets the lines of the regular file and returns the bytes of the same board in another
  // form.
  const char* name;
  std::function<std::string(const std::vector<std::string>&)> make;
};

TEST(SavedGameReading, EveryFormTheReaderAcceptsGivesTheSameBoard) {
  Played s;
  const std::string bytes = encodeSavedGame(s.g);
  const std::vector<std::string> lines = linesOf(bytes);
  // Works on a copy of the lines, so the edits of one form do not show up in the next.
  auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> l = lines;
    edit(l);
    return fileOf(l);
  };
  const std::vector<AcceptedForm> forms = {
      {"LF line ends", [&](auto& l) { return fileOf(l, "\n"); }},
      {"CR line ends", [&](auto& l) { return fileOf(l, "\r"); }},
      {"no end mark", [&](auto& l) { return fileOf(l, "\r\n", ""); }},
      {"last line without its line end", [&](auto& l) { return fileOf(l).substr(0, bytes.size() - 3); }},
      {"anything after the end mark", [&](auto&) { return bytes + "GARBAGE\r\n\x01\x02"; }},
      {"more lines after the last", [&](auto& l) { return fileOf(l, "\r\n", "\r\n 1 \r\nX\r\n"); }},
      {"pairs and sixes joined by commas",
       [&](auto&) {
         return edited([](auto& l) {
           for (int n = 47; n <= 251; ++n) {
             std::string joined;
             // A run of blanks becomes one comma, and leading blanks are dropped because nothing
             // is joined yet. " 1 " with 11 blanks and " 0 " gives "1,0,", and the pop_back below
             // takes off the last comma.
             for (char c : l[n - 1]) {
               if (c != ' ')
                 joined += c;
               else if (!joined.empty() && joined.back() != ',')
                 joined += ',';
             }
             if (!joined.empty() && joined.back() == ',') joined.pop_back();
             l[n - 1] = joined;
           }
         });
       }},
      {"every zero line empty",
       [&](auto&) {
         return edited([](auto& l) {
           // Only lines that are exactly " 0 " match, such as the buildings of an empty square or
           // the code of an unowned street; pairs are longer and stay. An empty line must
           // therefore read as the number 0.
           for (auto& line : l)
             if (line == " 0 ") line = "";
         });
       }},
      {"one number a line",
       [&](auto&) {
         std::vector<std::string> l;
         // Splits the 200 pairs and 5 rows into 430 lines of one number, so the reader has to go
         // on to the next line when a pair or row is not complete.
         for (int n = 1; n <= 292; ++n) {
           if (n < 47 || n > 251) {
             l.push_back(lines[n - 1]);
             continue;
           }
           std::string number;
           // The blank added behind the line ends its last number, which would otherwise stay in
           // number and be lost.
           for (char c : lines[n - 1] + " ") {
             if (c != ' ') {
               number += c;
               continue;
             }
             if (!number.empty()) l.push_back(number);
             number.clear();
           }
         }
         return fileOf(l);
       }},
      {"blanks before names and numbers, signs and exponents",
       [&](auto&) {
         return edited([](auto& l) {
           // Blanks before a name are skipped, while those behind it belong to it: the name must
           // still be written as "AL   ".
           l[0] = "    AL   ";
           // The same 82.5 with a plus sign and an exponent.
           l[291] = "   +8.25E1   ";
           // DI's row with single blanks between the items, 0.0 for 0 and "40." for 40.
           l[playerLine(4) - 1] = "0.0 0 40. 0 0 0";
         });
       }},
  };
  for (const AcceptedForm& form : forms) {
    TestGame resumed;
    decodeSavedGame(resumed.g, form.make(lines));
    // The board is compared through its regular file, so one comparison covers all that is saved,
    // whatever the form it was read from.
    EXPECT_EQ(encodeSavedGame(resumed.g), bytes) << form.name;
  }
}

// --- Damaged files ------------------------------------------------------------------

// AL holds MEDITERANEAN AVENUE and READING RAILROAD, the computer BOARDWALK mortgaged.
std::string smallGame() {
  TestGame t({"AL", "PC"});
  t.give(1, 1);
  t.give(1, 5);
  t.give(2, 39);
  // 20 + 2: mortgaged by player 2. The damaged table relies on this board, for instance on AL's
  // deed count of 2, which its replaced player rows repeat.
  t.g.square[39].squareCode = 22;
  return encodeSavedGame(t.g);
}

// damage turns the good file into the bad one; report is the expected message without the file
// name in front.
struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> damage;
  const char* report;
};

// The returned function outlives this call, so it holds copies of n and text; references would
// dangle by the time the table is run.
std::function<std::string(const std::string&)> line(int n, std::string text) {
  return [n, text](const std::string& b) { return withLine(b, n, text); };
}
// Cuts the file after line n but closes it with a regular line end and end mark, so the missing
// lines are the only damage.
std::function<std::string(const std::string&)> firstLines(int n) {
  return [n](const std::string& b) {
    std::vector<std::string> l = linesOf(b);
    l.resize(static_cast<std::size_t>(n));
    return fileOf(l);
  };
}

TEST(SavedGameReading, EveryDamagedFileIsRefusedWithItsLineAndReason) {
  const std::string pair = blanks(11);
  // On a line such as 52, which is 47 + (2 - 1) * 5 + 0, the first number is player 1's token on
  // square 2 and the second is his deed number 2, not a deed of square 2. Numbers fail in two
  // ways: 1E39 does not fit a float and counts as no number, while 3.4E38 fits and fails only the
  // range.
  const std::vector<Damage> damages = {
      {"long name", line(1, "ALBERT"), "line 1: name of player 1 must be printable, at most 5 characters"},
      {"control characters in a name", line(2, "\x1B[2J"),
       "line 2: name of player 2 must be printable, at most 5 characters"},
      {"no players", line(6, " 0 "), "line 6: player count must be a whole number from 1 to 5"},
      {"six players", line(6, " 6 "), "line 6: player count must be a whole number from 1 to 5"},
      {"half a player", line(6, " 2.5 "), "line 6: player count must be a whole number from 1 to 5"},
      {"player count in words", line(6, "TWO"), "line 6: player count is not a number"},
      {"six buildings", line(7, " 6 "), "line 7: buildings on square 1 must be a whole number from 0 to 5"},
      {"a house on a railroad", line(11, " 1 "), "line 11: buildings on square 5 must be 0: it is not a street"},
      {"another player's token mark", line(47, " 2 " + pair + " 1 "),
       "line 47: occupant of player 1 on square 1 must be 0 or 1"},
      {"a token mark off the position", line(47, " 1 " + pair + " 1 "),
       "line 47: occupant of player 1 on square 1 must be 0: player 1 stands on square 40"},
      {"a deed that is no property", line(47, " 0 " + pair + " 2 "),
       "line 47: deed 1 of player 1 must be 0 or the square of a property"},
      {"a deed beyond the board", line(47, " 0 " + pair + " 41 "),
       "line 47: deed 1 of player 1 must be 0 or the square of a property"},
      {"a deed owned by nobody", line(47, " 0 " + pair + " 3 "),
       "line 47: deed 1 of player 1 names square 3, whose square code is not player 1's"},
      {"a deed listed twice", line(52, " 0 " + pair + " 1 "), "line 52: deed 2 of player 1 repeats square 1"},
      {"a deed missing from the list", line(52, " 0 " + pair + " 0 "),
       "line 52: deed 2 of player 1 must be a property: player 1 holds 2 deeds"},
      {"a deed beyond the deed count", line(57, " 0 " + pair + " 3 "),
       "line 57: deed 3 of player 1 must be 0: player 1 holds 2 deeds"},
      {"a deed of a player not in the game", line(49, " 0 " + pair + " 3 "),
       "line 49: deed 1 of player 3 must be 0: the player is not in the game"},
      {"cash too large", line(247, "1E39 2 40 0 0 0"), "line 247: cash of player 1 is not a number"},
      {"cash of ten million", line(247, "10000000 2 40 0 0 0"),
       "line 247: cash of player 1 must be from -9999999 to 9999999"},
      {"cash of 3.4E38", line(247, "3.4E38 2 40 0 0 0"), "line 247: cash of player 1 must be from -9999999 to 9999999"},
      {"a debt of ten million", line(248, "-10000000 1 40 0 0 0"),
       "line 248: cash of player 2 must be from -9999999 to 9999999"},
      {"cash with letters", line(247, "12AB 2 40 0 0 0"), "line 247: cash of player 1 is not a number"},
      {"29 deeds", line(247, "1500 29 40 0 0 0"),
       "line 247: deed count of player 1 must be a whole number from 0 to 28"},
      {"position 0 in the game", line(247, "1500 2 0 0 0 0"),
       "line 247: position of player 1 must be a square from 1 to 40"},
      {"position 41", line(249, "1500 0 41 0 0 0"),
       "line 249: position of player 3 must be a whole number from 0 to 40"},
      {"jail mark 2", line(247, "1500 2 40 2 0 0"), "line 247: jail mark of player 1 must be 0 or 1"},
      {"four throws in jail", line(247, "1500 2 40 1 4 0"),
       "line 247: jail throws of player 1 must be a whole number from 0 to 3"},
      {"half a card", line(247, "1500 2 40 0 0 .5"),
       "line 247: jail free cards of player 1 must be a whole number from 0 to 9999999"},
      {"ten million cards", line(247, "1500 2 40 0 0 10000000"),
       "line 247: jail free cards of player 1 must be a whole number from 0 to 9999999"},
      {"a changed fixed code", line(codeLine(2), " 7 "), "line 253: square code of square 2 must be 6"},
      {"code 9 on a street", line(codeLine(3), " 9 "),
       "line 254: square code of square 3 must be 0, 1 to 5, 11 to 15 or 21 to 25"},
      {"a group mark on a railroad", line(codeLine(5), " 11 "),
       "line 256: square code of square 5 must be 0, 1 to 5 or 21 to 25"},
      {"an owner not in the game", line(codeLine(3), " 3 "),
       "line 254: square code of square 3 names player 3, who is not in the game"},
      {"an owner without the deed", line(codeLine(3), " 1 "),
       "line 254: square code of square 3 names player 1, whose deeds do not hold it"},
      {"the pot in words", line(292, "LOTS"), "line 292: free parking pot is not a number"},
      {"the pot written as infinity", line(292, " INF "), "line 292: free parking pot is not a number"},
      {"a pot of 3.4E38", line(292, " 3.4E38 "), "line 292: free parking pot must be from 0 to 9999999"},
      {"a pot just above the range", line(292, " 10000000 "), "line 292: free parking pot must be from 0 to 9999999"},
      {"a pot just below the range of money", line(292, "-1000000 "),
       "line 292: free parking pot must be from 0 to 9999999"},
      {"a NUL for a number", line(6, std::string(1, '\0')), "line 6: player count is not a number"},
      {"an overlong line", line(100, std::string(300, ' ') + "0"), "line 100: the line is longer than 255 characters"},
      {"cut after line 150", firstLines(150),
       "line 151: occupant of player 5 on square 21 is missing: the file ends before it"},
      {"cut inside the player rows", firstLines(248), "line 249: cash of player 3 is missing: the file ends before it"},
      {"an end mark at the start of line 100",
       [](const std::string& b) {
         const std::size_t at = firstLines(99)(b).size() - 1;  // behind line 99's CR LF
         return b.substr(0, at) + "\x1A" + b.substr(at);
       },
       "line 100: occupant of player 4 on square 11 is missing: the file ends before it"},
      {"an empty file", [](const std::string&) { return std::string(); },
       "line 1: name of player 1 is missing: the file ends before it"},
  };

  const std::string good = smallGame();
  for (const Damage& d : damages) {
    TestGame t({"AL", "PC"});
    t.backend.fileContents[kSavedGameName] = d.damage(good);
    // The game in memory is encoded before and after the read. A refused file must leave it as it
    // was, even when the fault is on the last line and all before it was good.
    const std::string before = encodeSavedGame(t.g);
    EXPECT_EQ(readSavedGame(t.g), (ProgramEnd{1, std::string("ESTAT.DAT ") + d.report, true})) << d.name;
    EXPECT_EQ(encodeSavedGame(t.g), before) << d.name << ": the game was touched";
  }
}

TEST(SavedGameReading, AMissingFileEndsTheProgramWithoutAGame) {
  TestGame t;
  EXPECT_EQ(readSavedGame(t.g), (ProgramEnd{1, "ESTAT.DAT was not found: there is no saved game to continue", true}));
}

// A store whose file exists but cannot be read.
struct UnreadableStore : FileStore {
  std::optional<std::string> read(const std::string& name) override {
    // The reason ends in an escape sequence, so the test can see that the control character is
    // replaced before the text is shown.
    throw FileError("cannot read " + name + ": Permission denied\x1B[0m");
  }
  void replace(const std::string&, const std::string&) override {}
  CopyOutcome copyAside(const std::string&, const std::string&,
                        const std::function<bool(const std::string&)>&) override {
    return {};
  }
  bool claim() override { return true; }
};
// Hands out the store above in place of the headless one, so each read through this backend
// throws.
struct UnreadableBackend : HeadlessBackend {
  UnreadableStore store;
  ::estatium::FileStore& files() override { return store; }  // the base's own store is private
};

TEST(SavedGameReading, AnUnreadableFileEndsTheProgramWithThePrintableReason) {
  UnreadableBackend backend;
  Console con(backend);
  Game g(con);
  // A file that cannot be read is reported apart from a missing one and from a damaged one: the
  // message gives the store's reason, with the escape byte shown as '?'.
  EXPECT_EQ(readSavedGame(g),
            (ProgramEnd{1, "the saved game could not be read: cannot read ESTAT.DAT: Permission denied?[0m", true}));
}

// A path shown at the end names the place as it is, in any language, but nothing in it
// reaches the terminal as a command.
TEST(PrintablePath, KeepsEveryCharacterButControlsAndBytesThatAreNoUtf8) {
  struct Case {
    const char* what;
    std::string path, shown;
  };
  const Case cases[] = {
      {"plain ASCII", "/home/al/games/ESTAT.DAT", "/home/al/games/ESTAT.DAT"},
      {"letters beyond ASCII", "/home/jos\xC3\xA9/\xE6\xB8\xB8/ESTAT.DAT", "/home/jos\xC3\xA9/\xE6\xB8\xB8/ESTAT.DAT"},
      {"an escape sequence and a newline", "/tmp/\x1b[2J\nx/ESTAT.DAT", "/tmp/?[2J?x/ESTAT.DAT"},
      {"DEL and a C1 control (CSI as UTF-8)", "/a\x7F\xC2\x9B/ESTAT.DAT",
       "/a?"
       "?/ESTAT.DAT"},
      {"a byte that begins nothing, and a lead byte cut short", "/a\x9B\xFF/\xE6\xB8/b",
       "/a?"
       "?/?/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(printablePath(c.path), c.shown) << c.what;
}

// The ends of the range of money are written without an exponent and load exactly.
TEST(SavedGameReading, TheEndsOfTheRangeOfMoneyLoadExactly) {
  TestGame saved({"AL", "PC"});
  // Whole numbers up to 2^24 = 16777216 are exact in a float, so the comparisons below may ask for
  // equality.
  saved.g.player[1].cash = 9999999;
  saved.g.player[2].cash = -999999;
  saved.g.freeParkingPot = 9999999;
  const std::string file = encodeSavedGame(saved.g);
  const std::vector<std::string> lines = linesOf(file);
  // The first 14 columns are the cash: a blank, seven digits and blanks up to the next number.
  EXPECT_EQ(lines[246].substr(0, 14), " 9999999      ");
  EXPECT_EQ(lines[247].substr(0, 14), "-999999       ");
  EXPECT_EQ(lines[291], " 9999999 ");
  TestGame t;
  t.backend.fileContents[kSavedGameName] = file;
  ASSERT_EQ(readSavedGame(t.g), std::nullopt);
  EXPECT_EQ(t.g.player[1].cash, 9999999);
  EXPECT_EQ(t.g.player[2].cash, -999999);
  EXPECT_EQ(t.g.freeParkingPot, 9999999);
}

// Shows that the file under the damaged table is accepted as it stands, so each refusal there
// comes from the damage and not from the board.
TEST(SavedGameReading, TheGoodFileOfTheDamagedTableLoads) {
  TestGame t;
  t.backend.fileContents[kSavedGameName] = smallGame();
  ASSERT_EQ(readSavedGame(t.g), std::nullopt);
  EXPECT_EQ(t.g.player[1].deedCount, 2);
  EXPECT_EQ(t.g.square[39].squareCode, 22);
}

// --- Boards that no play leaves behind -----------------------------------------------

// Three players in the middle of play, with the odd states that play does leave: AL holds
// the blue group whole (a hotel and two houses), the electric company and PACIFIC AVENUE;
// BOB the cyan group, marked before VERMONT AVENUE was mortgaged, ST. JAMES PLACE with
// the houses that stayed when the rest of its group was traded away, and NORTH CAROLINA
// AVENUE; BOB sits in jail. The computer holds the magenta group, completed while STATES
// AVENUE was mortgaged and so not marked, and BOARDWALK, mortgaged with the house it came
// with from a bankrupt; KENTUCKY AVENUE went back to the bank with its hotel. The
// computer is in debt; slots 4 and 5 were never used.
struct Built {
  TestGame t{{"AL", "BOB", "PC"}};
  Game& g = t.g;
  Built() {
    for (int sq : {1, 3, 12, 31}) t.give(1, sq);
    for (int sq : {6, 8, 9, 16, 32}) t.give(2, sq);
    // Mortgaged after the group was complete, so the codes are 12, 22 and 12: the two other
    // streets keep their marks.
    g.square[8].squareCode = 22;
    t.give(3, 13);
    // This must come before 11 and 14 are given. The group is then completed with a mortgage in it
    // and stays at 3, 23 and 3; in the other order 11 and 14 would be marked 13.
    g.square[13].squareCode = 23;
    for (int sq : {11, 14, 39}) t.give(3, sq);
    g.square[39].squareCode = 23;
    g.square[1].buildings = 5;
    g.square[3].buildings = 2;
    g.square[16].buildings = 2;
    // Nobody owns square 21, so its code is still 0: the reader has to accept buildings on an
    // unowned street.
    g.square[21].buildings = 5;
    g.square[39].buildings = 1;
    // BOB must stand on square 10 to carry the jail mark set next; the reader refuses that mark on
    // any other square.
    t.place(2, 10);
    g.player[2].inJail = true;
    g.player[2].jailThrows = 2;
    t.place(3, 21);
    g.player[3].cash = -40;
  }
};

// Item k (from 0) of line n replaced by the text given; the items are joined by blanks.
std::function<std::string(const std::string&)> item(int n, std::size_t k, std::string text) {
  // Splits the line at its blanks, puts text in place of item k and writes the items back with one
  // blank between them. Item 3 of AL's row set to "1" gives "1500 4 40 1 0 0 ", whose narrower
  // spacing the reader accepts.
  return [n, k, text](const std::string& b) {
    std::vector<std::string> items;
    std::string word;
    // The blank added at the end closes the last item, since an item is stored only when a blank
    // follows it.
    for (const char c : linesOf(b).at(n - 1) + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        items.push_back(word);
        word.clear();
      }
    }
    items.at(k) = text;
    std::string joined;
    for (const std::string& i : items) joined += i + " ";
    return withLine(b, n, joined);
  };
}

TEST(SavedGameReading, ABoardThatNoPlayLeavesIsRefusedWithItsLineAndReason) {
  const std::vector<Damage> damages = {
      {"a jail mark away from the jail", item(playerLine(1), 3, "1"),
       "line 247: jail mark of player 1 must be 0: player 1 stands on square 40"},
      {"the computer marked in jail on KENTUCKY AVENUE", item(playerLine(3), 3, "1"),
       "line 249: jail mark of player 3 must be 0: player 3 stands on square 21"},
      {"a player without his token", item(occupantLine(1, 40), 0, "0"),
       "line 242: occupant of player 1 on square 40 must be 1: player 1 stands on square 40"},
      {"a token missing from the jail", item(occupantLine(2, 10), 0, "0"),
       "line 93: occupant of player 2 on square 10 must be 2: player 2 stands on square 10"},
      {"a name in a slot never used", line(4, "DI   "),
       "line 4: name of player 4 must be blank: the player is not in the game"},
      {"the computer's name beyond the players", line(5, "PC"),
       "line 5: name of player 5 must be blank: the player is not in the game"},
      {"a negative pot", line(292, "-1 "), "line 292: free parking pot must be from 0 to 9999999"},
      {"a pot of minus half a dollar", line(292, "-.5 "), "line 292: free parking pot must be from 0 to 9999999"},
      {"a group mark beside unowned streets", line(codeLine(16), " 12 "),
       "line 267: square code of square 16 must be 2: player 2 does not hold square 18 of its group"},
      {"a group mark beside another player's street", line(codeLine(31), " 11 "),
       "line 282: square code of square 31 must be 1: player 1 does not hold square 32 of its group"},
      {"a whole group held without its marks", line(codeLine(1), " 1 "),
       "line 252: square code of square 1 must be 11: player 1 holds its whole group, none of it mortgaged"},
      {"the mark lost beside a street that kept it", line(codeLine(6), " 2 "),
       "line 257: square code of square 6 must be 12: square 9 of its group is marked"},
      {"one mark in a group that never gained them", line(codeLine(11), " 13 "),
       "line 265: square code of square 14 must be 13: square 11 of its group is marked"},
  };

  Built b;
  const std::string good = encodeSavedGame(b.g);
  {
    TestGame t;
    // decodeSavedGame throws on a refused file, which would fail the test here, before the damages
    // are tried.
    decodeSavedGame(t.g, good);  // the board itself is one the game writes
  }
  for (const Damage& d : damages) {
    TestGame t({"AL", "PC"});
    t.backend.fileContents[kSavedGameName] = d.damage(good);
    const std::string before = encodeSavedGame(t.g);
    EXPECT_EQ(readSavedGame(t.g), (ProgramEnd{1, std::string("ESTAT.DAT ") + d.report, true})) << d.name;
    EXPECT_EQ(encodeSavedGame(t.g), before) << d.name << ": the game was touched";
  }
}

// Boards that play reaches, each made as play makes it (the trade, the bankruptcy and the
// group marking by the game's own routines): every one is written and read back as it was.
struct Reached {
  // play changes a fresh game of three players into the board to be saved; name says which odd
  // state it leaves.
  const char* name;
  std::function<void(TestGame&)> play;
};

TEST(SavedGameReading, TheOddBoardsThatPlayLeavesLoad) {
  const std::vector<Reached> boards = {
      {"houses stay on a group traded apart",
       [](TestGame& t) {
         t.give(1, 1);
         t.give(1, 3);
         t.g.square[1].buildings = 3;
         passDeed(t.g, 1, 2, 3);
         // The trade changes what both players hold, so the marks of both are worked out again.
         // The three houses on square 1 stay although its group is now split.
         updateGroupCodes(t.g, 1);
         updateGroupCodes(t.g, 2);
       }},
      {"a bankrupt's hotel stays on the street the bank takes back",
       [](TestGame& t) {
         t.give(3, 1);
         t.give(3, 3);
         t.g.square[1].buildings = 5;
         t.g.player[3].cash = -100;
         declareBankrupt(t.g, 3, 4);
       }},
      {"a bankrupt's houses stay on the streets his creditor receives mortgaged",
       [](TestGame& t) {
         t.give(2, 5);
         t.give(3, 1);
         t.give(3, 3);
         t.g.square[1].buildings = 2;
         t.g.square[3].buildings = 4;
         t.g.player[3].cash = -100;
         declareBankrupt(t.g, 3, 5);
       }},
      {"a group completed while part of it is mortgaged stays unmarked",
       [](TestGame& t) {
         t.give(1, 37);
         // Mortgaged before square 39 is given, so the group is completed with a mortgage in it
         // and gets no mark.
         t.g.square[37].squareCode = 21;
         t.give(1, 39);
       }},
      {"a mortgage in a marked group leaves the other marks",
       [](TestGame& t) {
         for (int sq : {6, 8, 9}) t.give(2, sq);
         t.g.square[9].buildings = 1;
         // Mortgaged only after all three streets were given, so 6 and 9 keep code 12 beside the
         // 22. The order is what sets this board apart from the one before.
         t.g.square[8].squareCode = 22;
       }},
      {"a player who left jail on doubles keeps his throw count",
       [](TestGame& t) {
         t.place(1, 10);
         t.g.player[1].jailThrows = 2;
         // The token leaves square 10 but the throw count stays at 2, so the reader may not demand
         // that the count be 0 outside jail.
         t.place(1, 14);
       }},
      {"a player who paid his way out still stands on the jail square",
       [](TestGame& t) {
         t.place(2, 10);
         // No jail mark is set here: standing on square 10 must not by itself count as being in
         // jail, even with a throw count left over.
         t.g.player[2].jailThrows = 1;
       }},
  };
  for (const Reached& r : boards) {
    TestGame t({"AL", "BOB", "PC"});
    t.g.soundOn = false;
    r.play(t);
    const std::string bytes = encodeSavedGame(t.g);
    TestGame resumed;
    try {
      decodeSavedGame(resumed.g, bytes);
    } catch (const SavedGameError& e) {
      ADD_FAILURE() << r.name << ": " << savedGameReport(e);
      continue;
    }
    // Failures inside expectReadBackExactly would otherwise not say which board they belong to.
    SCOPED_TRACE(r.name);
    testing::expectReadBackExactly(resumed.g, t.g);
  }
}

}  // namespace
}  // namespace estatium
