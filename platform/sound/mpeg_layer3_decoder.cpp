#include "platform/sound/mpeg_layer3_decoder.h"

#include <mpg123.h>

#include <memory>

namespace velmora::sound {
namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder that takes its input from memory and gives 16-bit signed
// samples at whatever rate and channel count the stream has.
Handle openFeedDecoder() {
  int error = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &error));
  if (!handle) return nullptr;
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  if (mpg123_format_none(handle.get()) != MPG123_OK ||
      mpg123_format2(handle.get(), 0, MPG123_MONO | MPG123_STEREO,
                     MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(handle.get()) != MPG123_OK)
    return nullptr;
  return handle;
}

// Takes the stream's format when the decoder announces it; false when a
// second, different format would follow the first.
bool takeFormat(mpg123_handle* handle, Pcm16Sound& sound) {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK ||
      encoding != MPG123_ENC_SIGNED_16)
    return false;
  if (sound.sampleRate != 0 &&
      (sound.sampleRate != rate || sound.channels != channels))
    return false;
  sound.sampleRate = static_cast<int>(rate);
  sound.channels = channels;
  return true;
}

}  // namespace

std::optional<Pcm16Sound> decodeMpegLayer3(
    std::span<const std::uint8_t> frames) {
  Handle handle = openFeedDecoder();
  if (!handle || frames.empty()) return std::nullopt;
  // All the input is in memory: feed it at once, then read until the
  // decoder asks for more.
  if (mpg123_feed(handle.get(), frames.data(), frames.size()) != MPG123_OK)
    return std::nullopt;

  Pcm16Sound sound;
  std::int16_t block[4096];
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(
        handle.get(), reinterpret_cast<unsigned char*>(block), sizeof block,
        &done);
    if (result == MPG123_NEW_FORMAT) {
      if (!takeFormat(handle.get(), sound)) return std::nullopt;
    } else if (result != MPG123_OK && result != MPG123_NEED_MORE &&
               result != MPG123_DONE) {
      return std::nullopt;
    }
    sound.samples.insert(sound.samples.end(), block,
                         block + done / sizeof block[0]);
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
  }
  if (sound.sampleRate == 0 || sound.samples.empty()) return std::nullopt;
  return sound;
}

}  // namespace velmora::sound
