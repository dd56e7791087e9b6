// Drives the real SoundPlayer for the scripts in tests/real/, and measures
// sounds and recordings for them.
//
//   sound_probe play SOUND [DELAY_MS SOUND]...
//       Makes one play request per SOUND, DELAY_MS apart, then waits until
//       nothing plays. Prints one line per request and checks that the
//       player holds each image while it plays and lets it go once it is
//       replaced or finished. It stays 1.5 s after the last request, and
//       at least 0.5 s after the last sound has finished, so that a script
//       can see what the player leaves behind on the server.
//   sound_probe span SOUND     the audible part of the decoded sound
//   sound_probe measure FILE   the audible part of a recording (16-bit
//                              signed little-endian, mono, 44,100 Hz)
//
// SOUND is a resource number (101, 102, 103), the path of a WAVE file, or
// "junk" for bytes that are no WAVE image. The audible part runs from the
// first to the last sample whose magnitude reaches kAudible; times are in
// seconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/qt/asset_path.h"
#include "platform/sound/pcm16_sound.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/wave_image.h"

namespace velmora {
namespace {

constexpr int kAudible = 32;
constexpr int kRecordingRate = 44100;
// How long a sound may take to finish after the last request.
constexpr qint64 kLongestWaitMs = 15000;
// The probe stays this long after its last request, as a running program
// would, so that a sound the player failed to stop is heard to its end.
constexpr qint64 kStayAfterLastRequestMs = 1500;
constexpr qint64 kStayAfterEndMs = 500;

SharedBytes readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(),
                                                           bytes.end());
}

SharedBytes loadSound(const std::string& source) {
  if (source == "junk")
    return std::make_shared<const std::vector<std::uint8_t>>(4000, 0x5a);
  if (source == "101" || source == "102" || source == "103")
    return readFile(assetPath(assets::findSound(std::stoi(source))->file));
  return readFile(QString::fromStdString(source));
}

void printAudiblePart(std::span<const std::int16_t> mono, int rate) {
  std::size_t first = mono.size();
  std::size_t last = 0;
  int peak = 0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const int magnitude = std::abs(static_cast<int>(mono[i]));
    if (magnitude > peak) peak = magnitude;
    if (magnitude < kAudible) continue;
    if (first == mono.size()) first = i;
    last = i;
  }
  if (first == mono.size()) {
    std::printf("silent total %.4f\n", double(mono.size()) / rate);
    return;
  }
  std::printf("onset %.4f end %.4f length %.4f peak %d total %.4f\n",
              double(first) / rate, double(last + 1) / rate,
              double(last + 1 - first) / rate, peak,
              double(mono.size()) / rate);
}

int span(const std::string& source) {
  const SharedBytes image = loadSound(source);
  if (!image) return std::fprintf(stderr, "cannot read %s\n", source.c_str()), 2;
  const auto wave = sound::parseWaveImage(*image);
  const auto pcm = wave ? sound::decodeToPcm16(*wave) : std::nullopt;
  if (!pcm || pcm->channels != 1)
    return std::fprintf(stderr, "%s: no mono sound\n", source.c_str()), 1;
  printAudiblePart(pcm->samples, pcm->sampleRate);
  return 0;
}

int measure(const std::string& path) {
  const SharedBytes bytes = readFile(QString::fromStdString(path));
  if (!bytes) return std::fprintf(stderr, "cannot read %s\n", path.c_str()), 2;
  std::vector<std::int16_t> mono(bytes->size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = static_cast<std::int16_t>((*bytes)[2 * i] |
                                        ((*bytes)[2 * i + 1] << 8));
  printAudiblePart(mono, kRecordingRate);
  return 0;
}

struct Request {
  std::string source;
  int delayMs = 0;  // after the request before it
  SharedBytes image;
};

// Runs the requests on the event loop, as the saver's timers would, and
// checks what the player holds after each step.
class PlayRun {
 public:
  explicit PlayRun(std::vector<Request> requests)
      : requests_(std::move(requests)) {}

  void start() {
    clock_.start();
    makeRequest(0);
  }

  int failures() const { return failures_; }

 private:
  void makeRequest(std::size_t i) {
    Request& request = requests_[i];
    QElapsedTimer call;
    call.start();
    const qint64 atUs = clock_.nsecsElapsed() / 1000;
    const bool started = player_.play(request.image);
    lastRequestMs_ = clock_.elapsed();
    const double callMs = call.nsecsElapsed() / 1e6;
    std::printf("request %zu sound %s started %s call_ms %.3f at_ms %.1f\n",
                i + 1, request.source.c_str(), started ? "true" : "false",
                callMs, atUs / 1000.0);
    check(started == player_.isPlaying(), "playing exactly when started");
    if (started) check(request.image.use_count() > 1, "held while playing");
    if (i > 0) check(requests_[i - 1].image.use_count() == 1, "let go when replaced");

    if (i + 1 < requests_.size()) {
      QTimer::singleShot(requests_[i + 1].delayMs, Qt::PreciseTimer,
                         [this, i] { makeRequest(i + 1); });
    } else {
      waitForEnd();
    }
  }

  void waitForEnd() {
    if (player_.isPlaying() && clock_.elapsed() - lastRequestMs_ < kLongestWaitMs) {
      QTimer::singleShot(5, [this] { waitForEnd(); });
      return;
    }
    check(!player_.isPlaying(), "finished in time");
    std::printf("finished_ms %lld\n", static_cast<long long>(clock_.elapsed()));
    // A stream the player failed to end would still be heard, or seen on
    // the server, in this time.
    const qint64 stayMs = lastRequestMs_ + kStayAfterLastRequestMs - clock_.elapsed();
    QTimer::singleShot(std::max<qint64>(stayMs, kStayAfterEndMs), [this] {
      check(requests_.back().image.use_count() == 1, "let go when finished");
      QCoreApplication::exit(failures_ == 0 ? 0 : 1);
    });
  }

  void check(bool ok, const char* what) {
    std::printf("check %s: %s\n", what, ok ? "ok" : "FAILED");
    if (!ok) ++failures_;
  }

  std::vector<Request> requests_;
  SoundPlayer player_;
  QElapsedTimer clock_;
  qint64 lastRequestMs_ = 0;
  int failures_ = 0;
};

int play(const std::vector<std::string>& args) {
  if (args.size() % 2 == 0) return 2;
  std::vector<Request> requests;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    Request request;
    request.source = args[i];
    request.delayMs = i == 0 ? 0 : std::stoi(args[i - 1]);
    request.image = loadSound(request.source);
    if (!request.image)
      return std::fprintf(stderr, "cannot read %s\n", args[i].c_str()), 2;
    requests.push_back(std::move(request));
    if (i + 1 == args.size()) break;
  }
  PlayRun run(std::move(requests));
  QTimer::singleShot(0, [&run] { run.start(); });
  return QCoreApplication::exec();
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "span") return velmora::span(args[1]);
  if (args.size() == 2 && args[0] == "measure") return velmora::measure(args[1]);
  if (args.size() >= 2 && args[0] == "play")
    return velmora::play({args.begin() + 1, args.end()});
  std::fprintf(stderr,
               "usage: sound_probe play SOUND [DELAY_MS SOUND]... | "
               "span SOUND | measure FILE\n");
  return 2;
}
