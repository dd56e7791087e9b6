// The writes of event handlers over a real store: held while a handler
// runs, seen by reads at once, and stored together, in one replacement of
// the file, as the handler ends; dropped when an error stopped it, and
// told in one sentence when they cannot be stored.
#include "platform/posix/held_setting_writes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "settings_test_folder.h"

namespace velmora {
namespace {

using testing::bytesAt;
using testing::putFile;

constexpr char kOldText[] = "[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n";

class HeldSettingWritesTest : public ::testing::Test {
 protected:
  testing::SettingsTestFolder dir_;
  HeldSettingWrites writes_{SettingsStore(dir_.path())};

  std::string file(const std::string& application = "velmora") const {
    return dir_.path() + "/" + application + "/" + application + ".ini";
  }

  ino_t inode() const {
    struct stat status {};
    return ::stat(file().c_str(), &status) == 0 ? status.st_ino : 0;
  }

  void writeFive(const char* value) {
    for (const char* key : {"1", "2", "3", "4", "5"})
      EXPECT_FALSE(writes_.write("velmora", "settings", key, value)) << key;
  }
};

TEST_F(HeldSettingWritesTest, AHandlersWritesReachTheFileTogetherAsItEnds) {
  putFile(file(), kOldText);
  const ino_t before = inode();
  writes_.handlerStarts();
  writeFive("1");
  EXPECT_EQ(bytesAt(file()), kOldText) << "written before the handler ended";
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(writes_.read("velmora", "settings", "3", "d"), "1") << "a read in between";

  testing::RenamesInto renames(dir_.path() + "/velmora");
  EXPECT_EQ(writes_.handlerEnds(), std::nullopt);
  EXPECT_EQ(renames.count("velmora.ini"), 1) << "the file was not replaced once";
  EXPECT_EQ(bytesAt(file()), "[settings]\n1=1\n2=1\n3=1\n4=1\n5=1\n");
  EXPECT_EQ(writes_.read("velmora", "settings", "3", "d"), "1");
}

TEST_F(HeldSettingWritesTest, OutsideAHandlerAWriteIsStoredAtOnce) {
  EXPECT_EQ(writes_.write("velmora", "settings", "2", " 1"), std::nullopt);
  EXPECT_EQ(bytesAt(file()), "[settings]\n2=\" 1\"\n");
}

TEST_F(HeldSettingWritesTest, AKeyWrittenTwiceKeepsItsLastText) {
  writes_.handlerStarts();
  writes_.write("velmora", "settings", "1", "0");
  writes_.write("velmora", "settings", "1", "2");
  EXPECT_EQ(writes_.read("velmora", "settings", "1", "d"), "2");
  writes_.handlerEnds();
  EXPECT_EQ(bytesAt(file()), "[settings]\n1=2\n");
}

TEST_F(HeldSettingWritesTest, EachApplicationHasItsOwnFile) {
  writes_.handlerStarts();
  writes_.write("velmora", "settings", "1", "0");
  writes_.write("other", "settings", "1", "2");
  writes_.write("velmora", "settings", "2", "0");
  EXPECT_EQ(writes_.read("other", "settings", "1", "d"), "2");
  EXPECT_EQ(writes_.read("other", "settings", "2", "d"), "d");
  writes_.handlerEnds();
  EXPECT_EQ(bytesAt(file()), "[settings]\n1=0\n2=0\n");
  EXPECT_EQ(bytesAt(file("other")), "[settings]\n1=2\n");
}

// The dialog runs inside the saver window's Load: its Ok ends first and
// stores what is held; Load's end then has nothing left to store.
TEST_F(HeldSettingWritesTest, TheFirstNestedHandlerToEndStoresWhatIsHeld) {
  writes_.handlerStarts();
  writes_.handlerStarts();
  writeFive("2");
  EXPECT_EQ(writes_.handlerEnds(), std::nullopt);
  EXPECT_EQ(bytesAt(file()), "[settings]\n1=2\n2=2\n3=2\n4=2\n5=2\n");
  const ino_t stored = inode();
  EXPECT_EQ(writes_.handlerEnds(), std::nullopt);
  EXPECT_EQ(inode(), stored) << "stored a second time";
}

TEST_F(HeldSettingWritesTest, AFailedHandlerStoresNothing) {
  putFile(file(), kOldText);
  writes_.handlerStarts();
  writeFive("1");
  writes_.handlerFailed();
  EXPECT_EQ(bytesAt(file()), kOldText);
  EXPECT_EQ(writes_.read("velmora", "settings", "1", "d"), "0");
  // Nothing of it comes back with the next handler.
  writes_.handlerStarts();
  writes_.write("velmora", "settings", "5", "2");
  writes_.handlerEnds();
  EXPECT_EQ(bytesAt(file()), "[settings]\n1=0\n2=0\n3=0\n4=0\n5=2\n");
}

TEST_F(HeldSettingWritesTest, WritesThatCannotBeStoredAreToldAndDropped) {
  struct Case {
    const char* name;
    std::optional<std::string> folder;
    std::string sentence;
  };
  // A file in the place of the application's folder: no folder can be
  // made there, for root either.
  putFile(dir_.path() + "/blocked/velmora", "not a folder");
  const Case cases[] = {
      {"no home", std::nullopt, "The options were not saved: HOME names no folder to keep them in."},
      {"a file where the folder goes", dir_.path() + "/blocked",
       "The options were not saved: " + dir_.path() + "/blocked/velmora is not a folder."},
  };
  for (const Case& c : cases) {
    HeldSettingWrites writes{SettingsStore(c.folder)};
    writes.handlerStarts();
    writes.write("velmora", "settings", "1", "0");
    EXPECT_EQ(writes.handlerEnds(), c.sentence) << c.name;
    EXPECT_EQ(writes.read("velmora", "settings", "1", "d"), "d") << c.name << ": still held";
    EXPECT_EQ(writes.write("velmora", "settings", "1", "0"), c.sentence)
        << c.name << ", outside a handler";
  }
  EXPECT_EQ(bytesAt(dir_.path() + "/blocked/velmora"), "not a folder");
}

}  // namespace
}  // namespace velmora
