// The options dialog Form2 on Win32: the DIALOGEX template IDD_OPTIONS of
// velmora.rc, shown modally. When it opens, every control is set to its
// exact place in twips from settings/options_layout.h (at the dialog's
// DPI), the client area likewise, the window centred on the primary
// monitor's work area
// and given the program icon; then load runs (Form2's Load), before the
// dialog shows.
//
// Ok (IDOK: a click, or Enter unless a push button other than Ok has the
// focus), Cancel (IDCANCEL: a click, or Esc wherever the focus is) and
// Author raise their events. Closing the dialog by other means (WM_CLOSE,
// as the system sends) ends it without any event.
#pragma once

#include <windows.h>

#include <functional>

namespace velmora::win32 {

struct OptionsDialogEvents {
  std::function<void()> load;
  std::function<void()> ok;
  std::function<void()> cancel;
  std::function<void()> author;
};

// Shows the dialog and returns when it has closed. While it is open,
// *open is its window.
void runOptionsDialog(HICON icon, const OptionsDialogEvents& events, HWND* open);

// The control of check box 1 to 5.
int checkBoxId(int checkBox);

}  // namespace velmora::win32
