// GoogleTest entry for the tests of the X11 runtime: an X server of the
// tests' own (Xvfb, which picks its display number itself), and a home and
// runtime folder of their own, made before the first test and taken away
// after the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "x11_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A death test's child runs this program again: it keeps the server and
  // the folders its parent made, named in the environment.
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return RUN_ALL_TESTS();
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-x11-runtime.XXXXXX").string();
  const char* folder = mkdtemp(pattern.data());
  if (!folder) return 2;
  const std::filesystem::path home = std::filesystem::path(folder) / "home";
  const std::filesystem::path runtime = std::filesystem::path(folder) / "runtime";
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("XSCREENSAVER_WINDOW");
  int status = 2;
  {
    const velmora::x11_test::TestXServer server(1024, 768);
    setenv("DISPLAY", server.display().c_str(), 1);
    status = RUN_ALL_TESTS();
  }
  std::filesystem::remove_all(folder);
  return status;
}
