// A stand-in for an X display that takes connections and never answers
// them, as a hung or stopped X server does: it listens on the abstract
// socket an X client tries first for display :N, for the first N from
// 1000 on that no one else listens on, prints N on a line of its own, and
// then holds every connection it gets, saying nothing, until it is ended.
// Nothing is made in the file system.
//
// Usage: silent_display
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main() {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0) return 1;
  for (int display = 1000; display < 2000; ++display) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name: a leading NUL, then the name, not NUL-terminated.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0) continue;
    if (listen(listener, 16) != 0) return 1;
    std::printf("%d\n", display);
    std::fflush(stdout);
    std::vector<int> held;
    for (;;) {
      const int connection = accept(listener, nullptr, nullptr);
      if (connection >= 0) held.push_back(connection);
    }
  }
  std::fprintf(stderr, "no display number from 1000 to 1999 is free\n");
  return 1;
}
