// The mouth and the head draw their frames alike: at the place Activate
// computed, stretched to the frame's design size on this screen.
#include "scene/form1.h"
#include "scene/numeric.h"

namespace velmora {

void Form1::drawFrame(Holder holder, std::int16_t index, std::int32_t left, std::int32_t top,
                      const layout::DesignRect& design) {
  const double scale = state_.sceneScale;
  runtime_.drawPicture(runtime_.picture(holder, index), float(left), float(top),
                       toSingle(scale * design.width), toSingle(scale * design.height));
}

}  // namespace velmora
