// The QtRuntime of the test process (qt_runtime_main.cpp).
#pragma once

#include "platform/qt/qt_runtime.h"

namespace velmora::testing {
extern QtRuntime* runtime;
}
