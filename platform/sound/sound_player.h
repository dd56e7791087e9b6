// Plays WAVE images from memory, one at a time, without blocking.
//
// play() decodes the image (PCM as it is, MPEG Layer III through
// libmpg123) and starts it on the default audio output, then returns at
// once. Every request ends the sound before it, so a later request
// replaces a sound still playing. An image that cannot be played, and any
// request made while there is no audio server or device, stays silent:
// play() then returns false and reports nothing.
//
// The player holds the image it was handed until its sound has finished
// or been replaced. Nothing of Qt Multimedia is touched before the first
// request, and no timer of the player runs while nothing plays.
//
// Use it from the Qt GUI thread, after the application object exists.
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

  // True from a request that started a sound until that sound has been
  // heard to its end or replaced.
  bool isPlaying() const;

 private:
  class Output;
  std::unique_ptr<Output> output_;
};

}  // namespace velmora
