// The runtime's error, and the signal that the program ends.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A failed operation or an overflowing conversion. Handlers never catch
// it; the runtime reports it and ends the program.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& what) : std::runtime_error(what) {}
};

// Thrown by Runtime::endProgram so that the handler that asked for the end
// stops at once; the runtime's dispatcher catches it and ends the program.
// Deliberately not a std::exception, so no error handler mistakes it for a
// failure.
struct ProgramEnded {
  int status = 0;
};

}  // namespace velmora
