#include "platform/sound/playback_stream.h"

#include <algorithm>
#include <cstdint>

namespace velmora::sound {
namespace {

// The server is asked to keep this much of a sound ahead of the device. The
// device's latency follows it, and with it how long after its last sample
// a sound counts as drained.
constexpr pa_usec_t kTargetLatencyUs = 200'000;

constexpr char kStreamName[] = "Chime";

// A stream left while the server was still making it: disconnected once it
// is made, let go once it has ended. Owns the reference it is given.
void disconnectWhenMade(pa_stream* stream, void*) {
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      pa_stream_disconnect(stream);
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      pa_stream_set_state_callback(stream, nullptr, nullptr);
      pa_stream_unref(stream);
      break;
    default:
      break;
  }
}

// The whole sound is written at once, so every later request for more only
// wakes the player: the server asks once the device has played a whole
// target's worth. With the server's own choice, the strokes of an hour
// woke the player's thread about five times a second; with this, three
// (bench/sound_cost.sh).
pa_buffer_attr bufferAttributes(const pa_sample_spec& format) {
  const auto target = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &format));
  pa_buffer_attr attributes;
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = target;
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = target;
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  return attributes;
}

}  // namespace

std::unique_ptr<PlaybackStream> PlaybackStream::start(pa_context* context,
                                                      std::shared_ptr<const Pcm16Sound> sound,
                                                      Listener& listener) {
  if (sound->channels < 1 || sound->channels > static_cast<int>(PA_CHANNELS_MAX) ||
      sound->sampleRate < 1)
    return nullptr;
  const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sound->sampleRate),
                            static_cast<std::uint8_t>(sound->channels)};
  if (!pa_sample_spec_valid(&format)) return nullptr;
  pa_stream* stream = pa_stream_new(context, kStreamName, &format, nullptr);
  if (!stream) return nullptr;

  std::unique_ptr<PlaybackStream> playback(new PlaybackStream(stream, std::move(sound), listener));
  pa_stream_set_write_callback(stream, &PlaybackStream::onWriteRequest, playback.get());
  pa_stream_set_state_callback(stream, &PlaybackStream::onStateChanged, playback.get());
  const pa_buffer_attr attributes = bufferAttributes(format);
  if (pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY,
                                 nullptr, nullptr) < 0)
    return nullptr;
  return playback;
}

PlaybackStream::PlaybackStream(pa_stream* stream, std::shared_ptr<const Pcm16Sound> sound,
                               Listener& listener)
    : stream_(stream), sound_(std::move(sound)), listener_(listener) {}

PlaybackStream::~PlaybackStream() { release(); }

void PlaybackStream::onWriteRequest(pa_stream*, std::size_t bytes, void* self) {
  static_cast<PlaybackStream*>(self)->write(bytes);
}

void PlaybackStream::onStateChanged(pa_stream* stream, void* self) {
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
    static_cast<PlaybackStream*>(self)->end();
}

void PlaybackStream::onDrained(pa_stream*, int, void* self) {
  auto& playback = *static_cast<PlaybackStream*>(self);
  pa_operation_unref(playback.drain_);
  playback.drain_ = nullptr;
  playback.end();
}

void PlaybackStream::write(std::size_t requested) {
  const auto* samples = reinterpret_cast<const std::uint8_t*>(sound_->samples.data());
  const std::size_t total = sound_->samples.size() * sizeof sound_->samples[0];
  const std::size_t frameBytes = sizeof sound_->samples[0] * sound_->channels;
  if (written_ == total) return;
  // The first request takes all that the server's queue can hold.
  const std::size_t room =
      written_ == 0 ? std::max<std::size_t>(pa_stream_get_buffer_attr(stream_)->maxlength, requested)
                    : requested;
  std::size_t bytes = std::min(total - written_, room);
  bytes -= bytes % frameBytes;
  if (bytes == 0) return;
  if (pa_stream_write(stream_, samples + written_, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
    end();
    return;
  }
  written_ += bytes;
  if (written_ < total) return;
  drain_ = pa_stream_drain(stream_, &PlaybackStream::onDrained, this);
  if (!drain_) end();
}

void PlaybackStream::end() {
  if (!stream_) return;
  release();
  listener_.streamEnded();
}

void PlaybackStream::release() {
  if (!stream_) return;
  if (drain_) {
    pa_operation_cancel(drain_);
    pa_operation_unref(drain_);
    drain_ = nullptr;
  }
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  switch (pa_stream_get_state(stream_)) {
    case PA_STREAM_CREATING:
      // It cannot be disconnected before the server has made it.
      pa_stream_set_state_callback(stream_, &disconnectWhenMade, nullptr);
      break;
    case PA_STREAM_READY:
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      break;
    default:
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_unref(stream_);
      break;
  }
  stream_ = nullptr;
}

}  // namespace velmora::sound
