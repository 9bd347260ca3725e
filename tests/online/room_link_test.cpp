// SPDX-License-Identifier: MIT
#include "platform/online/room_link.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace estatium::online {
namespace {

const char* kRoom = "AAAAAAAAAAAAAAAAAAAAAA";
const char* kToken = "eyJhbGciOiJlZDI1NTE5In0.eyJuYW1lIjoieCJ9.c2ln-_";

RoomLink sampleLink(int seat) {
  return {kRoom, seat, kToken, {"ws://127.0.0.1:9001"}, {"nats://127.0.0.1:4222", "nats://127.0.0.1:4223"}};
}

// The bare join code of a JSON object, as a link carries it.
std::string codeOf(const nlohmann::json& j) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const std::string bytes = j.dump();
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 0x3Fu];
    }
  }
  if (count > 0) out += kAlphabet[(bits << (6 - count)) & 0x3Fu];
  return out;
}

TEST(RoomLink, ReadsBackEveryFormALinkTakes) {
  for (const int seat : {0, 1, 4}) {
    const RoomLink l = sampleLink(seat);
    const std::string page = joinLink("https://games.example/estatium/index.html", l);
    EXPECT_EQ(page.rfind("https://games.example/estatium/index.html#join=", 0), 0u) << page;
    const std::string bare = joinLink("", l);
    EXPECT_EQ(bare.rfind("join=", 0), 0u);
    for (const std::string& text : {page, bare, bare.substr(5), page + "\n"}) {
      std::string why;
      const std::optional<RoomLink> back = readJoinLink(text, &why);
      ASSERT_TRUE(back) << text << ": " << why;
      EXPECT_EQ(*back, l);
    }
  }
}

TEST(RoomLink, RefusesWhatIsNoRoomsLink) {
  const nlohmann::json good = {{"r", kRoom}, {"s", 1}, {"t", kToken}, {"n", {"nats://127.0.0.1:4222"}}};
  ASSERT_TRUE(readJoinLink(codeOf(good)));
  const auto but = [&good](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    if (value.is_null()) {
      j.erase(key);
    } else {
      j[key] = value;
    }
    return codeOf(j);
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not base64url", "join=%%%%"},
      {"no JSON", "join=" + codeOf(nlohmann::json("x")).substr(0, 3)},
      {"a list", codeOf(nlohmann::json::array({1, 2}))},
      {"no room", but("r", nullptr)},
      {"a short room", but("r", "ABC")},
      {"a room with a dot", but("r", "AAAAAAAAAAAAAAAAAAAAA.")},
      {"no seat", but("s", nullptr)},
      {"seat 5", but("s", 5)},
      {"seat -1", but("s", -1)},
      {"a seat as text", but("s", "1")},
      {"no token", but("t", nullptr)},
      {"a token with a space", but("t", "abc def")},
      {"a token with a quote", but("t", "abc\"")},
      {"no servers", but("n", nullptr)},
      {"no server in the list", but("n", nlohmann::json::array())},
      {"an http server", but("n", {"http://127.0.0.1:4222"})},
      {"a server with a newline", but("n", {"nats://127.0.0.1:4222\n"})},
      {"page servers not WebSocket", but("ws", {"nats://x:1"})},
      {"too long", "join=" + std::string(20000, 'A')},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(readJoinLink(c.text, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(RoomLink, ReadsTheRoomServicesAnswerAndRefusesAWrongOne) {
  nlohmann::json j = {{"room", kRoom},
                      {"expires", 1799137484},
                      {"host", {{"token", "H.H.H"}}},
                      {"seats", nlohmann::json::array()},
                      {"onlooker", {{"token", "O.O.O"}}},
                      {"servers", {{"ws", {"ws://127.0.0.1:1"}}, {"nats", {"nats://127.0.0.1:2"}}}}};
  for (int s = 1; s <= 4; ++s) j["seats"].push_back({{"seat", s}, {"token", "S.S." + std::to_string(s)}});
  std::string why;
  std::optional<OpenRoom> room = readOpenRoom(j.dump(), &why);
  ASSERT_TRUE(room) << why;
  EXPECT_EQ(room->link(3).token, "S.S.3");
  EXPECT_EQ(room->link(0).token, "O.O.O");
  EXPECT_EQ(room->nats, std::vector<std::string>{"nats://127.0.0.1:2"});

  const auto broken = [&j](auto change) {
    nlohmann::json k = j;
    change(k);
    return k.dump();
  };
  const std::vector<std::string> wrong = {
      "",
      "[]",
      broken([](nlohmann::json& k) { k.erase("host"); }),
      broken([](nlohmann::json& k) { k["room"] = "short"; }),
      broken([](nlohmann::json& k) { k["seats"].erase(3); }),
      broken([](nlohmann::json& k) { k["seats"][1]["seat"] = 3; }),
      broken([](nlohmann::json& k) { k["seats"][0]["token"] = "<script>"; }),
      broken([](nlohmann::json& k) { k["servers"]["nats"] = nlohmann::json::array(); }),
      broken([](nlohmann::json& k) { k.erase("servers"); }),
  };
  for (const std::string& w : wrong) EXPECT_FALSE(readOpenRoom(w)) << w;
}

}  // namespace
}  // namespace estatium::online
