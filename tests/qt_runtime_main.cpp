// GoogleTest entry for tests of QtRuntime itself. The runtime is made with the argument
// string "/c 99", whatever gtest was given.
#include <QApplication>
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include "platform/qt/qt_runtime.h"
#include "qt_runtime_fixture.h"

namespace velmora::testing {
QtRuntime* runtime = nullptr;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  char program[] = "velmora";
  char first[] = "/c";
  char second[] = "99";
  char* arguments[] = {program, first, second, nullptr};
  int count = 3;
  // Made here, the application is the runtime's from the start, and the
  // tests may use Qt before any runtime operation does.
  QApplication application(count, arguments);
  velmora::QtRuntime runtime(count, arguments);
  velmora::testing::runtime = &runtime;
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
