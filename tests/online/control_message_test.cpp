// SPDX-License-Identifier: MIT
#include "platform/online/control_message.h"

#include <gtest/gtest.h>

namespace estatium::online {
namespace {

// Holds the JSON control messages to their rules: a value encoded and decoded compares equal, a
// bad text yields neither a control nor a warned seat, and names come out cut to what may be
// shown.
TEST(ControlMessage, RoundTripsWithNamesThatNeedEscaping) {
  ControlMessage c;
  c.state = ControlMessage::State::Play;
  c.turnSeat = 1;
  c.seats = {{1, "A\"B\\", true}, {2, "\xc3\xa9t\xc3\xa9", false}};
  ControlRead r = decodeControl(encodeControl(c));
  ASSERT_TRUE(r.control) << r.refusal;
  EXPECT_EQ(*r.control, c);
  EXPECT_EQ(decodeControl(encodeWarn(3)).warnSeat, 3);
}

TEST(ControlMessage, RefusesWhatIsNoControlMessage) {
  for (const char* json :
       {"", "[]", "{", "{\"v\":2,\"state\":\"play\"}", "{\"state\":\"play\"}", "{\"v\":1,\"state\":\"dance\"}",
        "{\"v\":1,\"state\":3}", "{\"v\":1,\"warn\":9}", "{\"v\":1,\"state\":\"play\",\"turnSeat\":-1}",
        "{\"v\":1,\"state\":\"play\",\"seats\":[{\"seat\":7}]}",
        "{\"v\":1,\"state\":\"play\",\"seats\":[1,2,3,4,5]}"}) {
    ControlRead r = decodeControl(json);
    EXPECT_FALSE(r.control) << json;
    // A warning for seat 9 is refused too, so warnSeat stays 0 and no caller takes it for a seat.
    EXPECT_EQ(r.warnSeat, 0) << json;
  }
  EXPECT_FALSE(decodeControl(std::string(5000, ' ')).control);
}

TEST(ControlMessage, NamesFromTheNetworkLoseWhatATerminalWouldObey) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Two literals are split because a hex escape swallows each hex digit after it: 31 and the E of
  // EVIL would join it. The last row keeps 16 of 26 letters.
  const Case cases[] = {
      {"ANN", "ANN"},
      {"\x1b[2J\x1b]0;owned\x07X", "[2J]0;ownedX"},
      {"A\xc2\x9b"
       "31mB",
       "A31mB"},  // C1 CSI
      {"\xe2\x80\xae"
       "EVIL",
       "EVIL"},                // a right-to-left override
      {"ok\xff\xfe", "ok"},    // broken UTF-8
      {"\xed\xa0\x80Z", "Z"},  // an encoded surrogate
      {"\xc0\xafZ", "Z"},      // an overlong slash
      {"\xc3\xa9", "\xc3\xa9"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
  };
  for (const Case& c : cases) EXPECT_EQ(safeText(c.in), c.out) << c.in;
  // The escape turns into ESC only in parsing, so the decoded name has to be cleaned, not the raw
  // text.
  const ControlRead r =
      decodeControl("{\"v\":1,\"state\":\"play\",\"seats\":[{\"seat\":1,\"name\":\"\\u001b[31mX\"}]}");
  ASSERT_TRUE(r.control);
  EXPECT_EQ(r.control->seats[0].name, "[31mX");
}

}  // namespace
}  // namespace estatium::online
