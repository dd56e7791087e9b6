/*
 * Makes one black popup an area and passes its input on to the saver window. The saver's handle
 * travels as the creation parameter into each cover's user data, where coverProcedure finds it for
 * every forwarded message. Covers belong to the thread that makes them, so show, close and the
 * destructor have to run there.
 */
#include "platform/win32/screen_covers.h"

#include "platform/errors.h"

namespace velmora::win32 {
namespace {

constexpr char kCoverClass[] = "VelmoraCover";

LRESULT CALLBACK coverProcedure(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(cover, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
  }
  switch (message) {
    // SendMessageA waits for the saver's handler, which may unload Form1 and destroy this very
    // cover; nothing here uses the cover after the call.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
      // The saver's own handlers decide; its pointer check reads the
      // position on the screen, not these client coordinates.
      return SendMessageA(HWND(GetWindowLongPtrA(cover, GWLP_USERDATA)), message, wParam, lParam);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProcA(cover, message, wParam, lParam);
}

// The class is registered once a process, with the first pointer given.
void registerCoverClass(HINSTANCE instance, HCURSOR pointer) {
  WNDCLASSEXA coverClass{};
  coverClass.cbSize = sizeof coverClass;
  // Registering a name twice fails, so an existing class is used as it is.
  if (GetClassInfoExA(instance, kCoverClass, &coverClass)) return;
  coverClass.lpfnWndProc = &coverProcedure;
  coverClass.hInstance = instance;
  coverClass.hCursor = pointer;
  coverClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
  coverClass.lpszClassName = kCoverClass;
  if (!RegisterClassExA(&coverClass)) throw RuntimeError("cannot register the monitor covers");
}

}  // namespace

ScreenCovers::~ScreenCovers() { close(); }

void ScreenCovers::show(const std::vector<RECT>& areas, HWND saver, HCURSOR pointer) {
  close();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  registerCoverClass(instance, pointer);
  for (const RECT& area : areas) {
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                                 "Velmora cover", WS_POPUP, area.left, area.top,
                                 area.right - area.left, area.bottom - area.top, nullptr,
                                 nullptr, instance, saver);
    if (!cover) throw RuntimeError("cannot make a cover for another monitor");
    // Recorded before it is shown, so that if a later area throws, close() still finds the covers
    // already made.
    windows_.push_back(cover);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
  }
}

void ScreenCovers::close() {
  for (HWND cover : windows_) DestroyWindow(cover);
  windows_.clear();
}

}  // namespace velmora::win32
