// The runtime's error, and the signal that the program ends.
#pragma once

#include <exception>
#include <functional>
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

// Runs one event handler to its end, so that nothing it throws crosses the
// window system's callback that raised the event. An end the handler asked
// for goes to end(status); any other error first to report(line), the one
// line that names the event and what failed, then to end(1).
template <class Report, class End>
void runGuarded(const char* event, const std::function<void()>& handler, Report report, End end) {
  const std::string failed = std::string("velmora: ") + event + " failed: ";
  try {
    handler();
  } catch (const ProgramEnded& ended) {
    end(ended.status);
  } catch (const std::exception& error) {
    report(failed + error.what());
    end(1);
  } catch (...) {
    report(failed + "unknown error");
    end(1);
  }
}

}  // namespace velmora
