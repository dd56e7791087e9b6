// Leaving the saver: any key press ends the program, and so does a mouse
// move event that finds the pointer away from where it stood when the
// saver window was last activated. Clicks and the wheel are not moves.
#pragma once

#include "platform/runtime.h"
#include "scene/saver_state.h"

namespace velmora {

void form1KeyDown(Runtime& runtime);
void form1MouseMove(Runtime& runtime, const SaverState& state);

}  // namespace velmora
