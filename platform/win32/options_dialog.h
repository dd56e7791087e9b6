// The options dialog Form2 on Win32: the DIALOGEX template IDD_OPTIONS of
// velmora.rc, shown modally. When it opens, its title, captions and every
// control's place come from the program's description of the dialog (in
// twips, at the dialog's DPI), the client area likewise, the window
// centred on the primary monitor's work area and given the program icon;
// then Form2's Load runs, before the dialog shows.
//
// The check boxes are plain three-state buttons that only show the
// dialog's model: a click (or Space) goes to the model, whose click rule
// gives the box its next value. The system's own cycle of states, which
// would gray a box, never runs.
//
// Ok (IDOK: a click, or Enter unless a push button other than Ok has the
// focus), Cancel (IDCANCEL: a click, or Esc wherever the focus is) and
// Author raise their events. Closing the dialog by other means (WM_CLOSE,
// as the system sends) ends it without any event.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/dialog_model.h"
#include "platform/runtime.h"

namespace velmora::win32 {

// Shows the dialog and returns when it has closed. While it is open,
// *open is its window.
void runOptionsDialog(const DialogDescription& description, HICON icon, Form2Events& events,
                      DialogModel& model, HWND* open);

// Shows a box's value on its control (0 clear, 1 checked, 2 grayed).
void showCheckValue(HWND dialog, int checkBox, std::int16_t value);

// The control of check box 1, 2, ...
int checkBoxId(int checkBox);

}  // namespace velmora::win32
