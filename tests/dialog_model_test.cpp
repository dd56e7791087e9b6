// The options dialog's check boxes on every runtime: a click checks a
// grayed box, later clicks toggle checked and clear, and only a stored
// value grays a box.
#include "platform/dialog_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"

namespace velmora {
namespace {

TEST(DialogModel, ClicksFollowTheClickRule) {
  struct Case {
    std::int16_t shown;  // as Load set it
    std::vector<std::int16_t> afterEachClick;
  };
  const Case cases[] = {
      {0, {1, 0, 1}},
      {1, {0, 1, 0}},
      {2, {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    DialogModel model(3);
    model.setValue(2, c.shown);
    EXPECT_EQ(model.value(2), c.shown);
    for (std::int16_t expected : c.afterEachClick) EXPECT_EQ(model.click(2), expected) << c.shown;
    EXPECT_EQ(model.value(1), 0) << "another box was touched";
    EXPECT_EQ(model.value(3), 0) << "another box was touched";
  }
}

TEST(DialogModel, OnlyItsBoxesAndTheirStatesExist) {
  DialogModel model(5);
  EXPECT_THROW(model.value(0), RuntimeError);
  EXPECT_THROW(model.value(6), RuntimeError);
  EXPECT_THROW(model.click(6), RuntimeError);
  EXPECT_THROW(model.setValue(1, 3), RuntimeError);
  EXPECT_THROW(model.setValue(1, -1), RuntimeError);
  EXPECT_EQ(model.value(1), 0) << "a refused value changed the box";
}

}  // namespace
}  // namespace velmora
