// SPDX-License-Identifier: MIT
#include "platform/online/nats_transport.h"

#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace estatium::online {

struct NatsTransport::State {
  std::string token;
  natsOptions* options = nullptr;
  natsConnection* connection = nullptr;
  std::vector<natsSubscription*> subscriptions;
  // Held while the listener is called and while it is changed, so that a listener taken
  // away is never called again, not even by a delivery under way on libnats' thread.
  std::mutex delivering;
  TransportListener* listener = nullptr;
  std::mutex mutex;  // guards up
  std::condition_variable changed;
  bool up = false;
  // Set by the last callback libnats makes (the connection closed), as its last act: the
  // state outlives every callback.
  std::atomic<bool> closed = false;
  std::string refusal;  // guarded by mutex

  void setUp(bool now) {
    {
      std::lock_guard lock(mutex);
      up = now;
    }
    changed.notify_all();
    std::lock_guard lock(delivering);
    if (listener == nullptr) return;
    if (now) {
      listener->onConnected();
    } else {
      listener->onDisconnected();
    }
  }
};

namespace {

using State = NatsTransport::State;

natsStatus giveToken(char** userJWT, char** customErrTxt, void* closure) {
  (void)customErrTxt;
  *userJWT = strdup(static_cast<State*>(closure)->token.c_str());
  return *userJWT != nullptr ? NATS_OK : NATS_NO_MEMORY;
}

// A bearer token needs no signature of the server's nonce: the server checks none.
natsStatus signNothing(char** customErrTxt, unsigned char** signature, int* signatureLength, const char* nonce,
                       void* closure) {
  (void)customErrTxt;
  (void)nonce;
  (void)closure;
  *signature = static_cast<unsigned char*>(std::calloc(64, 1));
  *signatureLength = 64;
  return *signature != nullptr ? NATS_OK : NATS_NO_MEMORY;
}

void onConnect(natsConnection*, void* closure) { static_cast<State*>(closure)->setUp(true); }
void onClosed(natsConnection*, void* closure) { static_cast<State*>(closure)->closed.store(true); }

void onError(natsConnection*, natsSubscription*, natsStatus error, void* closure) {
  if (error != NATS_NOT_PERMITTED) return;  // the rest the connection mends by itself
  State* s = static_cast<State*>(closure);
  std::lock_guard lock(s->mutex);
  if (s->refusal.empty()) s->refusal = "the relay refused a subject of this room to the token";
}
void onDisconnect(natsConnection*, void* closure) { static_cast<State*>(closure)->setUp(false); }

void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
  State* s = static_cast<State*>(closure);
  {
    std::lock_guard lock(s->delivering);
    if (s->listener != nullptr) {
      const auto* data = reinterpret_cast<const std::uint8_t*>(natsMsg_GetData(msg));
      s->listener->onMessage(natsMsg_GetSubject(msg),
                             Bytes(data, static_cast<std::size_t>(natsMsg_GetDataLength(msg))));
    }
  }
  natsMsg_Destroy(msg);
}

void check(natsStatus s, const char* what) {
  if (s != NATS_OK) throw std::runtime_error(std::string(what) + ": " + natsStatus_GetText(s));
}

}  // namespace

NatsTransport::NatsTransport(std::vector<std::string> servers, std::string token, std::string name,
                             double timeoutSeconds)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.token = std::move(token);
  if (servers.empty()) throw std::runtime_error("the room names no server");
  std::vector<const char*> urls;
  for (const std::string& u : servers) urls.push_back(u.c_str());
  try {
    check(natsOptions_Create(&s.options), "the connection's options");
    check(natsOptions_SetServers(s.options, urls.data(), static_cast<int>(urls.size())), "the servers");
    check(natsOptions_SetUserCredentialsCallbacks(s.options, giveToken, &s, signNothing, &s), "the token");
    check(natsOptions_SetName(s.options, name.c_str()), "the connection's name");
    check(natsOptions_SetTimeout(s.options, 2000), "the connect timeout");
    check(natsOptions_SetMaxReconnect(s.options, -1), "reconnecting");
    check(natsOptions_SetReconnectWait(s.options, 100), "reconnecting");
    check(natsOptions_SetReconnectJitter(s.options, 100, 100), "reconnecting");
    // What is published while the connection is down is not worth keeping: the guests ask
    // for a full frame and the host sends one after every reconnect.
    check(natsOptions_SetReconnectBufSize(s.options, 64 * 1024), "reconnecting");
    check(natsOptions_SetPingInterval(s.options, 1000), "the watch on the connection");
    check(natsOptions_SetMaxPingsOut(s.options, 3), "the watch on the connection");
    check(natsOptions_SetNoEcho(s.options, true), "no echo");
    // Each message is small and a person waits for it: written at once, not batched.
    check(natsOptions_SetSendAsap(s.options, true), "sending at once");
    check(natsOptions_SetDisconnectedCB(s.options, onDisconnect, &s), "the callbacks");
    check(natsOptions_SetReconnectedCB(s.options, onConnect, &s), "the callbacks");
    check(natsOptions_SetClosedCB(s.options, onClosed, &s), "the callbacks");
    check(natsOptions_SetErrorHandler(s.options, onError, &s), "the callbacks");
    // A first attempt tells a refused token from a relay out of reach; only then is the
    // connection left to dial in the background until the timeout.
    natsStatus connected = natsConnection_Connect(&s.connection, s.options);
    if (connected != NATS_OK) {
      natsStatus last = NATS_OK;
      const std::string why = nats_GetLastError(&last) != nullptr ? nats_GetLastError(&last) : "";
      if (connected == NATS_NOT_PERMITTED || why.find("uthorization") != std::string::npos ||
          why.find("xpired") != std::string::npos)
        throw std::runtime_error("the relay refused the token (the room is over, or the link is not this relay's)");
      check(natsOptions_SetRetryOnFailedConnect(s.options, true, onConnect, &s), "the callbacks");
      connected = natsConnection_Connect(&s.connection, s.options);
    }
    if (connected == NATS_OK) {
      s.setUp(true);
    } else if (connected != NATS_NOT_YET_CONNECTED) {
      check(connected, "connecting to the relay");
    }
    std::unique_lock lock(s.mutex);
    if (!s.changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return s.up; }))
      throw std::runtime_error("no server of the relay answered");
  } catch (...) {
    if (s.connection != nullptr) {
      natsConnection_Close(s.connection);
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!s.closed.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      natsConnection_Destroy(s.connection);
      if (!s.closed.load()) (void)state_.release();
    }
    if (s.options != nullptr) natsOptions_Destroy(s.options);
    throw;
  }
}

NatsTransport::~NatsTransport() {
  State& s = *state_;
  {
    std::lock_guard lock(s.delivering);
    s.listener = nullptr;
  }
  natsConnection_FlushTimeout(s.connection, 500);
  for (natsSubscription* sub : s.subscriptions) natsSubscription_Destroy(sub);
  natsConnection_Close(s.connection);
  // libnats calls back on a thread of its own, the closing last: the state stays until then.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!s.closed.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  natsConnection_Destroy(s.connection);
  natsOptions_Destroy(s.options);
  if (!s.closed.load()) (void)state_.release();  // a callback may still come: kept for it
}

void NatsTransport::publish(const std::string& subject, Bytes bytes) {
  (void)natsConnection_Publish(state_->connection, subject.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void NatsTransport::subscribe(const std::string& subject) {
  natsSubscription* sub = nullptr;
  check(natsConnection_Subscribe(&sub, state_->connection, subject.c_str(), onMessage, state_.get()), "subscribing");
  state_->subscriptions.push_back(sub);
}

void NatsTransport::setListener(TransportListener* listener) {
  std::lock_guard lock(state_->delivering);
  state_->listener = listener;
}

bool NatsTransport::connected() const {
  return natsConnection_Status(state_->connection) == NATS_CONN_STATUS_CONNECTED;
}

std::string NatsTransport::refusal() const {
  std::lock_guard lock(state_->mutex);
  return state_->refusal;
}

void NatsTransport::flush(double timeoutSeconds) {
  (void)natsConnection_FlushTimeout(state_->connection, static_cast<std::int64_t>(timeoutSeconds * 1000));
}

}  // namespace estatium::online
