#include "platform/sound/sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <optional>
#include <span>

#include "platform/sound/pcm16_sound.h"
#include "platform/sound/wave_image.h"

namespace velmora {
namespace {

// A sink that never gets its data heard (the server stalls or vanishes
// without saying so) is let go this long after its sound should have
// ended, so no sound can hold the output for ever.
constexpr qint64 kGiveUpAfterEndMs = 5000;

// The server is asked to keep this much of a sound ahead of the device. A
// small buffer keeps the device's latency small, and with it the part of
// the sound that the sink's position can run ahead of what was heard.
constexpr qint64 kBufferUs = 200000;

// How long a sink stays open after its position reached the end of the
// sound, for the device to play out what it still holds.
constexpr int kPlayOutMs = 300;

std::optional<sound::Pcm16Sound> decode(const SharedBytes& image) {
  if (!image) return std::nullopt;
  const auto wave = sound::parseWaveImage(std::span(*image));
  if (!wave) return std::nullopt;
  return sound::decodeToPcm16(*wave);
}

QAudioFormat formatOf(const sound::Pcm16Sound& pcm) {
  QAudioFormat format;
  format.setSampleRate(pcm.sampleRate);
  format.setChannelCount(pcm.channels);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

}  // namespace

// The one sound playing now: its sink, reading from a buffer of decoded
// samples that the sink owns, and the image it came from.
class SoundPlayer::Output {
 public:
  Output() {
    finishCheck_.setSingleShot(true);
    finishCheck_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&finishCheck_, &QTimer::timeout, &context_,
                     [this] { checkFinished(); });
  }
  ~Output() { finish(Disposal::Now); }

  bool play(const SharedBytes& image) {
    finish(Disposal::Later);
    const auto pcm = decode(image);
    if (!pcm) return false;
    // With no server there is no default output; a sink made anyway
    // would fail to open without ever signalling it.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = formatOf(*pcm);
    if (device.isNull() || !device.isFormatSupported(format)) return false;

    auto* sink = new QAudioSink(device, format);
    auto* samples = new QBuffer(sink);
    samples->setData(reinterpret_cast<const char*>(pcm->samples.data()),
                     static_cast<qsizetype>(pcm->samples.size() *
                                            sizeof pcm->samples[0]));
    samples->open(QIODevice::ReadOnly);
    sink->setBufferSize(format.bytesForDuration(kBufferUs));
    sink->start(samples);
    if (sink->state() == QAudio::StoppedState) {
      sink->deleteLater();
      return false;
    }
    // The sink may signal from the audio thread; the context queues it
    // here. A stop that the player did not ask for (the server went away)
    // ends the sound.
    QObject::connect(sink, &QAudioSink::stateChanged, &context_,
                     [this, sink](QAudio::State state) {
                       if (sink == sink_ && state == QAudio::StoppedState)
                         finish(Disposal::Later);
                     });
    sink_ = sink;
    playingOut_ = false;
    image_ = image;
    durationUs_ = pcm->frames() * 1'000'000 / pcm->sampleRate;
    sinceStart_.start();
    finishCheck_.start(static_cast<int>(durationUs_ / 1000));
    return true;
  }

  bool isPlaying() const { return sink_ != nullptr; }

 private:
  enum class Disposal { Now, Later };

  // The sink's idle state only means that its buffer ran dry, while the
  // server still holds the last part of the sound; stopping then cuts it.
  // So the sound ends once the sink's position has reached its end and the
  // device has had time to play out what it still holds.
  void checkFinished() {
    if (!sink_) return;
    if (playingOut_) {
      finish(Disposal::Later);
      return;
    }
    const qint64 leftUs = durationUs_ - sink_->processedUSecs();
    const bool stalled =
        sinceStart_.elapsed() > durationUs_ / 1000 + kGiveUpAfterEndMs;
    if (leftUs <= 0 || stalled) {
      playingOut_ = true;
      finishCheck_.start(kPlayOutMs);
      return;
    }
    finishCheck_.start(static_cast<int>(leftUs / 1000) + 1);
  }

  // Stopping discards what the server still holds of the sound. The sink
  // is deleted from the event loop, since its destructor processes
  // events and must not run inside the handler that made the request.
  void finish(Disposal disposal) {
    finishCheck_.stop();
    if (sink_) {
      QObject::disconnect(sink_, nullptr, &context_, nullptr);
      sink_->stop();
      if (disposal == Disposal::Now)
        delete sink_;
      else
        sink_->deleteLater();
      sink_ = nullptr;
    }
    image_.reset();
  }

  QObject context_;
  QTimer finishCheck_;
  QAudioSink* sink_ = nullptr;
  SharedBytes image_;
  qint64 durationUs_ = 0;
  bool playingOut_ = false;
  QElapsedTimer sinceStart_;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::play(const SharedBytes& image) {
  if (!output_) output_ = std::make_unique<Output>();
  return output_->play(image);
}

bool SoundPlayer::isPlaying() const { return output_ && output_->isPlaying(); }

}  // namespace velmora
