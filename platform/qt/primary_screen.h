// The screen the saver covers and the dialog is centred on.
#pragma once

class QScreen;

namespace velmora {

// Throws RuntimeError when the display has no screen at all.
QScreen& primaryScreen();

}  // namespace velmora
