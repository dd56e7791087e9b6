// One decoded sound played on a ready connection to the sound server, from
// its first sample to its last.
//
// Contract:
//  - Made, used and destroyed with the connection's lock held
//    (ServerConnection::Lock, or inside a callback).
//  - The samples go to the server whole in the stream's first write
//    request (as much as the server's queue holds; the rest as it asks),
//    and the stream is drained at once: a stream given only what its first
//    request asked for waited to prebuffer for more than a second.
//  - Once drained, or once the server ends the stream (it went away, or
//    the stream was killed), the stream is disconnected and the listener
//    hears streamEnded() on the mainloop thread; the object may be
//    destroyed from inside that call.
//  - Destroyed earlier, it disconnects the stream at once, and what the
//    server has not played yet is not heard. A stream the server has not
//    finished making yet is disconnected as soon as it has, so it never
//    stays behind on the server.
#pragma once

#include <pulse/pulseaudio.h>

#include <cstddef>
#include <memory>

#include "platform/sound/pcm16_sound.h"

namespace velmora::sound {

class PlaybackStream {
 public:
  class Listener {
   public:
    virtual void streamEnded() = 0;

   protected:
    ~Listener() = default;
  };

  // Null when the server cannot take such a stream (too many channels, a
  // rate out of its range).
  static std::unique_ptr<PlaybackStream> start(pa_context* context,
                                               std::shared_ptr<const Pcm16Sound> sound,
                                               Listener& listener);
  ~PlaybackStream();
  PlaybackStream(const PlaybackStream&) = delete;
  PlaybackStream& operator=(const PlaybackStream&) = delete;

 private:
  PlaybackStream(pa_stream* stream, std::shared_ptr<const Pcm16Sound> sound,
                 Listener& listener);
  static void onWriteRequest(pa_stream* stream, std::size_t bytes, void* self);
  static void onStateChanged(pa_stream* stream, void* self);
  static void onDrained(pa_stream* stream, int success, void* self);
  void write(std::size_t requested);
  void end();
  void release();

  pa_stream* stream_;
  std::shared_ptr<const Pcm16Sound> sound_;
  Listener& listener_;
  std::size_t written_ = 0;
  pa_operation* drain_ = nullptr;
};

}  // namespace velmora::sound
