// Where the settings live for each environment: the XDG configuration
// folder, taken byte for byte, and none without a home.
#include "platform/posix/settings_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

TEST(SettingsFolder, EachEnvironmentGivesItsFolder) {
  struct Case {
    const char* configHome;
    const char* home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/x/conf", "/home/me", "/x/conf"},
      {nullptr, "/home/me", "/home/me/.config"},
      {"", "/home/me", "/home/me/.config"},
      // Relative: as unset.
      {"conf", "/home/me", "/home/me/.config"},
      {"/x/conf", nullptr, "/x/conf"},
      // No home: no folder, rather than /.config.
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"", "home/me", std::nullopt},
      {"conf", nullptr, std::nullopt},
      // Bytes that are no UTF-8 stay the bytes they are.
      {"/x/\xff\xfe conf\xc3(", "/home/me", "/x/\xff\xfe conf\xc3("},
      {nullptr, "/home/m\xe9", "/home/m\xe9/.config"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(configFolder(c.configHome, c.home), c.folder)
        << "XDG_CONFIG_HOME=" << (c.configHome ? c.configHome : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
}

}  // namespace
}  // namespace velmora
