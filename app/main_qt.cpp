// Process entry: hands the program's description to the Qt runtime, which
// raises the saver window's Load and delivers every event after it.
#include "app/program.h"
#include "platform/qt/qt_runtime.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  velmora::keepStandardStreamsOpen();
  velmora::QtRuntime runtime(argc, argv);
  velmora::Program program(runtime);
  return runtime.run(program.description());
}
