// Process entry on the X11 runtime: hands the program's description to
// the runtime, which raises the saver window's Load and delivers every
// event after it.
#include "app/program.h"
#include "platform/standard_streams.h"
#include "platform/x11/x11_runtime.h"

int main(int argc, char** argv) {
  velmora::keepStandardStreamsOpen();
  velmora::X11Runtime runtime(argc, argv);
  velmora::Program program(runtime);
  return runtime.run(program.description());
}
