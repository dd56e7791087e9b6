#include "platform/sound/server_connection.h"

#include <array>

namespace velmora::sound {
namespace {

// A server restarted by an update or after a crash is back within a second
// or a few; the tries thin out so that a machine without one soon stops
// paying for them.
constexpr std::array<pa_usec_t, 5> kRetryDelaysUs = {250'000, 500'000, 1'000'000,
                                                     2'000'000, 4'000'000};

constexpr char kClientName[] = "Velmora";

}  // namespace

ServerConnection::Lock::Lock(ServerConnection& connection) : mainloop_(connection.mainloop_) {
  if (mainloop_) pa_threaded_mainloop_lock(mainloop_);
}

ServerConnection::Lock::~Lock() {
  if (mainloop_) pa_threaded_mainloop_unlock(mainloop_);
}

// Without a mainloop thread the connection stays down: every use() says so.
ServerConnection::ServerConnection(Listener& listener)
    : listener_(listener), mainloop_(pa_threaded_mainloop_new()) {
  if (mainloop_ && pa_threaded_mainloop_start(mainloop_) < 0) {
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
  }
}

ServerConnection::~ServerConnection() {
  if (!mainloop_) return;
  {
    Lock lock(*this);
    cancelRetry();
    dropContext();
  }
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

ServerConnection::State ServerConnection::use() {
  if (!mainloop_) return State::Down;
  if (state() == State::Down) {
    cancelRetry();
    connectAnew();
  }
  return state();
}

pa_context* ServerConnection::readyContext() const {
  return state() == State::Ready ? context_ : nullptr;
}

ServerConnection::State ServerConnection::state() const {
  if (!context_) return State::Down;
  switch (pa_context_get_state(context_)) {
    case PA_CONTEXT_READY:
      return State::Ready;
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING:
    case PA_CONTEXT_SETTING_NAME:
      return State::Connecting;
    default:
      return State::Down;
  }
}

// Never called from the context's own callback: the old context is let go
// here, and libpulse still uses a context after its callback returns.
void ServerConnection::connectAnew() {
  dropContext();
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), kClientName);
  if (!context_) return;
  pa_context_set_state_callback(context_, &ServerConnection::onStateChanged, this);
  // A refusal comes through onStateChanged before this returns.
  pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
}

void ServerConnection::dropContext() {
  if (!context_) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

void ServerConnection::onStateChanged(pa_context* context, void* self) {
  auto& connection = *static_cast<ServerConnection*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      connection.retriesSinceReady_ = 0;
      connection.listener_.connectionReady();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      connection.scheduleRetry();
      connection.listener_.connectionDown();
      break;
    default:
      break;
  }
}

void ServerConnection::scheduleRetry() {
  if (retry_ || retriesSinceReady_ >= kRetryDelaysUs.size()) return;
  const pa_usec_t due = pa_rtclock_now() + kRetryDelaysUs[retriesSinceReady_++];
  retry_ = pa_context_rttime_new(context_, due, &ServerConnection::onRetryDue, this);
}

void ServerConnection::onRetryDue(pa_mainloop_api* api, pa_time_event* event,
                                  const struct timeval*, void* self) {
  auto& connection = *static_cast<ServerConnection*>(self);
  api->time_free(event);
  connection.retry_ = nullptr;
  connection.connectAnew();
}

void ServerConnection::cancelRetry() {
  if (!retry_) return;
  pa_threaded_mainloop_get_api(mainloop_)->time_free(retry_);
  retry_ = nullptr;
}

}  // namespace velmora::sound
