// The program's message box on Qt: modal, titled with the program's name,
// an Ok button only, its text's CR LF line breaks shown as line breaks.
#pragma once

#include <string_view>

class QWidget;
class QWindow;

namespace velmora {

// parent: the widget it stands above; transientFor: a window of ours that
// is no widget (the saver window), owned through the window system.
void showMessageBox(std::string_view text, QWidget* parent, QWindow* transientFor = nullptr);

}  // namespace velmora
