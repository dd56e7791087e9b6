/*
 * Runs the program on one thread: run() makes the saver window, raises Load, shows the window and
 * pumps messages until WM_QUIT. Window messages reach Impl through the pointer in the window's
 * user data and become Form1 events, raised inside runHandler. Drawing goes to an off-screen
 * canvas and marks the changed rectangle, which WM_PAINT later copies to the screen. Timers live
 * in a table, with a system timer each to wake them. A null window means that Form1 is not loaded,
 * a null dialog that Form2 is not open.
 */
#include "platform/win32/win32_runtime.h"

#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
// mmsystem.h names the ANSI function through a macro, which would rename
// the runtime's own sndPlaySound.
#undef sndPlaySound

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/activation.h"
#include "platform/dialog_model.h"
#include "platform/form_events.h"
#include "platform/form_timer_table.h"
#include "platform/picture_lookup.h"
#include "platform/random_source.h"
#include "platform/twips.h"
#include "platform/wall_clock.h"
#include "platform/win32/canvas.h"
#include "platform/win32/dispatch.h"
#include "platform/win32/dpi.h"
#include "platform/win32/monitor_layout.h"
#include "platform/win32/options_dialog.h"
#include "platform/win32/picture_store.h"
#include "platform/win32/registry_settings.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/resources.h"
#include "platform/win32/screen_covers.h"

namespace velmora {
namespace {

using win32::runHandler;

constexpr char kWindowClass[] = "VelmoraSaverWindow";
// The Local prefix confines the name to the user's logon session, so a copy in another session
// does not count.
constexpr char kInstanceMutex[] = "Local\\Velmora.SingleInstance";
// Posted when the window is activated again after it was deactivated.
constexpr UINT kActivateAgain = WM_APP + 1;

std::uint64_t timerSeed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return std::uint64_t(counter.QuadPart);
}

RECT primaryMonitor() { return win32::desktopLayout().scene; }

UINT_PTR timerNumber(TimerId id) { return UINT_PTR(id) + 1; }

// The invisible pointer from the pointer picture's icon file: its first
// image as a cursor with its hot spot at the corner.
HCURSOR pointerCursor() {
  const auto file = win32::resourceBytes(RT_RCDATA, IDR_POINTER);
  // An icon file starts with a 6-byte header and a 16-byte entry for each image, so 22 bytes reach
  // the end of the first entry. Bytes 14 to 17 are its image's size and 18 to 21 its offset, both
  // little-endian.
  if (file.size() < 22) return nullptr;
  const std::uint32_t size = file[14] | (file[15] << 8) | (file[16] << 16) | (std::uint32_t(file[17]) << 24);
  const std::uint32_t offset = file[18] | (file[19] << 8) | (file[20] << 16) | (std::uint32_t(file[21]) << 24);
  // Added in 64 bits, since a corrupt size and offset could wrap a 32-bit sum back below the
  // file's size.
  if (offset + std::uint64_t(size) > file.size()) return nullptr;
  // A cursor resource begins with its hot spot as two 16-bit numbers, which an icon's image lacks;
  // these four zero bytes supply them.
  std::string image(4, '\0');  // hot spot 0, 0
  image.append(reinterpret_cast<const char*>(file.data() + offset), size);
  return HCURSOR(CreateIconFromResourceEx(reinterpret_cast<BYTE*>(image.data()), DWORD(image.size()),
                                          FALSE, 0x00030000, file[6], file[7], LR_DEFAULTCOLOR));
}

}  // namespace

// Skips the program's own name and the blanks after it, keeping the rest unaltered: "C:\My
// Files\s.scr" /c gives /c. A name in quotes may hold blanks; without a closing quote the result
// is empty, as it is for null.
std::string argumentStringOf(const char* s) {
  if (!s) return {};
  if (*s == '"') {
    ++s;
    while (*s && *s != '"') ++s;
    if (*s) ++s;
  } else {
    while (*s && *s != ' ' && *s != '\t') ++s;
  }
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

// Holds the state behind the runtime's calls. Its address is stored in the saver window's user
// data, so it must stay in place while that window exists.
class Win32Runtime::Impl {
 public:
  Impl() : arguments(argumentStringOf(GetCommandLineA())), random(timerSeed()) {
    // The members are built before this runs, the picture store among them, which works because
    // its constructor only keeps the module; COM is needed from the first decoding on.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    instance = GetModuleHandleA(nullptr);
    icon = HICON(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 0, 0,
                            LR_DEFAULTSIZE));
    smallIcon = HICON(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    pointer = pointerCursor();
  }

  // --- Form1 ---------------------------------------------------------------

  void loadForm1() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Impl::windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = pointer;
    windowClass.lpszClassName = kWindowClass;
    if (!classRegistered) {
      if (!RegisterClassExA(&windowClass)) throw RuntimeError("cannot register the saver window");
      classRegistered = true;
    }
    const RECT screen = primaryMonitor();
    window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, "Form1", WS_POPUP,
                             screen.left, screen.top, screen.right - screen.left,
                             screen.bottom - screen.top, nullptr, nullptr, instance, this);
    if (!window) throw RuntimeError("cannot make the saver window");
    timers.create(program.form1Timers, now());
    for (const TimerDescription& description : program.form1Timers) arm(description.id);
  }

  void unloadForm1() {
    if (!window) return;
    covers.close();
    for (const TimerDescription& description : program.form1Timers)
      KillTimer(window, timerNumber(description.id));
    timers.destroy();
    HWND closing = window;
    // Cleared before DestroyWindow, so that the messages sent while the window goes take the
    // default path in windowProcedure and raise no events; a nested unload returns at once.
    window = nullptr;
    DestroyWindow(closing);
  }

  // The covers go up first, so the saver window ends up above them all.
  void showForm1() {
    const win32::MonitorLayout layout = win32::desktopLayout();
    runHandler("covering the other monitors",
               [&] { covers.show(layout.covers, window, pointer); });
    const RECT& screen = layout.scene;
    SetWindowPos(window, HWND_TOPMOST, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    SetFocus(window);
    SetCursor(pointer);
    UpdateWindow(window);
  }

  HWND loadedForm1(const char* doing) const {
    if (!window) throw RuntimeError(std::string("cannot ") + doing + ": Form1 is not loaded");
    return window;
  }

  // Raises an event of Form1, only while Form1 is loaded.
  void raiseForm1(Form1Event event) {
    if (!window) return;
    runHandler(eventName(event), [this, event] { raise(*program.form1, event); });
  }

  // The canvas follows the screen at every activation, inside the handler,
  // so a canvas that cannot be made is Activate's error.
  void activate() {
    if (!window) return;
    runHandler(eventName(Form1Event::Activate), [this] {
      const RECT screen = primaryMonitor();
      // Worked out before fit(), which changes the canvas's size and would hide the difference. A
      // change from 1920 x 1080 to 1280 x 720, say, makes it fresh, and the whole window is
      // repainted.
      const bool fresh = canvas.empty() || canvas.width() != screen.right - screen.left ||
                         canvas.height() != screen.bottom - screen.top;
      canvas.fit(screen.right - screen.left, screen.bottom - screen.top,
                 GetSysColor(COLOR_WINDOWFRAME));
      if (fresh) InvalidateRect(window, nullptr, FALSE);
      raise(*program.form1, Form1Event::Activate);
    });
  }

  // --- Timers --------------------------------------------------------------

  static TimerInstant now() { return TimerInstant{std::int64_t(GetTickCount64()), wallClockMs()}; }

  // One system timer a timer of the table, re-armed for its next wake-up.
  void arm(TimerId id) {
    const auto at = timers.wakeUpAt(id);
    if (!at) {
      KillTimer(window, timerNumber(id));
      return;
    }
    // A wake-up 5 ms overdue gives -5 and is raised to USER_TIMER_MINIMUM; one further off than
    // 0x7fffffff ms, about 24.8 days, is cut to that and wakes early, after which timerMessage
    // arms it again.
    const UINT delay = UINT(std::clamp<std::int64_t>(*at - now().monotonicMs, USER_TIMER_MINIMUM,
                                                     0x7fffffff));
    if (!SetTimer(window, timerNumber(id), delay, nullptr)) throw RuntimeError("cannot start a timer");
  }

  void setEnabled(TimerId id, bool enabled) {
    // Enabling a running timer changes nothing, so its current interval is not started afresh.
    if (enabled == timers.enabled(id)) return;
    timers.setEnabled(id, enabled, now());
    arm(id);
  }

  void timerMessage(UINT_PTR number) {
    for (const TimerDescription& description : program.form1Timers) {
      const TimerId id = description.id;
      if (timerNumber(id) != number) continue;
      // The table is told first, as arm() reads the next wake-up from it. Arming comes before the
      // event so that the handler has the last word: if it disables the timer or unloads Form1,
      // nothing here starts it again.
      const bool tick = timers.wokeUp(id, now());
      runHandler("arming a timer", [&] { arm(id); });
      if (tick) raiseForm1(timerEvent(id));
      return;
    }
  }

  // --- The window procedure -------------------------------------------------

  static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE find no pointer, and those during CreateWindowExA find
    // window still null, as it is assigned only on return; both get the default handling.
    if (!self || hwnd != self->window) return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->handle(hwnd, message, wParam, lParam);
  }

  LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        // The DC is clipped to the invalidated region: only that is copied.
        if (!canvas.empty()) {
          const RECT& r = paint.rcPaint;
          BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, canvas.dc(), r.left,
                 r.top, SRCCOPY);
        }
        EndPaint(hwnd, &paint);
        return 0;
      }
      case WM_ERASEBKGND:
        // Claims the background as erased: WM_PAINT copies the canvas over it, and erasing first
        // would flicker.
        return 1;
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
          SetCursor(pointer);
          return TRUE;
        }
        break;
      case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
          activation.deactivated();
        } else if (activation.activated()) {
          // Posted, not called, so that Activate runs from the message loop once the system has
          // finished the activation.
          PostMessageA(hwnd, kActivateAgain, 0, 0);
        }
        break;  // the default handling gives the window the keyboard focus
      case kActivateAgain:
        activate();
        return 0;
      // Alt combinations and F10 arrive as WM_SYSKEYDOWN. Returning 0 keeps them from the default
      // handling, so Alt+F4 raises KeyDown like any key and does not turn into WM_CLOSE.
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        raiseForm1(Form1Event::KeyDown);
        return 0;
      case WM_MOUSEMOVE:
        // Windows also sends WM_MOUSEMOVE when a window appears under a resting pointer, so moves
        // count only once shownOnce() holds.
        if (activation.shownOnce()) raiseForm1(Form1Event::MouseMove);
        return 0;
      case WM_TIMER:
        timerMessage(wParam);
        return 0;
      case WM_SYSCOMMAND:
        // The saver is running already: no other saver, no window menu.
        if ((wParam & 0xfff0) == SC_SCREENSAVE || (wParam & 0xfff0) == SC_KEYMENU) return 0;
        break;
      case WM_CLOSE:
        // Closed by the system: with no window left the program ends.
        unloadForm1();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  // --- Pictures and sounds ----------------------------------------------------

  void draw(const Picture& picture, double x, double y, std::optional<double> width,
            std::optional<double> height) {
    HWND hwnd = loadedForm1("draw");
    if (canvas.empty()) throw RuntimeError("cannot draw before Form1 is activated");
    const auto asset = assets::findPicture(picture.holder, picture.index);
    if (!asset) throw RuntimeError("no picture " + assets::pictureName(picture));
    const int dpi = win32::dpiOf(hwnd);
    checkDrawnPlace(picture, x, y, width, height);
    const int left = twipsToPixels(x, dpi);
    const int top = twipsToPixels(y, dpi);
    // A size left out comes from the asset's own, at the window's DPI. At 96 dpi a pixel is 15
    // twips, so a width of 1500 twips gives 100 pixels.
    const int w = width ? twipsToPixels(*width, dpi) : naturalPixels(asset->width, dpi);
    const int h = height ? twipsToPixels(*height, dpi) : naturalPixels(asset->height, dpi);
    if (w > 65535 || h > 65535)
      throw RuntimeError("cannot draw " + assets::pictureName(picture) + " larger than any screen");
    // Such a size draws nothing, and must stop here because PictureStore::at throws for it.
    if (w <= 0 || h <= 0) return;
    const RECT changed = canvas.draw(pictures.at(picture, w, h), left, top, w, h);
    if (!IsRectEmpty(&changed)) InvalidateRect(hwnd, &changed, FALSE);
  }

  // The resource cache's loader: it copies the bytes out of the module into a vector of their own,
  // and throws when there are none.
  static std::vector<std::uint8_t> readSound(const assets::SoundAsset& sound) {
    auto bytes = win32::customResourceBytes(assets::kSoundTypeName, sound.number);
    if (bytes.empty())
      throw RuntimeError("cannot read resource " + std::to_string(sound.number) + " of the program");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

  DialogModel& openDialog() {
    checkDialogOpen(dialog && checkBoxes);
    return *checkBoxes;
  }

  std::string arguments;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR pointer = nullptr;
  bool classRegistered = false;
  ProgramDescription program;
  HWND window = nullptr;
  HWND dialog = nullptr;
  std::optional<DialogModel> checkBoxes;
  ActivationRule activation;
  FormTimerTable timers;
  win32::Canvas canvas;
  win32::ScreenCovers covers;
  win32::PictureStore pictures;
  ResourceCache resources{readSound};
  SharedBytes playing;
  HANDLE instanceMutex = nullptr;
  bool instanceChecked = false;
  bool anotherCopy = false;
  RandomSource random;
};

Win32Runtime::Win32Runtime() : impl_(std::make_unique<Impl>()) {}

Win32Runtime::~Win32Runtime() = default;

int Win32Runtime::run(const ProgramDescription& program) {
  impl_->program = program;
  runHandler("loading Form1", [this] { impl_->loadForm1(); });
  runHandler(eventName(Form1Event::Load), [this] { raise(*impl_->program.form1, Form1Event::Load); });
  // Unloaded in its own Load, Form1 is never shown; with no window left the
  // program is over.
  if (!impl_->window) return 0;
  impl_->showForm1();
  if (impl_->activation.shown()) impl_->activate();
  MSG message;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; either ends the loop. With WM_QUIT,
  // wParam is the exit code given to PostQuitMessage.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return int(message.wParam);
}

Picture Win32Runtime::picture(Holder holder, std::int16_t index) {
  return checkedPicture(holder, index);
}

void Win32Runtime::drawPicture(const Picture& picture, float x, float y) {
  impl_->draw(picture, x, y, std::nullopt, std::nullopt);
}

void Win32Runtime::drawPicture(const Picture& picture, float x, float y, float width,
                               float height) {
  impl_->draw(picture, x, y, width, height);
}

float Win32Runtime::screenWidth() {
  const RECT screen = primaryMonitor();
  return pixelsToTwips(screen.right - screen.left, win32::dpiOf(impl_->window));
}

float Win32Runtime::screenHeight() {
  const RECT screen = primaryMonitor();
  return pixelsToTwips(screen.bottom - screen.top, win32::dpiOf(impl_->window));
}

DateTime Win32Runtime::currentTime() {
  // From the clock the timers read, not GetLocalTime's coarser one, which
  // just after a second boundary may still show the second before.
  const std::uint64_t ticks = std::uint64_t(wallClockMs() + 11644473600000LL) * 10000;
  // A FILETIME counts 100 ns steps from 1601, in two 32-bit halves. The sum above moves the
  // clock's milliseconds from a 1970 start to a 1601 one and takes 10000 steps for each.
  const FILETIME now{DWORD(ticks), DWORD(ticks >> 32)};
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&now, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    throw RuntimeError("cannot read the local time");
  return DateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

void Win32Runtime::reseedRandom() { impl_->random.reseed(timerSeed()); }

float Win32Runtime::nextRandom() { return impl_->random.next(); }

std::string Win32Runtime::readSetting(std::string_view application, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) {
  return win32::readRegistrySetting(application, section, key, defaultValue);
}

void Win32Runtime::writeSetting(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view value) {
  win32::writeRegistrySetting(application, section, key, value);
}

SharedBytes Win32Runtime::loadResourceBytes(int number, std::string_view typeName) {
  return impl_->resources.load(number, typeName);
}

std::int16_t Win32Runtime::previousInstanceRunning() {
  // Asked once only: a second CreateMutexA would find this process's own mutex and report another
  // copy.
  if (!impl_->instanceChecked) {
    // The name lives while a handle is open: the system closes this one when
    // the process ends, however it ends.
    impl_->instanceMutex = CreateMutexA(nullptr, FALSE, kInstanceMutex);
    // GetLastError has to be read straight after CreateMutexA, before another call changes it. If
    // no mutex could be made, the answer is that no other copy runs.
    impl_->anotherCopy = impl_->instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS;
    impl_->instanceChecked = true;
  }
  return impl_->anotherCopy ? kTrue : kFalse;
}

std::string Win32Runtime::commandLine() { return impl_->arguments; }

void Win32Runtime::showModal(Form form) {
  checkShowModal(form, impl_->dialog != nullptr);
  const DialogDescription& description = impl_->program.form2Dialog;
  impl_->checkBoxes.emplace(int(description.checkBoxes.size()));
  // Clears the model on every way out, an exception included, so openDialog() cannot find a stale
  // one.
  struct Closed {
    std::optional<DialogModel>& model;
    ~Closed() { model.reset(); }
  } closed{impl_->checkBoxes};
  win32::runOptionsDialog(description, impl_->icon, *impl_->program.form2, *impl_->checkBoxes,
                          &impl_->dialog);
}

void Win32Runtime::unloadForm(Form form) {
  if (form == Form::Form1) {
    impl_->unloadForm1();
  } else if (impl_->dialog) {
    // EndDialog only marks the dialog for closing; it goes once the running handler has returned
    // to the dialog's own loop.
    EndDialog(impl_->dialog, 0);
  }
}

// Does not return: the exception unwinds the calling handler, so nothing after the call in it
// runs.
void Win32Runtime::endProgram() { throw ProgramEnded{0}; }

void Win32Runtime::messageBox(std::string_view text) {
  // A string_view need not end in a zero byte, which MessageBoxA relies on.
  const std::string shown(text);
  // The open dialog comes first, as the owner is disabled while the box is up; with neither window
  // the box has no owner.
  HWND owner = impl_->dialog ? impl_->dialog : impl_->window;
  MessageBoxA(owner, shown.c_str(), "Velmora", MB_OK);
}

std::int32_t Win32Runtime::getCursorPos(CursorPoint& point) {
  POINT position;
  // On failure point keeps its old value.
  if (!GetCursorPos(&position)) return 0;
  point = CursorPoint{std::int32_t(position.x), std::int32_t(position.y)};
  return 1;
}

std::int32_t Win32Runtime::sndPlaySound(const SharedBytes& image, unsigned flags) {
  // Only images in memory are played; there are no sound files to name.
  if (!(flags & kSndMemory) || !image || image->empty()) return 0;
  UINT system = SND_MEMORY;
  if (flags & kSndAsync) system |= SND_ASYNC;
  if (flags & kSndNoDefault) system |= SND_NODEFAULT;
  // The player reads the image while it plays: keep it until a later
  // request has replaced it (which stops the sound before it returns).
  SharedBytes previous = impl_->playing;
  impl_->playing = image;
  return sndPlaySoundA(reinterpret_cast<LPCSTR>(image->data()), system) ? 1 : 0;
}

std::int16_t Win32Runtime::timerEnabled(TimerId timer) {
  return impl_->timers.enabled(timer) ? kTrue : kFalse;
}

void Win32Runtime::setTimerEnabled(TimerId timer, std::int16_t enabled) {
  // Any value but kFalse enables the timer, not just kTrue.
  impl_->setEnabled(timer, enabled != kFalse);
}

std::int16_t Win32Runtime::checkValue(int checkBox) { return impl_->openDialog().value(checkBox); }

void Win32Runtime::setCheckValue(int checkBox, std::int16_t value) {
  // The model and the control are set together; the control alone would show a value from which
  // the next click does not start.
  impl_->openDialog().setValue(checkBox, value);
  win32::showCheckValue(impl_->dialog, checkBox, value);
}

}  // namespace velmora
