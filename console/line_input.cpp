// SPDX-License-Identifier: MIT
#include "console/line_input.h"

#include <algorithm>

#include "console/number_format.h"
#include "platform/shared/cp437.h"

namespace estatium {

namespace {

std::string dropLeadingBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// A comma would split the answer and a leading quote would start a quoted answer; both
// are asked again, as line input always did for a comma.
bool needsRedo(const std::string& answer) {
  return answer.find(',') != std::string::npos || (!answer.empty() && answer[0] == '"');
}

}  // namespace

void LineInput::setAnswerEdge(int lastCol) { answerEdge_ = std::clamp(lastCol, 1, kScreenCols - 1); }

void LineInput::eraseTyped(std::string& typed) {
  typed.pop_back();
  screen_.eraseBack();
}

std::string LineInput::readLine() {
  tally_.asked();
  std::string typed;
  const int row = screen_.cursorRow();
  // What an earlier answer to the same question left is blanked before the new one.
  screen_.blankTo(answerEdge_);
  for (;;) {
    const Key k = nextKey_();
    if (k.isExtended() || k.empty()) continue;  // function and cursor keys do nothing here
    const char c = k.ch;
    if (c == '\r' || c == '\n') {
      screen_.newLine();
      return cp437ToUtf8(typed);
    }
    if (c == '\b' || c == 127) {
      if (!typed.empty()) eraseTyped(typed);
      continue;
    }
    if (c == 27) {  // Escape wipes what has been typed
      while (!typed.empty()) eraseTyped(typed);
      continue;
    }
    const auto uc = static_cast<unsigned char>(c);
    if (c == Key::kNotInCharacterSet) {  // a character the PC could not show
      beep_();
      continue;
    }
    if (uc < 0x20 || uc == 0x7F) continue;  // only printable characters are taken
    if (screen_.cursorRow() != row || screen_.cursorCol() > answerEdge_) {
      beep_();  // the answer's area is full
      continue;
    }
    typed.push_back(c);  // one byte of the PC's set a character
    screen_.echo(cp437ToUnicode(uc));
  }
}

std::string LineInput::inputLine(std::string_view prompt, bool questionMark) {
  for (;;) {
    screen_.printText(prompt, false);
    if (questionMark) screen_.printText("? ", false);
    const std::string answer = dropLeadingBlanks(readLine());
    if (!needsRedo(answer)) return answer;
    screen_.printText("?Redo from start", true);
  }
}

float LineInput::inputNumber(std::string_view prompt, bool questionMark) {
  for (;;) {
    screen_.printText(prompt, false);
    if (questionMark) screen_.printText("? ", false);
    const std::string answer = dropLeadingBlanks(readLine());
    if (!needsRedo(answer)) {
      if (const auto value = parseNumberAnswer(answer)) return *value;
    }
    screen_.printText("?Redo from start", true);
  }
}

}  // namespace estatium
