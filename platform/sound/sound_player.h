// Plays WAVE images from memory, one at a time, without blocking, on the
// sound server (PulseAudio, or PipeWire's PulseAudio server) through its
// client library, libpulse.
//
// play() decodes the image (PCM as it is, MPEG Layer III through
// libmpg123), hands the samples to a stream of their own, and returns at
// once. Every request ends the sound before it, so a later request
// replaces a sound still playing. An image that cannot be played stays
// silent: play() then returns false and reports nothing.
//
// The server (see server_connection.h): the first playable request
// connects; nothing of libpulse runs before it. A request made while the
// connection is being made plays once it is ready. A request made while
// no server answers is dropped: play() returns false at once. A lost
// connection (the server ended, crashed or was restarted) is made again by
// itself for some 8 s, and after that by the next request, so the next
// sound after the server is back plays on it.
//
// The player holds the image it was handed until its sound has been
// drained or replaced, or has been dropped with its connection. Between
// sounds its thread sleeps, but for those few tries after a loss.
//
// Use it from any one thread.
#pragma once

#include <memory>

#include "platform/runtime.h"

namespace velmora {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  bool play(const SharedBytes& image);

  // True from a request that started a sound (or waits for the connection
  // to start it) until that sound has been drained, replaced or dropped.
  bool isPlaying() const;

 private:
  class Output;
  std::unique_ptr<Output> output_;
};

}  // namespace velmora
