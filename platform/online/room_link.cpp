// SPDX-License-Identifier: MIT
#include "platform/online/room_link.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace estatium::online {

namespace {

// A character's position here is its 6-bit value, so the same table encodes by index, decodes by
// find, and serves the token and room code checks as the set of allowed characters. Reordering it
// would break every link already handed out.
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A link is small; one longer than this is no link of ours.
constexpr std::size_t kMaxLinkBytes = 16 * 1024;
constexpr std::size_t kMaxServers = 16;

// Bytes enter bits at the low end and leave six at a time from the top of the unread count. Old
// bits shifted off the top of bits do no harm, since the mask keeps just the six wanted. The one
// byte "A" (0x41) gives 16, then its last two bits padded to 16 again: "QQ".
std::string base64Url(std::string_view bytes) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kBase64Url[(bits >> count) & 0x3Fu];
    }
  }
  // One or two leftover bytes leave 2 or 4 bits; zeros fill them up to six. No '=' padding is
  // written, and the decoder does not need it.
  if (count > 0) out += kBase64Url[(bits << (6 - count)) & 0x3Fu];
  return out;
}

std::optional<std::string> fromBase64Url(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    // The '+' and '/' of plain base64 are taken too. '=' is not in the table and so finds npos,
    // which is why the break for it must come before the npos test.
    const std::size_t v = c == '+' ? 62 : c == '/' ? 63 : kBase64Url.find(c);
    if (c == '=') break;
    if (v == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFFu);
    }
  }
  // Bits short of a whole byte are dropped: "QQ" carries 12 bits, gives "A" from the first 8 and
  // forgets the other 4.
  return out;
}

// The dot is allowed because a JWT joins its base64url parts with dots. Only length and characters
// are checked here, not the token's structure or signature.
bool tokenValid(std::string_view t) {
  if (t.empty() || t.size() > 8192) return false;
  for (const char c : t)
    if (kBase64Url.find(c) == std::string_view::npos && c != '.') return false;
  return true;
}

// Checks the form alone: at most 256 bytes, printable ASCII without spaces, one of the schemes in
// lower case, and at least one character after it. Host and port are not parsed.
bool serverValid(std::string_view url, std::initializer_list<std::string_view> schemes) {
  if (url.size() > 256) return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  for (const std::string_view s : schemes)
    if (url.substr(0, s.size()) == s && url.size() > s.size()) return true;
  return false;
}

// A list of server URLs of the given schemes, or nothing.
std::optional<std::vector<std::string>> servers(const nlohmann::json& j,
                                                std::initializer_list<std::string_view> schemes) {
  // An empty array passes and gives an empty list, so callers that need a server test for empty
  // themselves. One bad entry refuses the whole list.
  if (!j.is_array() || j.size() > kMaxServers) return std::nullopt;
  std::vector<std::string> out;
  for (const nlohmann::json& e : j) {
    if (!e.is_string() || !serverValid(e.get<std::string>(), schemes)) return std::nullopt;
    out.push_back(e.get<std::string>());
  }
  return out;
}

// T stands only in the return type, so each caller has to name it.
template <typename T>
std::optional<T> refuse(std::string* refusal, const char* why) {
  if (refusal != nullptr) *refusal = why;
  return std::nullopt;
}

// Returning fewer bytes than libcurl handed over makes it abort the transfer, so an overlong
// answer ends in openRoom as a failed request.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* closure) {
  std::string& body = *static_cast<std::string*>(closure);
  if (body.size() + size * count > 64 * 1024) return 0;  // no answer of ours is this long
  body.append(data, size * count);
  return size * count;
}

}  // namespace

// With no dot, '*' or '>' among the characters, the code stays a single token in the NATS subjects
// RoomSubjects builds from it.
bool roomCodeValid(std::string_view room) {
  if (room.size() != 22) return false;
  for (const char c : room)
    if (kBase64Url.find(c) == std::string_view::npos) return false;
  return true;
}

RoomLink OpenRoom::link(int seat) const {
  RoomLink l;
  l.room = room;
  l.seat = seat;
  // Seat 1 is at index 0. A seat outside the list makes at() throw std::out_of_range.
  l.token = seat == 0 ? onlookerToken : seatTokens.at(static_cast<std::size_t>(seat - 1));
  l.ws = ws;
  l.nats = nats;
  return l;
}

// The short keys are the ones readJoinLink looks up; change both together.
std::string joinCode(const RoomLink& link) {
  const nlohmann::json j = {{"r", link.room}, {"s", link.seat}, {"t", link.token}, {"ws", link.ws}, {"n", link.nats}};
  return "join=" + base64Url(j.dump());
}

std::string joinLink(std::string_view pageUrl, const RoomLink& link) {
  if (pageUrl.empty()) return joinCode(link);
  // Any fragment the page URL already has is cut, so the code is the only one. Browsers do not
  // send the fragment to the page's server, which keeps the token out of that request.
  std::string url(pageUrl.substr(0, pageUrl.find('#')));
  return url + "#" + joinCode(link);
}

std::optional<RoomLink> readJoinLink(std::string_view text, std::string* refusal) {
  if (text.size() > kMaxLinkBytes) return refuse<RoomLink>(refusal, "the link is too long");
  // The last "join=" counts, and text without one is taken as the bare code. With the cut below,
  // "page#join=QQ&a=1" leaves "QQ".
  const std::size_t join = text.rfind("join=");
  if (join != std::string_view::npos) text = text.substr(join + 5);
  const std::size_t end = text.find_first_of("&# \t\r\n");
  if (end != std::string_view::npos) text = text.substr(0, end);
  const std::optional<std::string> json = fromBase64Url(text);
  if (!json) return refuse<RoomLink>(refusal, "the link's code is not base64url");
  // With exceptions off, bad JSON comes back as a discarded value. The object test matters as
  // well: the lookups by key below need an object, and contains() guards each one because a const
  // json must not be indexed by a missing key.
  const nlohmann::json j = nlohmann::json::parse(*json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return refuse<RoomLink>(refusal, "the link's code holds no room");
  RoomLink l;
  if (!j.contains("r") || !j["r"].is_string() || !roomCodeValid(j["r"].get<std::string>()))
    return refuse<RoomLink>(refusal, "the link names no room");
  l.room = j["r"].get<std::string>();
  // The range is tested as long long before narrowing to int; 4294967297 could otherwise pass as
  // seat 1.
  if (!j.contains("s") || !j["s"].is_number_integer() || j["s"].get<long long>() < 0 || j["s"].get<long long>() > 4)
    return refuse<RoomLink>(refusal, "the link names no seat");
  l.seat = j["s"].get<int>();
  if (!j.contains("t") || !j["t"].is_string() || !tokenValid(j["t"].get<std::string>()))
    return refuse<RoomLink>(refusal, "the link carries no token");
  l.token = j["t"].get<std::string>();
  // The page's servers may be absent, but a malformed list refuses the link. The native list below
  // must exist and hold at least one server.
  if (j.contains("ws")) {
    std::optional<std::vector<std::string>> ws = servers(j["ws"], {"ws://", "wss://"});
    if (!ws) return refuse<RoomLink>(refusal, "the link's page servers are not WebSocket URLs");
    l.ws = std::move(*ws);
  }
  std::optional<std::vector<std::string>> n = j.contains("n") ? servers(j["n"], {"nats://", "tls://"}) : std::nullopt;
  if (!n || n->empty()) return refuse<RoomLink>(refusal, "the link names no server for this program");
  l.nats = std::move(*n);
  return l;
}

std::optional<OpenRoom> readOpenRoom(std::string_view json, std::string* refusal) {
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return refuse<OpenRoom>(refusal, "the room service answered no JSON object");
  OpenRoom r;
  // Shared by the host, the onlookers and the seats; anything that is not an object with a
  // well-formed token gives nothing.
  const auto token = [](const nlohmann::json& o) -> std::optional<std::string> {
    if (!o.is_object() || !o.contains("token") || !o["token"].is_string() || !tokenValid(o["token"].get<std::string>()))
      return std::nullopt;
    return o["token"].get<std::string>();
  };
  if (!j.contains("room") || !j["room"].is_string() || !roomCodeValid(j["room"].get<std::string>()))
    return refuse<OpenRoom>(refusal, "the room service named no room");
  r.room = j["room"].get<std::string>();
  if (j.contains("expires") && j["expires"].is_number_integer()) r.expires = j["expires"].get<long long>();
  std::optional<std::string> host = j.contains("host") ? token(j["host"]) : std::nullopt;
  std::optional<std::string> onlooker = j.contains("onlooker") ? token(j["onlooker"]) : std::nullopt;
  if (!host || !onlooker) return refuse<OpenRoom>(refusal, "the room service gave no host's or onlookers' token");
  r.hostToken = *host;
  r.onlookerToken = *onlooker;
  if (!j.contains("seats") || !j["seats"].is_array() || j["seats"].size() != 4)
    return refuse<OpenRoom>(refusal, "the room service gave no four seats");
  for (int seat = 1; seat <= 4; ++seat) {
    // Entries must come in seat order, the third saying seat 3, because link() later finds a token
    // by position alone.
    const nlohmann::json& s = j["seats"][static_cast<std::size_t>(seat - 1)];
    std::optional<std::string> t = token(s);
    if (!t || !s.contains("seat") || s["seat"] != seat) return refuse<OpenRoom>(refusal, "a seat without its token");
    r.seatTokens.push_back(*t);
  }
  if (!j.contains("servers") || !j["servers"].is_object()) return refuse<OpenRoom>(refusal, "the room has no servers");
  const nlohmann::json& sv = j["servers"];
  // Unlike in a link, a malformed ws list here is just left out, as is a bad page below; only the
  // native servers are required.
  std::optional<std::vector<std::string>> ws =
      sv.contains("ws") ? servers(sv["ws"], {"ws://", "wss://"}) : std::nullopt;
  std::optional<std::vector<std::string>> n =
      sv.contains("nats") ? servers(sv["nats"], {"nats://", "tls://"}) : std::nullopt;
  if (!n || n->empty()) return refuse<OpenRoom>(refusal, "the room has no server for this program");
  r.nats = std::move(*n);
  if (ws) r.ws = std::move(*ws);
  if (j.contains("page") && j["page"].is_string() && serverValid(j["page"].get<std::string>(), {"http://", "https://"}))
    r.page = j["page"].get<std::string>();
  return r;
}

OpenRoom openRoom(const std::string& serviceUrl) {
  if (!serverValid(serviceUrl, {"http://", "https://"}))
    throw std::runtime_error("the room service's address is no http:// or https:// URL");
  CURL* curl = curl_easy_init();
  if (curl == nullptr) throw std::runtime_error("cannot ask the room service (libcurl)");
  // Trailing slashes go first, so that "host/" and "host" both end in "host/rooms".
  std::string url = serviceUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/rooms";
  std::string body;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Setting a body makes the request a POST. libcurl keeps the pointer without copying, which a
  // literal outlives.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const CURLcode done = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The list must live until the transfer is over, as libcurl does not copy it. Both are freed
  // before the checks below can throw.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // Tested before the status, which stays 0 when no response came. Redirects are not followed, so
  // a 3xx lands in the refusal below.
  if (done != CURLE_OK)
    throw std::runtime_error(std::string("the room service did not answer: ") + curl_easy_strerror(done));
  if (status != 201 && status != 200)
    throw std::runtime_error("the room service refused a room (HTTP " + std::to_string(status) + ")");
  std::string why;
  std::optional<OpenRoom> room = readOpenRoom(body, &why);
  if (!room) throw std::runtime_error(why);
  return *room;
}

}  // namespace estatium::online
