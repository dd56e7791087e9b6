// Where the single-copy lock may live: only in a folder that is the
// user's own, a real folder they own that no one else may write, so that
// no other user can make it first or plant the lock file in it. Each
// state a folder can be found in, and the choice between the runtime
// folder and the user's cache that follows from it.
#include "platform/posix/lock_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/posix/private_folder.h"
#include "tests/lock_test_folder.h"

namespace velmora {
namespace {

using testing::makeFolder;
using testing::modeOf;
using testing::TestFolder;

// The uid of a user that is not this process's, for folders that belong
// to someone else: only root can give a folder away.
std::optional<uid_t> anotherUser() {
  // Only root may change a file's owner, so the effective uid is checked first. No result means
  // the calling test skips itself, which also happens to root where the machine has no "nobody"
  // account.
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? std::optional<uid_t>(nobody->pw_uid) : std::nullopt;
}

// lchown changes a link itself, not what it points to, and a gid of -1 leaves the group as it was.
// A failed ASSERT here leaves only this helper; the calling test runs on.
void giveAway(const std::string& path, uid_t owner) {
  ASSERT_EQ(::lchown(path.c_str(), owner, gid_t(-1)), 0) << path;
}

struct FolderCase {
  const char* what;
  // Run on a path inside a fresh test folder where nothing exists yet; a "missing" case leaves it
  // so.
  std::function<void(const std::string& path)> make;
  FolderState state;
};

// Three tests share this table, so a new row is also tried as a folder makePrivateFolder may have
// to refuse and as a runtime folder. Its state decides what those tests expect.
const FolderCase kOwnFolderCases[] = {
    {"missing", [](const std::string&) {}, FolderState::Missing},
    {"private, 0700", [](const std::string& p) { makeFolder(p, 0700); }, FolderState::Private},
    {"readable by others, 0755", [](const std::string& p) { makeFolder(p, 0755); },
     FolderState::Private},
    {"group-writable, 0770", [](const std::string& p) { makeFolder(p, 0770); },
     FolderState::OthersMayWrite},
    {"writable by others, 0703", [](const std::string& p) { makeFolder(p, 0703); },
     FolderState::OthersMayWrite},
    {"shared as /tmp is, 1777", [](const std::string& p) { makeFolder(p, 01777); },
     FolderState::OthersMayWrite},
    {"a file", [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFREG | 0700, 0), 0); },
     FolderState::NotAFolder},
    {"a link to a private folder",
     [](const std::string& p) {
       // The target would pass by itself, so only the link can be the reason for the refusal.
       makeFolder(p + ".real", 0700);
       ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
     },
     FolderState::NotAFolder},
};

TEST(PrivateFolder, EachStateOfOnesOwnFolder) {
  for (const FolderCase& c : kOwnFolderCases) {
    TestFolder base;
    const std::string path = base / "folder";
    c.make(path);
    EXPECT_EQ(folderState(path), c.state) << c.what;
  }
}

TEST(PrivateFolder, AnotherUsersFolder_AsRoot) {
  const auto other = anotherUser();
  if (!other) GTEST_SKIP() << "only root can give a folder to another user";
  const FolderCase cases[] = {
      {"another user's, 0700", [&](const std::string& p) { makeFolder(p, 0700); giveAway(p, *other); },
       FolderState::OthersOwn},
      {"another user's, open to all, 0777",
       [&](const std::string& p) { makeFolder(p, 0777); giveAway(p, *other); },
       FolderState::OthersOwn},
      {"a link of another user's to a private folder",
       [&](const std::string& p) {
         // The target stays this process's own and only the link is given away. The answer is
         // still NotAFolder: being a link outranks having another owner.
         makeFolder(p + ".real", 0700);
         ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         giveAway(p, *other);
       },
       FolderState::NotAFolder},
  };
  for (const FolderCase& c : cases) {
    TestFolder base;
    const std::string path = base / "folder";
    c.make(path);
    EXPECT_EQ(folderState(path), c.state) << c.what;
  }
}

TEST(PrivateFolder, IsMadeWithEveryFolderAboveIt) {
  TestFolder base;
  // None of the three levels exists yet, not even the home.
  const std::string path = base / "home/.cache/velmora";
  ASSERT_TRUE(makePrivateFolder(path));
  EXPECT_EQ(folderState(path), FolderState::Private);
  for (const char* made : {"home", "home/.cache", "home/.cache/velmora"})
    EXPECT_EQ(modeOf(base / made), 0700) << made;
  EXPECT_TRUE(makePrivateFolder(path)) << "made again";
}

TEST(PrivateFolder, AFolderFoundUnfitIsLeftAsItIs) {
  for (const FolderCase& c : kOwnFolderCases) {
    // These are the two states makePrivateFolder accepts: a private folder is kept and a missing
    // one is made.
    if (c.state == FolderState::Private || c.state == FolderState::Missing) continue;
    TestFolder base;
    const std::string path = base / "folder";
    c.make(path);
    // Taken before the call, to show that a refused folder is not quietly tightened: one found at
    // 0770 must still be 0770 afterwards.
    const int before = modeOf(path);
    EXPECT_FALSE(makePrivateFolder(path)) << c.what;
    EXPECT_EQ(modeOf(path), before) << c.what << ": changed";
  }
}

// A runtime folder and a home of a test's own, the home private and
// with no cache yet.
struct Places {
  // The body can use base although it is declared last, since members are constructed before the
  // body runs. The runtime folder is left unmade, so that each test can put its own state there.
  Places() { makeFolder(home(), 0700); }
  std::string runtime() const { return base / "runtime"; }
  std::string home() const { return base / "home"; }
  std::string cache() const { return base / "home/.cache/velmora"; }

  TestFolder base;
};

TEST(LockFolder, TheRuntimeFolderWhenItIsTheUsersAloneElseTheirCache) {
  for (const FolderCase& c : kOwnFolderCases) {
    Places places;
    c.make(places.runtime());
    // With 0755 the lock goes into the runtime folder; with 0770, or with no folder at all, it
    // goes into the cache.
    const std::string expected =
        c.state == FolderState::Private ? places.runtime() : places.cache();
    EXPECT_EQ(lockFolder(places.runtime().c_str(), places.home().c_str()), expected)
        << "a runtime folder " << c.what;
    // 022 masks the write bits of group and others: 0755 leaves 0, while 0770 would leave 020.
    EXPECT_EQ(modeOf(expected) & 022, 0) << "a runtime folder " << c.what;
  }
}

TEST(LockFolder, ARuntimeFolderNotSetOrRelativeCountsAsUnset) {
  Places places;
  makeFolder(places.runtime(), 0700);
  // "runtime" names the private folder from here, and is still passed over.
  const std::string before = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back below for later tests.
  // The loop uses EXPECT, which does not return early and skip that.
  std::filesystem::current_path(places.base.path());
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* given : {static_cast<const char*>(nullptr), "", "runtime"})
    EXPECT_EQ(lockFolder(given, places.home().c_str()), places.cache()) << (given ? given : "unset");
  std::filesystem::current_path(before);
}

TEST(LockFolder, AnotherUsersRuntimeFolderIsPassedOver_AsRoot) {
  const auto other = anotherUser();
  if (!other) GTEST_SKIP() << "only root can give a folder to another user";
  Places places;
  makeFolder(places.runtime(), 0777);
  giveAway(places.runtime(), *other);
  EXPECT_EQ(lockFolder(places.runtime().c_str(), places.home().c_str()), places.cache());
}

TEST(LockFolder, NoneWhenTheCacheIsUnfitToo) {
  struct Case {
    const char* what;
    std::function<void(const Places&)> make;
    bool home;  // else no home is given
  };
  const Case cases[] = {
      {"no home", [](const Places&) {}, false},
      {"a home that is a file",
       [](const Places& p) {
         // The Places constructor has already made the home, and mknod fails on a path that
         // exists. rmdir works because the home is still empty.
         ASSERT_EQ(::rmdir(p.home().c_str()), 0);
         ASSERT_EQ(::mknod(p.home().c_str(), S_IFREG | 0600, 0), 0);
       },
       true},
      {"a cache open to the group",
       [](const Places& p) {
         makeFolder(p.home() + "/.cache", 0700);
         makeFolder(p.cache(), 0770);
       },
       true},
      {"a cache that is a link to a private folder",
       [](const Places& p) {
         makeFolder(p.home() + "/.cache", 0700);
         makeFolder(p.home() + "/elsewhere", 0700);
         // A relative target is resolved from the link's own folder, home/.cache, so this names
         // home/elsewhere.
         ASSERT_EQ(::symlink("../elsewhere", p.cache().c_str()), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    Places places;
    c.make(places);
    // With no runtime folder given, the answer rests on the home alone.
    EXPECT_EQ(lockFolder(nullptr, c.home ? places.home().c_str() : nullptr), std::nullopt)
        << c.what;
  }
}

TEST(LockFolder, AnotherUsersCacheIsNone_AsRoot) {
  const auto other = anotherUser();
  if (!other) GTEST_SKIP() << "only root can give a folder to another user";
  Places places;
  makeFolder(places.home() + "/.cache", 0700);
  makeFolder(places.cache(), 0700);
  // Only the last folder changes hands; the home and .cache above it stay this process's own.
  giveAway(places.cache(), *other);
  EXPECT_EQ(lockFolder(nullptr, places.home().c_str()), std::nullopt);
}

}  // namespace
}  // namespace velmora
