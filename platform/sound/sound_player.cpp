#include "platform/sound/sound_player.h"

#include <span>

#include "platform/sound/pcm16_sound.h"
#include "platform/sound/playback_stream.h"
#include "platform/sound/server_connection.h"
#include "platform/sound/wave_image.h"

namespace velmora {
namespace {

using sound::Pcm16Sound;
using sound::PlaybackStream;
using sound::ServerConnection;

std::shared_ptr<const Pcm16Sound> decode(const SharedBytes& image) {
  if (!image) return nullptr;
  const auto wave = sound::parseWaveImage(std::span(*image));
  if (!wave) return nullptr;
  auto pcm = sound::decodeToPcm16(*wave);
  if (!pcm) return nullptr;
  return std::make_shared<const Pcm16Sound>(std::move(*pcm));
}

}  // namespace

// The one sound playing now, or waiting for the connection, with the image
// it came from. Its members change on both threads, always under the
// connection's lock.
class SoundPlayer::Output : ServerConnection::Listener, PlaybackStream::Listener {
 public:
  Output() : connection_(*this) {}

  ~Output() {
    ServerConnection::Lock lock(connection_);
    forget();
  }

  bool play(const SharedBytes& image, std::shared_ptr<const Pcm16Sound> pcm) {
    ServerConnection::Lock lock(connection_);
    forget();
    if (!pcm) return false;
    switch (connection_.use()) {
      case ServerConnection::State::Ready:
        return start(image, std::move(pcm));
      case ServerConnection::State::Connecting:
        image_ = image;
        waiting_ = std::move(pcm);
        return true;
      case ServerConnection::State::Down:
        break;
    }
    return false;
  }

  bool isPlaying() {
    ServerConnection::Lock lock(connection_);
    return image_ != nullptr;
  }

 private:
  bool start(const SharedBytes& image, std::shared_ptr<const Pcm16Sound> pcm) {
    stream_ = PlaybackStream::start(connection_.readyContext(), std::move(pcm), *this);
    if (stream_) image_ = image;
    return stream_ != nullptr;
  }

  void connectionReady() override {
    if (!waiting_) return;
    const SharedBytes image = std::move(image_);
    std::shared_ptr<const Pcm16Sound> pcm = std::move(waiting_);
    forget();
    start(image, std::move(pcm));
  }

  void connectionDown() override { forget(); }

  // The stream's contract allows destroying it from inside this call.
  void streamEnded() override { forget(); }

  void forget() {
    stream_.reset();
    waiting_.reset();
    image_.reset();
  }

  // First, so that it is destroyed last: the stream lives on its context.
  ServerConnection connection_;
  std::unique_ptr<PlaybackStream> stream_;
  std::shared_ptr<const Pcm16Sound> waiting_;
  SharedBytes image_;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::play(const SharedBytes& image) {
  std::shared_ptr<const Pcm16Sound> pcm = decode(image);
  // Nothing of libpulse starts for a request that could not play anyway.
  if (!output_ && !pcm) return false;
  if (!output_) output_ = std::make_unique<Output>();
  return output_->play(image, std::move(pcm));
}

bool SoundPlayer::isPlaying() const { return output_ && output_->isPlaying(); }

}  // namespace velmora
