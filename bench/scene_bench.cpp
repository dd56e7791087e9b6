// The time of one clock tick, one mouth step and one head step of the
// saver on the X11 runtime, at full HD and at 4K (and 4K at a desktop
// scale of 2, Xft.dpi 192).
//
//   velmora_scene_bench [--screen=WxH[@SCALE]] [Google Benchmark flags]
//
// Each screen gets an Xvfb of its size that the bench starts, with 96 x
// SCALE as its Xft.dpi, and the saver comes up there as `/s` brings it up,
// after its Activate. Each case runs the handler as the runtime raises a
// timer's event: from a timer of the runtime's own, so the runtime copies
// the handler's drawing to the window as the handler returns; at the next
// turn of its loop the bench asks the X server where the pointer is, and
// the answer comes only once the server has carried out every request
// before it, the copy included. The figure holds the drawing on the
// canvas, the copy to the window and the X server's share of both. The
// ".../draw" cases time the handler alone: the copy and the answer still
// follow each step, off the clock. A tick starts from cold caches, as it
// does after the second the saver slept, and samples the second after the
// last one, so the second hand moves as on the screen; the animation steps
// follow each other and start warm. Every case also counts the bytes a
// step writes to the X connection (x_bytes).
//
// The runtime's loop never returns, so Google Benchmark runs on a thread
// of its own and hands each step to the loop's thread, which times it
// (manual time): the hand-over is not in the figures. The scene's own
// timers are kept by the bench and never fire, so only the step under
// measure draws.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "platform/x11/x11_runtime.h"
#include "scene/form1.h"

namespace velmora {
namespace {

// A screen by its size in device pixels and the desktop's scale.
struct Screen {
  int width;
  int height;
  double scale;

  std::string name() const {
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    if (scale != 1) text += "@" + std::to_string(int(scale));
    return text;
  }
};

const std::vector<Screen> kScreens = {
    {1920, 1080, 1}, {3840, 2160, 1}, {3840, 2160, 2}};

// The saver's clock: the real time at the start, one second on for each
// tick.
std::int64_t clockMs = wallClockMs();

// A tick comes after a second in which the saver slept and the machine
// ran other work: the canvas, the pictures and Qt's own data are no longer
// in the processor's caches. Writing a buffer twice the size of the last
// cache level, off the clock, leaves them as cold as that.
void forgetCaches() {
  static std::vector<char> buffer = [] {
    const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return std::vector<char>(std::size_t(std::max(cache, 32L << 20)) * 2);
  }();
  for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = char(buffer[i] + 1);
  benchmark::DoNotOptimize(buffer.data());
  benchmark::ClobberMemory();
}


// What the scene sees of the runtime: the runtime itself, but for the
// scene's three timers, which the bench keeps switched on or off here and
// which never fire. A tick may start the mouth, a mouth step may end it:
// neither then draws beside the case measured.
class SceneRuntime : public Runtime {
 public:
  explicit SceneRuntime(Runtime& runtime) : runtime_(runtime) {
    for (const TimerDescription& timer : Form1::timers())
      enabled_[int(timer.id)] = timer.start == TimerStart::enabled;
  }

  int run(const ProgramDescription& program) override { return runtime_.run(program); }
  Picture picture(Holder holder, std::int16_t index) override {
    return runtime_.picture(holder, index);
  }
  void drawPicture(const Picture& picture, float x, float y) override {
    runtime_.drawPicture(picture, x, y);
  }
  void drawPicture(const Picture& picture, float x, float y, float width,
                   float height) override {
    runtime_.drawPicture(picture, x, y, width, height);
  }
  float screenWidth() override { return runtime_.screenWidth(); }
  float screenHeight() override { return runtime_.screenHeight(); }
  DateTime currentTime() override { return runtime_.currentTime(); }
  void reseedRandom() override { runtime_.reseedRandom(); }
  float nextRandom() override { return runtime_.nextRandom(); }
  std::string readSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view defaultValue) override {
    return runtime_.readSetting(application, section, key, defaultValue);
  }
  void writeSetting(std::string_view application, std::string_view section,
                    std::string_view key, std::string_view value) override {
    runtime_.writeSetting(application, section, key, value);
  }
  SharedBytes loadResourceBytes(int number, std::string_view typeName) override {
    return runtime_.loadResourceBytes(number, typeName);
  }
  std::int16_t previousInstanceRunning() override { return runtime_.previousInstanceRunning(); }
  std::string commandLine() override { return runtime_.commandLine(); }
  void showModal(Form form) override { runtime_.showModal(form); }
  void unloadForm(Form form) override { runtime_.unloadForm(form); }
  [[noreturn]] void endProgram() override {
    runtime_.endProgram();
    std::abort();  // not reached: the runtime's end never comes back
  }
  void messageBox(std::string_view text) override { runtime_.messageBox(text); }
  std::int32_t getCursorPos(CursorPoint& point) override { return runtime_.getCursorPos(point); }
  std::int32_t sndPlaySound(const SharedBytes& image, unsigned flags) override {
    return runtime_.sndPlaySound(image, flags);
  }
  std::int16_t timerEnabled(TimerId timer) override {
    return enabled_[int(timer)] ? kTrue : kFalse;
  }
  void setTimerEnabled(TimerId timer, std::int16_t enabled) override {
    enabled_[int(timer)] = enabled != kFalse;
  }
  std::int16_t checkValue(int checkBox) override { return runtime_.checkValue(checkBox); }
  void setCheckValue(int checkBox, std::int16_t value) override {
    runtime_.setCheckValue(checkBox, value);
  }

 private:
  Runtime& runtime_;
  bool enabled_[3] = {};
};

enum class Step { tick, mouthStep, headStep };

// One step as the loop's thread measured it.
struct Outcome {
  double handlerSeconds = 0;  // the handler alone
  double copiedSeconds = 0;   // up to the X server's answer after the copy
  long long bytes = 0;        // written to the X connection
};

// The hand-over between the benchmark's thread and the runtime's loop:
// one step at a time, each asked for and then waited for.
class StepChannel {
 public:
  // The benchmark's side.
  Outcome run(Step step) {
    std::unique_lock<std::mutex> lock(mutex_);
    asked_ = Asked{step, false};
    outcome_.reset();
    changed_.notify_all();
    changed_.wait(lock, [this] { return outcome_.has_value(); });
    return *outcome_;
  }
  void finish() {
    const std::lock_guard<std::mutex> lock(mutex_);
    asked_ = Asked{Step::tick, true};
    changed_.notify_all();
  }

  // The loop's side: the next step, or none once the cases are over.
  std::optional<Step> next() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return asked_.has_value(); });
    const Asked asked = *asked_;
    asked_.reset();
    if (asked.finished) return std::nullopt;
    return asked.step;
  }
  void done(const Outcome& outcome) {
    const std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = outcome;
    changed_.notify_all();
  }

 private:
  struct Asked {
    Step step;
    bool finished;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Asked> asked_;
  std::optional<Outcome> outcome_;
};

// What this thread has written so far, to the X connection above all.
long long bytesWritten() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The saver window as the runtime sees it: the scene's own Load,
// Activate, KeyDown and MouseMove, and for its one timer, due at every
// turn of the loop once the scene is up, the step the benchmark asks for.
class BenchForm : public Form1Events {
 public:
  BenchForm(Form1Events& scene, Form1& form1, Runtime& runtime, StepChannel& channel,
            std::function<void()> startCases, std::function<void()> endCases)
      : scene_(scene),
        form1_(form1),
        runtime_(runtime),
        channel_(channel),
        startCases_(std::move(startCases)),
        endCases_(std::move(endCases)) {}

  void Load() override { scene_.Load(); }
  void Activate() override {
    scene_.Activate();
    if (started_) return;
    started_ = true;
    runtime_.setTimerEnabled(TimerId::Timer1, kTrue);
    startCases_();
  }
  void KeyDown() override { scene_.KeyDown(); }
  void MouseMove() override { scene_.MouseMove(); }

  void Timer1Timer() override {
    if (inFlight_) {
      // Its answer comes after the copy the runtime sent as the step
      // returned.
      CursorPoint pointer;
      runtime_.getCursorPos(pointer);
      outcome_.copiedSeconds = secondsSince(start_);
      outcome_.bytes = bytesWritten() - bytesBefore_;
      inFlight_ = false;
      channel_.done(outcome_);
    }
    const std::optional<Step> step = channel_.next();
    if (!step) {
      endCases_();
      runtime_.endProgram();
    }
    prepare(*step);
    bytesBefore_ = bytesWritten();
    start_ = std::chrono::steady_clock::now();
    switch (*step) {
      case Step::tick: form1_.Timer1Timer(); break;
      case Step::mouthStep: form1_.Timer2Timer(); break;
      case Step::headStep: form1_.Timer3Timer(); break;
    }
    outcome_.handlerSeconds = secondsSince(start_);
    inFlight_ = true;
  }
  void Timer2Timer() override {}
  void Timer3Timer() override {}

 private:
  // Off the clock: every tick a second later than the last, from cold
  // caches; the mouth at frames 1 to 8 in turn, so that the step never
  // reaches its end and every one paints a frame; the head at frames 5 to
  // 8, moving outwards, every step painting one.
  void prepare(Step step) {
    SaverState& s = form1_.state();
    switch (step) {
      case Step::tick:
        forgetCaches();
        clockMs += 1000;
        break;
      case Step::mouthStep:
        s.mouthFrame = mouthFrame_;
        mouthFrame_ = std::int16_t((mouthFrame_ + 1) % 8);
        break;
      case Step::headStep:
        s.headIdle = 0;
        s.headStep = 1;
        s.headFrame = std::int16_t(4 + headStep_);
        headStep_ = std::int16_t((headStep_ + 1) % 4);
        break;
    }
  }

  Form1Events& scene_;
  Form1& form1_;
  Runtime& runtime_;
  StepChannel& channel_;
  std::function<void()> startCases_;
  std::function<void()> endCases_;
  bool started_ = false;
  bool inFlight_ = false;
  std::chrono::steady_clock::time_point start_;
  long long bytesBefore_ = 0;
  Outcome outcome_;
  std::int16_t mouthFrame_ = 0;
  std::int16_t headStep_ = 0;
};

// An animation's pictures are decoded and sent at their first drawing:
// its steps are measured as in a saver that has animated once, after a
// round of every frame off the clock. The tick's pictures were sent at
// Activate.
void step(benchmark::State& state, StepChannel* channel, Step which, bool copied) {
  if (which != Step::tick)
    for (int frame = 0; frame < 8; ++frame) channel->run(which);
  double bytes = 0;
  for (auto _ : state) {
    const Outcome outcome = channel->run(which);
    state.SetIterationTime(copied ? outcome.copiedSeconds : outcome.handlerSeconds);
    bytes += double(outcome.bytes);
  }
  state.counters["x_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

// Enough steps for a steady median, counted here: left to Google
// Benchmark, the time on the clock alone would decide, and the cache
// clearing before a tick and the hand-over after every step, both off the
// clock, take far longer than a step itself (a step's own drawing is a few
// requests queued for the X server), so a case would run for minutes.
constexpr benchmark::IterationCount kColdTicks = 300;
constexpr benchmark::IterationCount kSteps = 1000;

void registerCases(const Screen& screen, StepChannel* channel) {
  const std::string size = screen.name();
  benchmark::AddCustomContext("screen", size);
  for (bool copied : {true, false}) {
    const std::string suffix = copied ? "" : "/draw";
    benchmark::RegisterBenchmark(("Timer1Timer/" + size + suffix).c_str(), step, channel,
                                 Step::tick, copied)
        ->Iterations(kColdTicks)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("Timer2Timer/" + size + suffix).c_str(), step, channel,
                                 Step::mouthStep, copied)
        ->Iterations(kSteps)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("Timer3Timer/" + size + suffix).c_str(), step, channel,
                                 Step::headStep, copied)
        ->Iterations(kSteps)
        ->UseManualTime();
  }
}

// An Xvfb of the screen's size, on a display number it picks itself; its
// pid, or 0 if it did not start. It keeps its resources (Xft.dpi) when its
// last client leaves.
pid_t startXServer(const Screen& screen) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 0;
  const pid_t server = fork();
  if (server == 0) {
    close(pipeEnds[0]);
    const std::string fd = std::to_string(pipeEnds[1]);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  char number[32] = {};
  const ssize_t got = server > 0 ? read(pipeEnds[0], number, sizeof number - 1) : 0;
  close(pipeEnds[0]);
  if (got <= 0) {
    std::fprintf(stderr, "Xvfb did not start\n");
    if (server > 0) kill(server, SIGTERM);
    return 0;
  }
  setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
  return server;
}


// The desktop's scale as desktops set it: the X resources' Xft.dpi, 96 a
// unit, on the root window. A scale of 1 leaves the server without one.
bool setScale(const Screen& screen) {
  if (screen.scale == 1) return true;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot reach the bench's X server\n");
    xcb_disconnect(c);
    return false;
  }
  const std::string resources =
      "Xft.dpi:\t" + std::to_string(std::lround(96 * screen.scale)) + "\n";
  xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root->root, XCB_ATOM_RESOURCE_MANAGER,
                      XCB_ATOM_STRING, 8, std::uint32_t(resources.size()), resources.data());
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return true;
}

// A private runtime folder and settings folder, so the bench neither meets
// a saver running beside it nor reads the user's switches. The sounds and
// the head are off there: no tick starts a chime or the head. The tick
// still reads the switches and draws its random number; the mouth stays
// on for its own case.
std::string prepareFolders() {
  char folder[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(folder)) std::perror("mkdtemp");
  const std::string base = folder;
  std::filesystem::create_directories(base + "/velmora");
  std::ofstream(base + "/velmora/velmora.ini") << "[settings]\n1=0\n2=0\n3=0\n4=0\n";
  setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  unsetenv("XSCREENSAVER_WINDOW");
  return base;
}

// The saver as `/s` brings it up, on the X server of DISPLAY: run() raises
// Load, shows the window and raises Activate, which starts the cases; the
// last of them ends the process.
int runCases(const Screen& screen, int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  static char programName[] = "velmora";
  static char saverArgument[] = "/s";
  static char* saverArgv[] = {programName, saverArgument, nullptr};
  X11Runtime runtime(2, saverArgv, [] { return clockMs; });
  SceneRuntime seen(runtime);
  Program program(seen);
  ProgramDescription description = program.description();
  StepChannel channel;
  std::thread cases;
  BenchForm form(
      *description.form1, program.form1(), runtime, channel,
      [&] {
        registerCases(screen, &channel);
        cases = std::thread([&channel] {
          benchmark::RunSpecifiedBenchmarks();
          benchmark::Shutdown();
          std::cout.flush();
          std::fflush(stdout);
          channel.finish();
        });
      },
      [&] { cases.join(); });
  description.form1 = &form;
  description.form1Timers = {
      {TimerId::Timer1, 0, TimerStart::disabled, TimerPace::everyInterval}};
  runtime.run(description);
  std::fprintf(stderr, "the saver ended before its cases\n");
  return 1;
}

// The X server and the folders belong to this process, which outlives the
// saver's: they go however the saver ends.
int runAt(const Screen& screen, int argc, char** argv) {
  const pid_t xServer = startXServer(screen);
  if (!xServer) return 1;
  int status = 1;
  if (setScale(screen)) {
    const std::string folder = prepareFolders();
    std::fflush(stdout);
    const pid_t saver = fork();
    if (saver == 0) _exit(runCases(screen, argc, argv));
    int saverStatus = 0;
    if (saver > 0 && waitpid(saver, &saverStatus, 0) == saver && WIFEXITED(saverStatus))
      status = WEXITSTATUS(saverStatus);
    std::filesystem::remove_all(folder);
  }
  kill(xServer, SIGTERM);
  waitpid(xServer, nullptr, 0);
  return status;
}

bool parseScreen(const char* text, Screen& screen) {
  screen.scale = 1;
  return std::sscanf(text, "%dx%d@%lf", &screen.width, &screen.height, &screen.scale) >= 2 &&
         screen.width > 0 && screen.height > 0 && screen.scale > 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using velmora::Screen;
  std::vector<char*> rest;
  std::vector<Screen> screens;
  for (int i = 0; i < argc; ++i) {
    Screen screen;
    if (std::strncmp(argv[i], "--screen=", 9) == 0) {
      if (!velmora::parseScreen(argv[i] + 9, screen)) {
        std::fprintf(stderr, "--screen=WIDTHxHEIGHT[@SCALE]\n");
        return 2;
      }
      screens.push_back(screen);
    } else {
      rest.push_back(argv[i]);
    }
  }
  const int restCount = int(rest.size());
  rest.push_back(nullptr);
  if (screens.empty()) screens = velmora::kScreens;
  int status = 0;
  for (const Screen& screen : screens)
    if (velmora::runAt(screen, restCount, rest.data()) != 0) status = 1;
  return status;
}
