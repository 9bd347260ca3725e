// SPDX-License-Identifier: MIT
#include "platform/online/guest_view.h"

namespace estatium::online {

GuestView::Result GuestView::take(Bytes bytes) {
  Decoded<ScreenMessage> d = decodeScreen(bytes);
  if (!d) {
    ++refused_;
    inStep_ = false;
    return {Outcome::NeedSync, {}, d.refusal};
  }
  if (auto* full = std::get_if<FullFrameMessage>(&*d.message)) {
    // A full frame older than the one shown is a late answer to a sync: the newer stays.
    if (everDrawn_ && inStep_ && full->seq <= seq_) return {Outcome::Ignored, {}, {}};
    frame_ = full->frame;
    seq_ = full->seq;
    inStep_ = true;
    everDrawn_ = true;
    return {Outcome::Drawn, {}, {}};
  }
  if (auto* diff = std::get_if<DiffMessage>(&*d.message)) {
    if (inStep_ && diff->seq <= seq_) return {Outcome::Ignored, {}, {}};
    if (!inStep_ || diff->seq != seq_ + 1) {
      if (inStep_) ++gaps_;
      inStep_ = false;
      return {Outcome::NeedSync, {}, {}};
    }
    applyDiff(frame_, *diff);
    seq_ = diff->seq;
    return {Outcome::Drawn, {}, {}};
  }
  const ToneMessage& tone = std::get<ToneMessage>(*d.message);
  if (!inStep_) return {Outcome::Ignored, {}, {}};
  return {Outcome::Tone, tone, {}};
}

}  // namespace estatium::online
