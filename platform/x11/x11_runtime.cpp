#include "platform/x11/x11_runtime.h"

#include <malloc.h>
#include <poll.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/activation.h"
#include "platform/dialog_model.h"
#include "platform/errors.h"
#include "platform/form_events.h"
#include "platform/form_timer_table.h"
#include "platform/local_clock.h"
#include "platform/picture_lookup.h"
#include "platform/posix/dispatch.h"
#include "platform/posix/held_setting_writes.h"
#include "platform/posix/instance_lock.h"
#include "platform/random_source.h"
#include "platform/twips.h"
#include "platform/sound/sound_loader.h"
#include "platform/x11/dialog_module.h"
#include "platform/x11/embedded_assets.h"
#include "platform/x11/hack_request.h"
#include "platform/x11/server_canvas.h"
#include "platform/x11/server_pictures.h"
#include "platform/x11/x_display.h"
#include "platform/x11/x_drawing_target.h"

namespace velmora {
namespace {

std::string argumentString(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

HackRequest hackRequestOrExit(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const char* variable = std::getenv("XSCREENSAVER_WINDOW");
  HackRequest request = readHackRequest(
      arguments, variable ? std::optional<std::string_view>(variable) : std::nullopt);
  if (!request.error.empty()) {
    std::fprintf(stderr, "velmora: %s\n", request.error.c_str());
    endProcess(1);
  }
  return request;
}

// A launcher may have left these ignored (a shell does so for background
// commands); each of them ends the saver by that signal, as a program
// that keeps nothing to clean up may let the system do.
void endBySignalsAtOnce() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

std::int64_t monotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

class X11Runtime::Impl {
 public:
  Impl(int argc, char** argv, WallClock wallClock)
      : arguments(argumentString(argc, argv)),
        argv(argv, argv + argc + 1),
        hack(hackRequestOrExit(argc, argv)),
        wallClock(wallClock ? std::move(wallClock) : WallClock(wallClockMs)),
        clock(this->wallClock),
        random(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {
    endBySignalsAtOnce();
  }

  // --- The display --------------------------------------------------------

  XDisplay& displayOrExit() {
    if (display) return *display;
    // A display may keep the program waiting for seconds before it gives
    // up on it: meanwhile another copy may start, and must not be kept out
    // by a lock this one holds for nothing.
    const bool heldTheLock = holdsTheLock;
    if (heldTheLock) lock.release();
    OpenedDisplay opened = openDisplay();
    if (heldTheLock) takeTheLockAgain();
    if (!opened.display) {
      std::fprintf(stderr, "velmora: %s\n", opened.error.c_str());
      endProcess(1);
    }
    display = std::move(opened.display);
    const Resolution resolution = dotsPerInch(*display);
    if (!resolution.error.empty()) {
      std::fprintf(stderr, "velmora: %s\n", resolution.error.c_str());
      endProcess(1);
    }
    dots = resolution.dotsPerInch;
    return *display;
  }

  // Another copy that took the lock while this one waited for the display
  // runs the saver: this one ends, as a second copy does, or as a hack
  // leaves the sounds to it.
  void takeTheLockAgain() {
    if (!lock.anotherCopyRuns()) return;
    holdsTheLock = false;
    if (hack.hackMode())
      silent = true;
    else
      endProcess(0);
  }

  xcb_connection_t* connection() { return displayOrExit().connection; }

  // The area the scene is laid out in, in device pixels; before the saver
  // shows, the one it will show in.
  PixelRect layoutArea() {
    XDisplay& shown = displayOrExit();
    if (hack.hackMode()) return hostSize.empty() ? hostArea() : hostSize;
    return sceneArea.empty() ? monitors(shown).front() : sceneArea;
  }

  PixelRect hostArea() {
    const auto geometry = ReplyPointer<xcb_get_geometry_reply_t>(
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), hostWindow()), nullptr),
        &std::free);
    if (!geometry) {
      std::fprintf(stderr, "velmora: there is no window 0x%x to draw in\n", hostWindow());
      endProcess(1);
    }
    return {0, 0, geometry->width, geometry->height};
  }

  xcb_window_t hostWindow() {
    return hack.target == HackRequest::Target::Window ? hack.window
                                                       : displayOrExit().screen->root;
  }

  float areaTwips(int pixels) const { return pixelsToTwips(pixels, dots); }

  // --- Showing the saver ----------------------------------------------------

  xcb_window_t makeOwnWindow(const PixelRect& area, bool scene) {
    XDisplay& shown = displayOrExit();
    xcb_connection_t* c = shown.connection;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_POINTER_MOTION |
                               (scene ? XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_FOCUS_CHANGE : 0);
    // The scene's window is repainted from the canvas, so the server need
    // not clear it first; a cover is plain opaque black.
    const std::uint32_t values[] = {scene ? std::uint32_t(XCB_BACK_PIXMAP_NONE)
                                          : ServerCanvas::kOpaqueBlack,
                                    1, mask, cursor};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, shown.screen->root, std::int16_t(area.x),
                      std::int16_t(area.y), std::uint16_t(area.width), std::uint16_t(area.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, shown.screen->root_visual,
                      (scene ? XCB_CW_BACK_PIXMAP : XCB_CW_BACK_PIXEL) | XCB_CW_OVERRIDE_REDIRECT |
                          XCB_CW_EVENT_MASK | XCB_CW_CURSOR,
                      values);
    describeSaverWindow(shown, window, scene ? "Form1" : "Velmora cover");
    return window;
  }

  void coverOtherMonitors() {
    xcb_connection_t* c = connection();
    for (xcb_window_t cover : covers) xcb_destroy_window(c, cover);
    covers.clear();
    const std::vector<PixelRect> all = monitors(*display);
    for (std::size_t i = 1; i < all.size(); ++i) {
      covers.push_back(makeOwnWindow(all[i], false));
      xcb_map_window(c, covers.back());
    }
    // The scene stays above its covers.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, sceneWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  }

  // The server tells of a monitor set or taken away by a ConfigureNotify
  // of the root window, and of other changes by RandR's own events.
  // Each monitor but the primary one covered anew; the scene follows the
  // primary one, laid out again if its size changed.
  void monitorsChanged() {
    coverOtherMonitors();
    const PixelRect primary = monitors(*display).front();
    if (primary == sceneArea) return;
    sceneArea = primary;
    const std::uint32_t place[] = {std::uint32_t(primary.x), std::uint32_t(primary.y),
                                   std::uint32_t(primary.width), std::uint32_t(primary.height)};
    xcb_configure_window(connection(), sceneWindow,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         place);
    activate();
  }

  void followTheMonitors() {
    const std::uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection(), display->screen->root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection(), &xcb_randr_id);
    if (!randr || !randr->present) return;
    randrEvent = randr->first_event;
    xcb_randr_select_input(connection(), display->screen->root,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
  }

  // Another client may hold the keyboard for a moment as the saver comes
  // up (a launcher's own grab): asked again for up to a second.
  void takeTheKeyboard() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const auto reply = ReplyPointer<xcb_grab_keyboard_reply_t>(
          xcb_grab_keyboard_reply(connection(),
                                  xcb_grab_keyboard(connection(), 0, sceneWindow, XCB_CURRENT_TIME,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                  nullptr),
          &std::free);
      if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) return;
      poll(nullptr, 0, 50);
    }
  }

  // The scene's window is made here and mapped only once Activate has
  // drawn the canvas, so its first frame is the scene, not what lay under
  // it.
  void makeOwnWindows() {
    XDisplay& shown = displayOrExit();
    cursor = blankCursor(shown);
    sceneArea = monitors(shown).front();
    sceneWindow = makeOwnWindow(sceneArea, true);
    drawWindow = sceneWindow;
    coverOtherMonitors();
    followTheMonitors();
  }

  void mapOwnWindows() {
    xcb_map_window(connection(), sceneWindow);
    takeTheKeyboard();
  }

  void showInHost() {
    xcb_connection_t* c = connection();
    drawWindow = hostWindow();
    const auto attributes = ReplyPointer<xcb_get_window_attributes_reply_t>(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, drawWindow), nullptr),
        &std::free);
    if (!attributes) {
      std::fprintf(stderr, "velmora: there is no window 0x%x to draw in\n", drawWindow);
      endProcess(1);
    }
    // This client's own mask on the daemon's window: the daemon keeps its
    // input, the saver follows its size, its exposures and its end.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    xcb_change_window_attributes(c, drawWindow, XCB_CW_EVENT_MASK, &mask);
    // The daemon's window keeps the cursor it is given after the saver
    // ends, which it destroys anyway; the root window would keep the
    // desktop's pointer hidden for good.
    if (hack.target == HackRequest::Target::Window) {
      cursor = blankCursor(*display);
      xcb_change_window_attributes(c, drawWindow, XCB_CW_CURSOR, &cursor);
    }
    hostSize = hostArea();
  }

  // --- Activate and the canvas --------------------------------------------

  void activate() {
    runHandler(eventName(Form1Event::Activate), [this] {
      fitCanvas();
      raise(*program.form1, Form1Event::Activate);
    });
    present();
    letGoOfEmbeddedAssets();
    // The decoded pictures were freed as they reached the server, but the
    // allocator keeps what it once had (a large block raises its bar for
    // giving memory back): the saver has no use for it until the next
    // activation.
    malloc_trim(0);
  }

  // The canvas follows the window's size at every activation, and every
  // picture is made afresh for the scene laid out now.
  void fitCanvas() {
    const PixelRect area = hack.hackMode() ? hostSize : sceneArea;
    if (!target.window) target = describeWindow(connection(), drawWindow);
    if (!pictures) pictures = std::make_unique<ServerPictures>(connection(), target);
    pictures->clear();
    if (!canvas || canvas->width() != area.width || canvas->height() != area.height) {
      canvas.reset();
      canvas = std::make_unique<ServerCanvas>(connection(), target, area.width, area.height);
    }
  }

  void present() {
    if (canvas && drawWindow) canvas->present(drawWindow);
  }

  void draw(const Picture& picture, double x, double y, std::optional<double> width,
            std::optional<double> height) {
    if (!form1Loaded) throw RuntimeError("cannot draw: Form1 is not loaded");
    if (!canvas) throw RuntimeError("cannot draw before Form1 is activated");
    const auto asset = assets::findPicture(picture.holder, picture.index);
    if (!asset) throw RuntimeError("no picture " + assets::pictureName(picture));
    checkDrawnPlace(picture, x, y, width, height);
    const int left = twipsToPixels(x, dots);
    const int top = twipsToPixels(y, dots);
    const int w = width ? twipsToPixels(*width, dots) : naturalPixels(asset->width, dots);
    const int h = height ? twipsToPixels(*height, dots) : naturalPixels(asset->height, dots);
    if (w <= 0 || h <= 0) return;
    canvas->draw(pictures->get(*asset, w, h), left, top);
  }

  // --- Events ----------------------------------------------------------------

  // Raises an event of Form1, only while Form1 is loaded; its drawings go
  // to the window as it returns.
  void raiseForm1(Form1Event event) {
    if (!form1Loaded) return;
    runHandler(eventName(event), [this, event] { raise(*program.form1, event); });
    present();
  }

  void handle(xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == 0) return refused(reinterpret_cast<xcb_generic_error_t*>(event));
    if (randrEvent && (type == randrEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                       type == randrEvent + XCB_RANDR_NOTIFY)) {
      if (!hack.hackMode()) monitorsChanged();
      return;
    }
    switch (type) {
      case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
        if (expose->window != drawWindow || !canvas) return;
        canvas->exposed({expose->x, expose->y, expose->width, expose->height});
        if (expose->count == 0) present();
        return;
      }
      case XCB_KEY_PRESS:
        if (!hack.hackMode() && activation.shownOnce()) raiseForm1(Form1Event::KeyDown);
        return;
      case XCB_MOTION_NOTIFY:
        if (!hack.hackMode() && activation.shownOnce()) raiseForm1(Form1Event::MouseMove);
        return;
      case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<xcb_focus_out_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_NORMAL) activation.deactivated();
        return;
      }
      case XCB_FOCUS_IN: {
        const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_NORMAL && activation.activated()) activate();
        return;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (!hack.hackMode() && configure->window == display->screen->root) return monitorsChanged();
        if (!hack.hackMode() || configure->window != drawWindow) return;
        if (configure->width == hostSize.width && configure->height == hostSize.height) return;
        hostSize = {0, 0, configure->width, configure->height};
        activate();
        return;
      }
      case XCB_DESTROY_NOTIFY:
        // The daemon destroys its window as it stops the saver, sometimes
        // before its SIGTERM arrives.
        if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == drawWindow)
          endProcess(0);
        return;
    }
  }

  // An error event: in hack mode the daemon's window may have gone before
  // its DestroyNotify came; anything else is a failure of ours.
  void refused(const xcb_generic_error_t* error) {
    if (hack.hackMode() && error->error_code == XCB_WINDOW) endProcess(0);
    if (hack.hackMode() && error->error_code == XCB_DRAWABLE && error->resource_id == drawWindow)
      endProcess(0);
    std::fprintf(stderr, "velmora: the X server refused a request (error %d, request %d)\n",
                 error->error_code, error->major_code);
    endProcess(1);
  }

  // --- Timers ------------------------------------------------------------

  TimerInstant now() const { return TimerInstant{monotonicMs(), wallClock()}; }

  int millisecondsToNextTimer() const {
    std::optional<std::int64_t> first;
    for (const TimerDescription& description : program.form1Timers)
      if (const auto at = timers.wakeUpAt(description.id); at && (!first || *at < *first)) first = at;
    if (!first) return -1;
    return int(std::clamp<std::int64_t>(*first - monotonicMs(), 0, 60'000));
  }

  void fireDueTimers() {
    for (const TimerDescription& description : program.form1Timers) {
      const auto at = timers.wakeUpAt(description.id);
      if (!at || *at > monotonicMs()) continue;
      if (timers.wokeUp(description.id, now())) raiseForm1(timerEvent(description.id));
    }
  }

  [[noreturn]] void eventLoop() {
    xcb_connection_t* c = connection();
    pollfd watched{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
      xcb_flush(c);
      // Events that came while a request waited for its reply (the
      // keyboard's grab, the pointer's place) are in xcb's queue, no longer
      // on the socket: waiting on the socket first would leave them there
      // until the next tick.
      xcb_generic_event_t* event = xcb_poll_for_queued_event(c);
      // A wait that ended with the timer has nothing to read.
      if (!event && poll(&watched, 1, millisecondsToNextTimer()) != 0) event = xcb_poll_for_event(c);
      for (; event; event = xcb_poll_for_event(c)) {
        handle(event);
        std::free(event);
      }
      if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "velmora: the connection to the display broke\n");
        endProcess(1);
      }
      fireDueTimers();
    }
  }

  // --- The options dialog ---------------------------------------------------

  DialogWindow& openDialog() {
    checkDialogOpen(dialog != nullptr);
    return *dialog;
  }

  std::string arguments;
  std::vector<char*> argv;  // with the null after the last, as main had it
  HackRequest hack;
  WallClock wallClock;
  LocalClock clock;
  RandomSource random;
  std::unique_ptr<XDisplay> display;
  double dots = 96;
  ProgramDescription program;
  bool form1Loaded = false;
  ActivationRule activation;
  FormTimerTable timers;
  xcb_cursor_t cursor = XCB_NONE;
  xcb_window_t sceneWindow = XCB_NONE;
  xcb_window_t drawWindow = XCB_NONE;
  std::vector<xcb_window_t> covers;
  PixelRect hostSize;
  PixelRect sceneArea;  // the primary monitor's, on our own windows
  std::uint8_t randrEvent = 0;
  DrawTarget target;
  std::unique_ptr<ServerPictures> pictures;
  std::unique_ptr<ServerCanvas> canvas;
  HeldSettingWrites settings;
  std::vector<ArgumentSetting> argumentSettings;
  InstanceLock lock;
  // Copies of a hack on several monitors all draw; the one that holds the
  // lock plays the sounds, and the others ask for it again as they are
  // about to play, so that one takes over from a holder that was killed.
  bool silent = false;
  bool holdsTheLock = false;
  std::unique_ptr<SoundLoader> player;
  ResourceCache resources{[](const assets::SoundAsset& sound) {
    const auto bytes = embeddedAsset(sound.file);
    if (bytes.empty()) throw RuntimeError("no embedded file " + std::string(sound.file));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }};
  std::unique_ptr<DialogModule> dialogModule;
  DialogWindow* dialog = nullptr;
};

X11Runtime::X11Runtime(int argc, char** argv, WallClock wallClock)
    : impl_(std::make_unique<Impl>(argc, argv, std::move(wallClock))) {
  holdSettingWrites(impl_->settings, [this](const std::string& sentence) { messageBox(sentence); });
}

X11Runtime::~X11Runtime() { releaseSettingWrites(impl_->settings); }

int X11Runtime::run(const ProgramDescription& program) {
  Impl& m = *impl_;
  m.program = program;
  if (m.hack.hackMode())
    m.argumentSettings = readSettingArguments(
        std::vector<std::string_view>(m.argv.begin() + 1, m.argv.end() - 1), program.settingArguments);
  m.form1Loaded = true;
  m.timers.create(program.form1Timers, m.now());
  runHandler(eventName(Form1Event::Load), [&m] { raise(*m.program.form1, Form1Event::Load); });
  // Unloaded in its own Load, Form1 is never shown; with no window left
  // the program is over.
  if (!m.form1Loaded) return 0;
  runHandler("showing Form1", [&m] {
    if (m.hack.hackMode())
      m.showInHost();
    else
      m.makeOwnWindows();
  });
  if (m.activation.shown()) m.activate();
  if (!m.hack.hackMode() && m.form1Loaded) m.mapOwnWindows();
  m.eventLoop();
}

Picture X11Runtime::picture(Holder holder, std::int16_t index) { return checkedPicture(holder, index); }

void X11Runtime::drawPicture(const Picture& picture, float x, float y) {
  impl_->draw(picture, x, y, std::nullopt, std::nullopt);
}

void X11Runtime::drawPicture(const Picture& picture, float x, float y, float width, float height) {
  impl_->draw(picture, x, y, width, height);
}

float X11Runtime::screenWidth() { return impl_->areaTwips(impl_->layoutArea().width); }

float X11Runtime::screenHeight() { return impl_->areaTwips(impl_->layoutArea().height); }

DateTime X11Runtime::currentTime() { return impl_->clock.now(); }

void X11Runtime::reseedRandom() {
  impl_->random.reseed(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

float X11Runtime::nextRandom() { return impl_->random.next(); }

std::string X11Runtime::readSetting(std::string_view application, std::string_view section,
                                    std::string_view key, std::string_view defaultValue) {
  if (const auto given = argumentSetting(impl_->argumentSettings, application, section, key))
    return std::string(*given);
  return impl_->settings.read(application, section, key, defaultValue);
}

void X11Runtime::writeSetting(std::string_view application, std::string_view section,
                              std::string_view key, std::string_view value) {
  if (const auto failure = impl_->settings.write(application, section, key, value))
    throw RuntimeError(*failure);
}

SharedBytes X11Runtime::loadResourceBytes(int number, std::string_view typeName) {
  return impl_->resources.load(number, typeName);
}

std::int16_t X11Runtime::previousInstanceRunning() {
  const bool another = impl_->lock.anotherCopyRuns();
  impl_->holdsTheLock = !another;
  // A hack that ended here would be restarted by its daemon at once.
  if (impl_->hack.hackMode()) {
    impl_->silent = another;
    return kFalse;
  }
  return another ? kTrue : kFalse;
}

std::string X11Runtime::commandLine() { return impl_->arguments; }

void X11Runtime::showModal(Form form) {
  Impl& m = *impl_;
  checkShowModal(form, m.dialog != nullptr);
  // Qt would wait for ever on a display that does not answer: asked first.
  m.displayOrExit();
  if (!m.dialogModule) m.dialogModule = loadDialogModule(m.argv);
  std::unique_ptr<DialogWindow> shown = m.dialogModule->makeDialog(
      m.program.form2Dialog, [&m](Form2Event event) {
        runHandler(eventName(event), [&m, event] { raise(*m.program.form2, event); });
      });
  m.dialog = shown.get();
  struct Closed {
    DialogWindow*& dialog;
    ~Closed() { dialog = nullptr; }
  } closed{m.dialog};
  runHandler(eventName(Form2Event::Load), [&m] { raise(*m.program.form2, Form2Event::Load); });
  shown->exec();
}

void X11Runtime::unloadForm(Form form) {
  Impl& m = *impl_;
  if (form == Form::Form1) {
    m.form1Loaded = false;
    m.timers.destroy();
    if (m.display && m.sceneWindow) xcb_destroy_window(m.display->connection, m.sceneWindow);
    m.sceneWindow = XCB_NONE;
  } else if (m.dialog) {
    m.dialog->close();
  }
}

void X11Runtime::endProgram() { throw ProgramEnded{0}; }

void X11Runtime::messageBox(std::string_view text) {
  Impl& m = *impl_;
  m.displayOrExit();
  if (!m.dialogModule) m.dialogModule = loadDialogModule(m.argv);
  m.dialogModule->messageBox(text, m.dialog);
}

std::int32_t X11Runtime::getCursorPos(CursorPoint& point) {
  const auto position = pointerPosition(impl_->displayOrExit());
  if (!position) return 0;
  point = *position;
  return 1;
}

std::int32_t X11Runtime::sndPlaySound(const SharedBytes& image, unsigned flags) {
  Impl& m = *impl_;
  // Only images in memory are played; there are no sound files to name.
  if (!(flags & kSndMemory) || !image) return 0;
  if (m.silent) m.silent = m.lock.anotherCopyRuns();
  m.holdsTheLock = !m.silent;
  if (m.silent) return 0;
  if (!m.player) m.player = std::make_unique<SoundLoader>();
  return m.player->play(image) ? 1 : 0;
}

std::int16_t X11Runtime::timerEnabled(TimerId timer) {
  return impl_->timers.enabled(timer) ? kTrue : kFalse;
}

void X11Runtime::setTimerEnabled(TimerId timer, std::int16_t enabled) {
  impl_->timers.setEnabled(timer, enabled != kFalse, impl_->now());
}

std::int16_t X11Runtime::checkValue(int checkBox) { return impl_->openDialog().checkValue(checkBox); }

void X11Runtime::setCheckValue(int checkBox, std::int16_t value) {
  impl_->openDialog().setCheckValue(checkBox, value);
}

}  // namespace velmora
