#include "platform/win32/options_dialog.h"

#include "platform/win32/dispatch.h"
#include "platform/win32/dpi.h"
#include "platform/win32/resource_ids.h"

namespace velmora::win32 {
namespace {

// The dialog's layout, in twips: places relative to the client area (the check
// boxes' already include their frame's corner).
struct Place {
  int id;
  int left;
  int top;
  int width;
  int height;
};

constexpr int kClientWidthTwips = 4470;
constexpr int kClientHeightTwips = 1530;

constexpr Place kPlaces[] = {
    {IDC_FRAME1, 120, 120, 2055, 1335},
    {IDC_CHECK1, 120 + 120, 120 + 240, 1455, 255},
    {IDC_CHECK2, 120 + 120, 120 + 600, 1575, 255},
    {IDC_CHECK3, 120 + 120, 120 + 960, 1695, 255},
    {IDC_FRAME2, 2280, 120, 2055, 975},
    {IDC_CHECK4, 2280 + 120, 120 + 240, 1695, 255},
    {IDC_CHECK5, 2280 + 120, 120 + 600, 1695, 255},
    {IDOK, 2280, 1200, 615, 255},
    {IDCANCEL, 3000, 1200, 615, 255},
    {IDC_COMMAND3, 3720, 1200, 615, 255},
};

struct DialogState {
  HICON icon;
  const OptionsDialogEvents* events;
  HWND* open;
};

void placeControls(HWND dialog) {
  const int dpi = dpiOf(dialog);
  for (const Place& place : kPlaces) {
    HWND control = GetDlgItem(dialog, place.id);
    if (!control) continue;
    MoveWindow(control, twipsToPixels(place.left, dpi), twipsToPixels(place.top, dpi),
               twipsToPixels(place.width, dpi), twipsToPixels(place.height, dpi), FALSE);
  }
  // The window around a client area of 4470 x 1530 twips, centred.
  RECT frame{0, 0, twipsToPixels(kClientWidthTwips, dpi), twipsToPixels(kClientHeightTwips, dpi)};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(state));
      *state->open = dialog;
      if (state->icon) {
        SendMessageA(dialog, WM_SETICON, ICON_BIG, LPARAM(state->icon));
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, LPARAM(state->icon));
      }
      placeControls(dialog);
      runHandler("Form2 Load", state->events->load);
      return TRUE;  // the focus goes to the first tab stop, Check1
    }
    case WM_COMMAND:
      if (!state || HIWORD(wParam) != BN_CLICKED) break;
      switch (LOWORD(wParam)) {
        case IDOK: runHandler("Form2 Command1 Click", state->events->ok); return TRUE;
        case IDCANCEL: runHandler("Form2 Command2 Click", state->events->cancel); return TRUE;
        case IDC_COMMAND3: runHandler("Form2 Command3 Click", state->events->author); return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      if (state) *state->open = nullptr;
      break;
  }
  return FALSE;
}

}  // namespace

int checkBoxId(int checkBox) { return IDC_CHECK1 + checkBox - 1; }

void runOptionsDialog(HICON icon, const OptionsDialogEvents& events, HWND* open) {
  DialogState state{icon, &events, open};
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OPTIONS), nullptr,
                  dialogProcedure, LPARAM(&state));
  *open = nullptr;
}

}  // namespace velmora::win32
