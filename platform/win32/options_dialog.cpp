/*
 * Shows the options dialog modally from a resource template, adding the check boxes at run time
 * and laying everything out from the description. runOptionsDialog passes a DialogState to the
 * dialog procedure, which keeps it in DWLP_USER for later messages. Load and the three buttons go
 * to the form's events through runHandler; a check box click goes to the model, whose answer is
 * then shown. The caller's open handle is set before Load is raised and cleared when the dialog
 * goes.
 */
#include "platform/win32/options_dialog.h"

#include <iterator>
#include <string>

#include "platform/form_events.h"
#include "platform/twips.h"
#include "platform/win32/dispatch.h"
#include "platform/win32/dpi.h"
#include "platform/win32/resource_ids.h"

namespace velmora::win32 {
namespace {

// The controls of the resource template, in the order of the description:
// frames, then buttons (Command1, Command2, Command3).
constexpr int kFrameIds[] = {IDC_FRAME1, IDC_FRAME2};
// The order must match description.buttons, as placeControls pairs the two by index.
constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDC_COMMAND3};

// Lives on the stack of runOptionsDialog, which is long enough because the modal call returns only
// after the dialog is done.
struct DialogState {
  const DialogDescription* description;
  HICON icon;
  Form2Events* events;
  DialogModel* model;
  HWND* open;
};

// The Windows calls need a terminating null, which a string_view does not promise.
std::string text(std::string_view caption) { return std::string(caption); }

int checkBoxCount(const DialogState& state) { return int(state.description->checkBoxes.size()); }

// The check boxes, each made after the one before it in the focus order,
// so they come after the frames and before Ok. The first box of each frame
// starts a group, as the arrow keys expect; Ok's own group ends the last.
void createCheckBoxes(HWND dialog, const DialogDescription& description) {
  const auto font = LPARAM(SendMessageA(dialog, WM_GETFONT, 0, 0));
  // Starts from the control just before Ok; each box is then put behind the last one made, and a
  // box that fails to be created leaves that place unchanged.
  HWND after = GetWindow(GetDlgItem(dialog, IDOK), GW_HWNDPREV);
  for (std::size_t i = 0; i < description.checkBoxes.size(); ++i) {
    const CheckBoxControl& box = description.checkBoxes[i];
    // Boxes in frames A, A, B start groups at the first and third.
    const bool firstInFrame = i == 0 || description.checkBoxes[i - 1].frame != box.frame;
    // BS_3STATE, unlike BS_AUTO3STATE, does not change its mark when clicked, so the model alone
    // decides what is shown. The zero size lasts until placeControls runs.
    HWND control = CreateWindowExA(
        0, "BUTTON", text(box.control.caption).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_3STATE | (firstInFrame ? WS_GROUP : 0), 0, 0, 0,
        0, dialog, reinterpret_cast<HMENU>(INT_PTR(checkBoxId(int(i) + 1))),
        GetModuleHandleA(nullptr), nullptr);
    if (!control) continue;
    SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
    SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = control;
  }
}

// Every control at its twips at the dialog's DPI, with its caption.
void placeControls(HWND dialog, const DialogDescription& description) {
  const int dpi = dpiOf(dialog);
  auto place = [&](int id, const DialogControl& control) {
    HWND window = GetDlgItem(dialog, id);
    if (!window) return;
    const TwipRect& r = control.place;
    SetWindowTextA(window, text(control.caption).c_str());
    MoveWindow(window, twipsToPixels(r.left, dpi), twipsToPixels(r.top, dpi),
               twipsToPixels(r.width, dpi), twipsToPixels(r.height, dpi), FALSE);
  };
  // Stops at the shorter of the two lists, so a surplus on either side is left alone.
  for (std::size_t i = 0; i < std::size(kFrameIds) && i < description.frames.size(); ++i)
    place(kFrameIds[i], description.frames[i]);
  for (std::size_t i = 0; i < description.checkBoxes.size(); ++i)
    place(checkBoxId(int(i) + 1), description.checkBoxes[i].control);
  for (std::size_t i = 0; i < std::size(kButtonIds) && i < description.buttons.size(); ++i)
    place(kButtonIds[i], description.buttons[i]);
  SetWindowTextA(dialog, text(description.title).c_str());
  // The window around the client area, centred.
  RECT frame{0, 0, twipsToPixels(description.clientWidth, dpi),
             twipsToPixels(description.clientHeight, dpi)};
  // Grows the client rectangle by borders and title bar; left and top may turn negative, hence the
  // subtractions below.
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  // In a work area from 0 to 1920, a window 400 wide starts at (1920 - 400) / 2 = 760.
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void raiseForm2(DialogState& state, Form2Event event) {
  runHandler(eventName(event), [&state, event] { raise(*state.events, event); });
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores it, and messages such as WM_SETFONT arrive earlier, so the
  // cases below that can come early test it.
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
      createCheckBoxes(dialog, *state->description);
      placeControls(dialog, *state->description);
      // Raised once the controls exist and the open handle is set, so a Load handler can already
      // show check values.
      raiseForm2(*state, Form2Event::Load);
      // The boxes were made after the dialog chose its first focus.
      SetFocus(GetDlgItem(dialog, checkBoxId(1)));
      // FALSE keeps the focus just set; TRUE would let the system choose the default control.
      return FALSE;
    }
    case WM_COMMAND: {
      if (!state || HIWORD(wParam) != BN_CLICKED) break;
      const int id = LOWORD(wParam);
      switch (id) {
        case IDOK: raiseForm2(*state, Form2Event::Command1Click); return TRUE;
        // The dialog manager also sends IDCANCEL for Esc, so that key counts as a Command2 click.
        case IDCANCEL: raiseForm2(*state, Form2Event::Command2Click); return TRUE;
        case IDC_COMMAND3: raiseForm2(*state, Form2Event::Command3Click); return TRUE;
      }
      // Undoes checkBoxId: the id IDC_CHECK1 + 2 gives box 3. The range test turns away ids of
      // other controls.
      const int box = id - checkBoxId(1) + 1;
      if (box >= 1 && box <= checkBoxCount(*state)) {
        showCheckValue(dialog, box, state->model->click(box));
        return TRUE;
      }
      break;
    }
    // Handled here because the default procedure would turn it into an IDCANCEL command and so
    // raise Command2Click.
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

// Check boxes count from 1 and need consecutive ids from IDC_CHECK1 on.
int checkBoxId(int checkBox) { return IDC_CHECK1 + checkBox - 1; }

// The value goes to the button as its check state: 0 clear, 1 checked, 2 indeterminate. A null
// dialog is ignored, so this may be called while none is open.
void showCheckValue(HWND dialog, int checkBox, std::int16_t value) {
  if (dialog) CheckDlgButton(dialog, checkBoxId(checkBox), UINT(value));
}

// Returns only when the dialog has ended. open must not be null, and it is cleared here too,
// whatever DialogBoxParamA returned.
void runOptionsDialog(const DialogDescription& description, HICON icon, Form2Events& events,
                      DialogModel& model, HWND* open) {
  DialogState state{&description, icon, &events, &model, open};
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_OPTIONS), nullptr,
                  dialogProcedure, LPARAM(&state));
  *open = nullptr;
}

}  // namespace velmora::win32
