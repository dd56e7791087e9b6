#include "platform/qt/qt_runtime.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <random>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/form_events.h"
#include "platform/picture_lookup.h"
#include "platform/posix/held_setting_writes.h"
#include "platform/posix/instance_lock.h"
#include "platform/random_source.h"
#include "platform/qt/asset_path.h"
#include "platform/posix/dispatch.h"
#include "platform/qt/end_on_signals.h"
#include "platform/qt/form_timers.h"
#include "platform/qt/gui_start.h"
#include "platform/x11/hack_request.h"
#include "platform/qt/host_window.h"
#include "platform/local_clock.h"
#include "platform/qt/message_box.h"
#include "platform/qt/options_dialog.h"
#include "platform/qt/picture_store.h"
#include "platform/qt/primary_screen.h"
#include "platform/qt/saver_window.h"
#include "platform/qt/screen_covers.h"
#include "platform/qt/twip_scale.h"
#include "platform/qt/x11_window_system.h"
#include "platform/sound/sound_loader.h"

namespace velmora {
namespace {

// The arguments after the program's path, as the host passed them, before
// Qt takes out the ones it knows.
std::string argumentString(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

// Read before Qt starts, so that a bad window id is told in one line and
// nothing of the window system is touched.
HackRequest hackRequestOrExit(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const char* variable = std::getenv("XSCREENSAVER_WINDOW");
  HackRequest request = readHackRequest(
      arguments, variable ? std::optional<std::string_view>(variable) : std::nullopt);
  if (!request.error.empty()) {
    std::fprintf(stderr, "velmora: %s\n", request.error.c_str());
    endProcess(1);
  }
  return request;
}

std::unique_ptr<HostWindow> hostWindowOrExit(const HackRequest& request) {
  if (!request.hackMode()) return nullptr;
  try {
    return std::make_unique<HostWindow>(request.target == HackRequest::Target::Window
                                            ? std::optional<std::uint32_t>(request.window)
                                            : std::nullopt);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    endProcess(1);
  }
}

std::uint64_t timerSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Pictures are decoded larger than they are drawn and let go at once.
// Once such a buffer is freed, glibc raises its mmap threshold past it and
// keeps later buffers of up to that size on the heap, whose memory then
// stays with the process; a fixed threshold gives every picture-sized
// buffer back to the system when it is freed.
void giveLargeBuffersBackWhenFreed() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

class QtRuntime::Impl {
 public:
  Impl(int& argc, char** argv, WallClock wallClock)
      : arguments(argumentString(argc, argv)),
        hack(hackRequestOrExit(argc, argv)),
        argc(argc),
        argv(argv),
        clock(wallClock),
        timers([this](TimerId id) { timerTick(id); }, wallClock),
        random(timerSeed()) {
    giveLargeBuffersBackWhenFreed();
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
  }

  // Qt starts at the first operation that needs the window system, so a
  // run that shows nothing (a preview, a second copy) needs no display.
  // An application the process already made is used as it is.
  void ensureGui() {
    if (guiStarted) return;
    guiStarted = true;
    if (!QCoreApplication::instance()) application = startGuiOrExit(argc, argv, hack.hackMode());
    host = hostWindowOrExit(hack);
    roomForATickOnTheConnection();
    endOnSignals([this](int signal) { endCleanly(signal); });
    // The daemon destroys the window as it stops the saver, sometimes
    // before its SIGTERM arrives.
    if (host) host->onDestroyed([this] { endCleanly(); });
  }

  // Asked to stop from outside: the lock is let go and the sound stream
  // closed before the process ends, so a new copy starts at once. Asked
  // by a signal, the process then ends by that signal.
  [[noreturn]] void endCleanly(int signal = 0) {
    player.reset();
    lock.release();
    if (signal != 0) endBySignal(signal);
    endProcess(0);
  }

  // Raises an event of Form1, only while Form1 is loaded.
  void raiseForm1(Form1Event event) {
    if (!form1) return;
    const SaverWindow::Handling handling(*form1);
    runHandler(eventName(event), [this, event] { raise(*program.form1, event); });
  }

  void timerTick(TimerId id) { raiseForm1(timerEvent(id)); }

  // The canvas follows the screen at every activation, inside the
  // handler, so a canvas that cannot be made is Activate's error.
  void activate() {
    if (!form1) return;
    const SaverWindow::Handling handling(*form1);
    runHandler(eventName(Form1Event::Activate), [this] {
      form1->fitCanvas();
      raise(*program.form1, Form1Event::Activate);
    });
  }

  // The window and its timers come into being with the first operation
  // that needs them, at the latest when the window is shown.
  SaverWindow& form1Window() {
    if (form1) return *form1;
    ensureGui();
    form1 = std::make_unique<SaverWindow>(
        pictures, SaverWindowEvents{
                      [this] { activate(); },
                      [this] { raiseForm1(Form1Event::KeyDown); },
                      [this] { raiseForm1(Form1Event::MouseMove); },
                  });
    timers.create(program.form1Timers);
    return *form1;
  }

  void unloadForm1() {
    form1Loaded = false;
    covers.reset();
    timers.destroy();
    if (!form1) return;
    form1->hide();
    // The window may be the one whose event is being handled right now.
    form1.release()->deleteLater();
  }

  // What the saver window covers; the primary screen while it is not
  // loaded.
  QSizeF areaTwips() {
    if (form1Loaded) return form1Window().areaTwips();
    ensureGui();
    return screenSizeTwips(primaryScreen());
  }

  SaverWindow& loadedForm1(const char* doing) {
    if (!form1Loaded) throw RuntimeError(std::string("cannot ") + doing + ": Form1 is not loaded");
    return form1Window();
  }

  FormTimers& form1Timers() {
    if (form1Loaded) form1Window();
    return timers;
  }

  OptionsDialog& openDialog() {
    if (!dialog) throw RuntimeError("the options dialog Form2 is not open");
    return *dialog;
  }

  void showOptionsDialog() {
    if (dialog) throw RuntimeError("the options dialog Form2 is already open");
    ensureGui();
    OptionsDialog shown(program.form2Dialog, *program.form2);
    dialog = &shown;
    struct Closed {
      OptionsDialog*& dialog;
      ~Closed() { dialog = nullptr; }
    } closed{dialog};
    runHandler(eventName(Form2Event::Load), [this] { raise(*program.form2, Form2Event::Load); });
    shown.exec();
  }

  static std::vector<std::uint8_t> readSound(const assets::SoundAsset& sound) {
    const QString path = assetPath(sound.file);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw RuntimeError("cannot read resource " + std::to_string(sound.number) + " from " +
                         path.toStdString());
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

  std::string arguments;
  HackRequest hack;
  int& argc;
  char** argv;
  bool guiStarted = false;
  std::unique_ptr<QApplication> application;
  std::unique_ptr<HostWindow> host;
  PictureStore pictures;
  // Each handler's writes, stored as it ends (dispatch.h).
  HeldSettingWrites settings;
  // What a daemon's hack was given on its command line wins over the store.
  std::vector<ArgumentSetting> argumentSettings;
  InstanceLock lock;
  LocalClock clock;
  ProgramDescription program;
  bool form1Loaded = false;
  std::unique_ptr<SaverWindow> form1;
  std::unique_ptr<ScreenCovers> covers;
  FormTimers timers;
  OptionsDialog* dialog = nullptr;
  std::unique_ptr<SoundLoader> player;
  ResourceCache resources{readSound};
  RandomSource random;
  // A daemon starts one copy per monitor at once: every copy draws, the
  // one that holds the lock alone plays the sounds. The others ask for it
  // again as they are about to play, so that one of them takes over the
  // sounds of a holder that was killed.
  bool silent = false;
};

QtRuntime::QtRuntime(int& argc, char** argv, WallClock wallClock)
    : impl_(std::make_unique<Impl>(argc, argv, std::move(wallClock))) {
  holdSettingWrites(impl_->settings, [this](const std::string& sentence) { messageBox(sentence); });
}

QtRuntime::~QtRuntime() { releaseSettingWrites(impl_->settings); }

int QtRuntime::run(const ProgramDescription& program) {
  impl_->program = program;
  if (impl_->hack.hackMode())
    impl_->argumentSettings = readSettingArguments(
        std::vector<std::string_view>(impl_->argv + 1, impl_->argv + impl_->argc),
        program.settingArguments);
  // Nothing may throw through Qt's event loop: every step that can fail
  // runs through runHandler, which reports it and ends the program.
  impl_->form1Loaded = true;
  runHandler(eventName(Form1Event::Load), [this] { raise(*impl_->program.form1, Form1Event::Load); });
  // Unloaded in its own Load, Form1 is never shown; with no window left
  // the program is over.
  if (!impl_->form1Loaded) return 0;
  runHandler("showing Form1", [this] {
    SaverWindow& form1 = impl_->form1Window();
    if (impl_->host) {
      form1.showInHost(*impl_->host);
    } else {
      // Covered first, so that the saver window is the one activated.
      impl_->covers = std::make_unique<ScreenCovers>(form1);
      form1.showOnPrimaryScreen();
    }
  });
  return QApplication::exec();
}

Picture QtRuntime::picture(Holder holder, std::int16_t index) {
  return checkedPicture(holder, index);
}

void QtRuntime::drawPicture(const Picture& picture, float x, float y) {
  impl_->loadedForm1("draw").drawPicture(picture, x, y);
}

void QtRuntime::drawPicture(const Picture& picture, float x, float y, float width,
                            float height) {
  impl_->loadedForm1("draw").drawPicture(picture, x, y, QSizeF(width, height));
}

float QtRuntime::screenWidth() { return float(impl_->areaTwips().width()); }

float QtRuntime::screenHeight() { return float(impl_->areaTwips().height()); }

DateTime QtRuntime::currentTime() { return impl_->clock.now(); }

void QtRuntime::reseedRandom() { impl_->random.reseed(timerSeed()); }

float QtRuntime::nextRandom() { return impl_->random.next(); }

std::string QtRuntime::readSetting(std::string_view application, std::string_view section,
                                   std::string_view key, std::string_view defaultValue) {
  if (const auto given = argumentSetting(impl_->argumentSettings, application, section, key))
    return std::string(*given);
  return impl_->settings.read(application, section, key, defaultValue);
}

void QtRuntime::writeSetting(std::string_view application, std::string_view section,
                             std::string_view key, std::string_view value) {
  if (const auto failure = impl_->settings.write(application, section, key, value))
    throw RuntimeError(*failure);
}

SharedBytes QtRuntime::loadResourceBytes(int number, std::string_view typeName) {
  return impl_->resources.load(number, typeName);
}

std::int16_t QtRuntime::previousInstanceRunning() {
  const bool another = impl_->lock.anotherCopyRuns();
  // A hack that ended here would be restarted by its daemon at once.
  if (impl_->hack.hackMode()) {
    impl_->silent = another;
    return kFalse;
  }
  return another ? kTrue : kFalse;
}

std::string QtRuntime::commandLine() { return impl_->arguments; }

void QtRuntime::showModal(Form form) {
  if (form != Form::Form2) throw RuntimeError("only the options dialog Form2 is shown modally");
  impl_->showOptionsDialog();
}

void QtRuntime::unloadForm(Form form) {
  if (form == Form::Form1) {
    impl_->unloadForm1();
  } else if (impl_->dialog) {
    impl_->dialog->done(QDialog::Rejected);
  }
}

void QtRuntime::endProgram() { throw ProgramEnded{0}; }

void QtRuntime::messageBox(std::string_view text) {
  impl_->ensureGui();
  // The saver window is no widget: it owns the box through the window
  // system instead, which keeps the box above it.
  showMessageBox(text, impl_->dialog, impl_->dialog ? nullptr : impl_->form1.get());
}

std::int32_t QtRuntime::getCursorPos(CursorPoint& point) {
  impl_->ensureGui();
  const QPoint position = pointerDevicePosition();
  point = CursorPoint{position.x(), position.y()};
  return 1;
}

std::int32_t QtRuntime::sndPlaySound(const SharedBytes& image, unsigned flags) {
  // Only images in memory are played; there are no sound files to name.
  if (!(flags & kSndMemory) || !image) return 0;
  if (impl_->silent) impl_->silent = impl_->lock.anotherCopyRuns();
  if (impl_->silent) return 0;
  impl_->ensureGui();
  if (!impl_->player) impl_->player = std::make_unique<SoundLoader>();
  return impl_->player->play(image) ? 1 : 0;
}

std::int16_t QtRuntime::timerEnabled(TimerId timer) {
  return impl_->form1Timers().enabled(timer) ? kTrue : kFalse;
}

void QtRuntime::setTimerEnabled(TimerId timer, std::int16_t enabled) {
  impl_->form1Timers().setEnabled(timer, enabled != kFalse);
}

std::int16_t QtRuntime::checkValue(int checkBox) { return impl_->openDialog().checkValue(checkBox); }

void QtRuntime::setCheckValue(int checkBox, std::int16_t value) {
  impl_->openDialog().setCheckValue(checkBox, value);
}

}  // namespace velmora
