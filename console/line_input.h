// SPDX-License-Identifier: MIT
// Typed answers: the prompt, the answer echoed as it is typed up to the answer edge, the
// keys that edit it, and the answers that are asked again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen_writer.h"
#include "console/tally.h"
#include "platform/shared/backend.h"

namespace estatium {

class LineInput {
 public:
  // nextKey: the next key typed, with the screen shown before waiting for it; beep: the
  // warning tone.
  LineInput(ScreenWriter& screen, Tally& tally, std::function<Key()> nextKey, std::function<void()> beep)
      : screen_(screen), tally_(tally), nextKey_(std::move(nextKey)), beep_(std::move(beep)) {}

  // Prints the prompt (and "? " when asked), blanks what an earlier answer left behind it
  // up to the answer edge, echoes typing until Enter and returns the answer, in UTF-8,
  // without its leading blanks. An answer holding a comma prints "?Redo from start" on
  // the next row and is asked again.
  std::string inputLine(std::string_view prompt, bool questionMark);
  // The same, but the answer must be a number; anything else is asked again too.
  float inputNumber(std::string_view prompt, bool questionMark);
  // The last column a typed answer may reach on its row.
  void setAnswerEdge(int lastCol);

 private:
  std::string readLine();
  void eraseTyped(std::string& typed);

  ScreenWriter& screen_;
  Tally& tally_;
  std::function<Key()> nextKey_;
  std::function<void()> beep_;
  int answerEdge_ = kScreenCols - 1;
};

}  // namespace estatium
