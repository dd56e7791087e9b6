// GoogleTest entry for the tests of the X11 runtime: an X server of the
// tests' own (Xvfb, which picks its display number itself), and a home and
// runtime folder of their own, made before the first test and taken away
// after the last.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

pid_t startXServer() {
  int numbers[2];
  if (pipe(numbers) != 0) return -1;
  const pid_t server = fork();
  if (server == 0) {
    close(numbers[0]);
    const std::string fd = std::to_string(numbers[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(numbers[1]);
  char number[32] = {};
  const ssize_t got = read(numbers[0], number, sizeof number - 1);
  close(numbers[0]);
  if (got <= 0) return -1;
  const std::string display = ":" + std::string(number, std::size_t(got));
  setenv("DISPLAY", display.substr(0, display.find('\n')).c_str(), 1);
  return server;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A death test's child runs this program again: it keeps the server and
  // the folders its parent made, named in the environment.
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return RUN_ALL_TESTS();
  char folder[] = "/tmp/velmora-x11-runtime-test.XXXXXX";
  if (!mkdtemp(folder)) return 2;
  const std::filesystem::path home = std::filesystem::path(folder) / "home";
  const std::filesystem::path runtime = std::filesystem::path(folder) / "runtime";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("XSCREENSAVER_WINDOW");
  const pid_t server = startXServer();
  if (server <= 0) {
    std::fprintf(stderr, "cannot start Xvfb\n");
    return 2;
  }
  const int status = RUN_ALL_TESTS();
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::filesystem::remove_all(folder);
  return status;
}
