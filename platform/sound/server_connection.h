// The connection to the sound server (PulseAudio, or PipeWire's PulseAudio
// server): a libpulse context on a mainloop thread of its own.
//
// Contract:
//  - The mainloop thread starts with the object and ends with it. Every
//    call but the constructor and the destructor is made with the lock
//    held (a Lock on the calling thread, or from inside a callback).
//  - use() says whether a stream can be made now (Ready), will be once the
//    server has answered (Connecting), or not (Down). Found down, it first
//    connects anew; a socket nobody listens on answers Down before use()
//    returns. Never starts a server.
//  - The listener hears, on the mainloop thread with the lock held, when a
//    connection becomes ready and when it is lost or refused.
//  - After a loss or a refusal the connection is tried again from a timer
//    on the mainloop: 0.25 s later, then 0.5, 1, 2 and 4 s after each try
//    that fails; then no more until use() is called. A server that is back
//    within some 8 s is found by itself; one that is not is found by the
//    next use(). With no server at all the thread sleeps for good.
#pragma once

#include <pulse/pulseaudio.h>

#include <cstddef>

namespace velmora::sound {

class ServerConnection {
 public:
  class Listener {
   public:
    virtual void connectionReady() = 0;
    virtual void connectionDown() = 0;

   protected:
    ~Listener() = default;
  };

  enum class State { Ready, Connecting, Down };

  // Holds the mainloop's lock: no callback runs while it lives.
  class Lock {
   public:
    explicit Lock(ServerConnection& connection);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* mainloop_;
  };

  explicit ServerConnection(Listener& listener);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  State use();
  // The context while it is ready; null otherwise.
  pa_context* readyContext() const;

 private:
  static void onStateChanged(pa_context* context, void* self);
  static void onRetryDue(pa_mainloop_api* api, pa_time_event* event,
                         const struct timeval* due, void* self);
  void connectAnew();
  void dropContext();
  void scheduleRetry();
  void cancelRetry();
  State state() const;

  Listener& listener_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_time_event* retry_ = nullptr;
  std::size_t retriesSinceReady_ = 0;
};

}  // namespace velmora::sound
