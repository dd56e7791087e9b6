#include "app/leaving.h"

namespace velmora {

void form1KeyDown(Runtime& runtime) { runtime.endProgram(); }

void form1MouseMove(Runtime& runtime, const SaverState& state) {
  // A failed read leaves (0, 0), which is compared like any other reading.
  CursorPoint current{0, 0};
  runtime.getCursorPos(current);
  if (current.x != state.startCursor.x) runtime.endProgram();
  if (current.y != state.startCursor.y) runtime.endProgram();
}

}  // namespace velmora
