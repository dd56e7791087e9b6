// The switches a daemon puts on a hack's command line, as QtRuntime's
// readers see them: an argument wins over the settings file, a switch no
// argument names follows the file, and outside hack mode the file alone
// counts. Each case runs in a process of
// its own, with a runtime made for its arguments and a settings file in a
// folder of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/qt/qt_runtime.h"

namespace velmora {
namespace {

// 4 is absent, and so reads as "1"; 3 is a grayed box.
constexpr const char* kFile = "[settings]\n1=0\n2=0\n3=2\n5=1\n";

std::string readAll(Runtime& runtime) {
  std::string read = "read:";
  for (const char* key : {"1", "2", "3", "4", "5"})
    read += std::string(" ") + key + "=" + runtime.readSetting("velmora", "settings", key, "1");
  return read;
}

// The program's own description, its saver window replaced by one that
// reports in its Load what the switches read as, and ends there.
class ReportingSaver : public Form1Events {
 public:
  explicit ReportingSaver(Runtime& runtime) : runtime_(runtime) {}
  void Load() override {
    std::fprintf(stderr, "%s\n", readAll(runtime_).c_str());
    runtime_.endProgram();
  }
  void Activate() override {}
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer1Timer() override {}
  void Timer2Timer() override {}
  void Timer3Timer() override {}

 private:
  Runtime& runtime_;
};

[[noreturn]] void runWith(const std::filesystem::path& config, std::vector<std::string> arguments,
                          std::optional<const char*> window) {
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (window) {
    ::setenv("XSCREENSAVER_WINDOW", *window, 1);
  } else {
    ::unsetenv("XSCREENSAVER_WINDOW");
  }

  arguments.insert(arguments.begin(), "velmora");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = int(arguments.size());
  QtRuntime runtime(argc, argv.data());
  Program program(runtime);
  ReportingSaver saver(runtime);
  ProgramDescription description = program.description();
  description.form1 = &saver;
  runtime.run(description);
  std::_Exit(2);
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<const char*> window;  // XSCREENSAVER_WINDOW
  const char* read;
};

const Case kCases[] = {
    {"the daemon's hack", {"--root", "--hour-strokes", "--no-mouth-animation"}, "0x400008",
     "read: 1=1 2=0 3=2 4=1 5=0"},
    {"the settings preview, one dash",
     {"--root", "--window-id", "0x400EE6", "-half-hour-chime", "-no-quarter-chime",
      "-no-head-animation"},
     "0x400EE6", "read: 1=0 2=1 3=0 4=0 5=1"},
    {"a window id alone is hack mode too", {"--window-id=77", "--no-hour-strokes"}, std::nullopt,
     "read: 1=0 2=0 3=2 4=1 5=1"},
    {"the last of two counts", {"--root", "--no-hour-strokes", "--hour-strokes"}, "0x400008",
     "read: 1=1 2=0 3=2 4=1 5=1"},
    {"unknown arguments change nothing",
     {"--root", "--hour-strokes=1", "--no-mouth", "hour-strokes", "--Mouth-Animation"}, "0x400008",
     "read: 1=0 2=0 3=2 4=1 5=1"},
    {"the stand-alone saver reads the file alone", {"/s", "--hour-strokes", "--no-mouth-animation"},
     std::nullopt, "read: 1=0 2=0 3=2 4=1 5=1"},
};

TEST(QtRuntimeHackSettings, ArgumentsWinOverTheFileOnlyInHackMode) {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-hack-settings.XXXXXX");
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path config = std::filesystem::path(folder) / "config";
  std::filesystem::create_directories(config / "velmora");
  std::ofstream(config / "velmora" / "velmora.ini") << kFile;
  for (const Case& c : kCases) {
    EXPECT_EXIT(runWith(config, c.arguments, c.window), ::testing::ExitedWithCode(0),
                std::string("(^|\n)") + c.read + "\n$")
        << c.name;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
