#include "platform/win32/options_dialog.h"

#include <iterator>
#include <string>

#include "platform/win32/dispatch.h"
#include "platform/win32/dpi.h"
#include "platform/win32/resource_ids.h"
#include "settings/options_layout.h"
#include "settings/switches.h"

namespace velmora::win32 {
namespace {

// The controls of the resource template, in the order of the layout's
// tables: frames, then buttons (Ok, Cancel, Author).
constexpr int kFrameIds[] = {IDC_FRAME1, IDC_FRAME2};
constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDC_COMMAND3};
static_assert(std::size(kFrameIds) == std::size(options_layout::kFrames));
static_assert(std::size(kButtonIds) == std::size(options_layout::kButtons));

struct DialogState {
  HICON icon;
  const OptionsDialogEvents* events;
  HWND* open;
};

// The check boxes, one a switch of the table, each made after the one
// before it in the focus order, so they come after the frames and before
// Ok. The first box of each frame starts a group, as the arrow keys
// expect; Ok's own group ends the last one.
void createCheckBoxes(HWND dialog) {
  const auto font = LPARAM(SendMessageA(dialog, WM_GETFONT, 0, 0));
  HWND after = GetWindow(GetDlgItem(dialog, IDOK), GW_HWNDPREV);
  for (int box = 1; box <= kSwitchCount; ++box) {
    const SwitchDescription& s = kSwitches[box - 1];
    const bool firstInFrame = box == 1 || kSwitches[box - 2].frame != s.frame;
    const std::string caption(s.caption);
    HWND control = CreateWindowExA(
        0, "BUTTON", caption.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE | (firstInFrame ? WS_GROUP : 0), 0, 0,
        0, 0, dialog, reinterpret_cast<HMENU>(INT_PTR(checkBoxId(box))),
        GetModuleHandleA(nullptr), nullptr);
    if (!control) continue;
    SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
    SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = control;
  }
}

// Every control at its twips (a check box's place is inside its frame, the
// others' in the client area) at the dialog's DPI.
void placeControls(HWND dialog) {
  const int dpi = dpiOf(dialog);
  auto place = [&](int id, const TwipRect& r, int left = 0, int top = 0) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    MoveWindow(control, twipsToPixels(left + r.left, dpi), twipsToPixels(top + r.top, dpi),
               twipsToPixels(r.width, dpi), twipsToPixels(r.height, dpi), FALSE);
  };
  for (std::size_t i = 0; i < std::size(kFrameIds); ++i)
    place(kFrameIds[i], options_layout::frameRect(options_layout::kFrames[i].frame));
  for (int box = 1; box <= kSwitchCount; ++box) {
    const SwitchDescription& s = kSwitches[box - 1];
    const TwipRect frame = options_layout::frameRect(s.frame);
    place(checkBoxId(box), s.place, frame.left, frame.top);
  }
  for (std::size_t i = 0; i < std::size(kButtonIds); ++i)
    place(kButtonIds[i], options_layout::buttonRect(options_layout::kButtons[i]));
  // The window around the client area, centred.
  RECT frame{0, 0, twipsToPixels(options_layout::kClientWidth, dpi),
             twipsToPixels(options_layout::clientHeight(), dpi)};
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
      createCheckBoxes(dialog);
      placeControls(dialog);
      runHandler("Form2 Load", state->events->load);
      // The boxes were made after the dialog chose its first focus.
      SetFocus(GetDlgItem(dialog, checkBoxId(1)));
      return FALSE;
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
