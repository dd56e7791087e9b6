// The settings store over real files: texts come back exactly as written,
// absent keys give the default, and whatever lies at the store's path (a
// link, a FIFO, a device, a folder, a file we may not touch, damaged
// text) a read never blocks and gives the same answer every time, and a
// write either replaces the file whole or leaves the path as it was and
// says why; a text changed in the file is read at the next read, however it
// was changed. Writers take turns on the file, and what a killed writer
// left beside it goes with the next write.
#include "platform/posix/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/file_replacement.h"
#include "platform/posix/ini_text.h"
#include "settings_test_folder.h"

namespace velmora {
namespace {

using testing::bytesAt;
using testing::namesIn;
using testing::putFile;

constexpr const char* kKeys[] = {"1", "2", "3", "4", "5"};
constexpr uid_t kNobody = 65534;

std::vector<SettingText> fiveTexts(const std::vector<std::string>& values) {
  std::vector<SettingText> texts;
  for (std::size_t i = 0; i < values.size(); ++i) texts.push_back({"settings", kKeys[i], values[i]});
  return texts;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  testing::SettingsTestFolder dir_;
  SettingsStore store_{dir_.path()};

  std::string velmoraFile() const { return store_.filePath("velmora"); }
  std::string velmoraFolder() const { return dir_.path() + "/velmora"; }

  std::string readKey(const char* key) const {
    return store_.read("velmora", "settings", key, "default");
  }
  std::optional<WriteFailure> writeKey(const char* key, const std::string& value) {
    return store_.write("velmora", {{"settings", key, value}});
  }
};

TEST_F(SettingsStoreTest, TextsComeBackExactlyAsWritten) {
  const std::string texts[] = {"1", "0", "2", " 1", "1 ", "01", "", "1.0", "yes", "a,b", "@x",
                               "1;2", "#c", "\"q\"", "\"", "[settings]", "k=v", "\xc3\xa4",
                               "1\\2", "a\nb", "\t", "\x01"};
  for (const std::string& text : texts) {
    EXPECT_FALSE(writeKey("3", text)) << "text [" << text << "]";
    // A fresh store reads what reached the disk.
    SettingsStore fresh(dir_.path());
    EXPECT_EQ(fresh.read("velmora", "settings", "3", "default"), text) << "text [" << text << "]";
  }
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
  EXPECT_EQ(readKey("1"), "default") << "no file at all";
  writeKey("1", "0");
  EXPECT_EQ(readKey("2"), "default") << "another key of the section";
  EXPECT_EQ(store_.read("velmora", "other", "1", "d"), "d") << "another section";
  EXPECT_EQ(store_.read("other", "settings", "1", "d"), "d") << "another application";
  EXPECT_EQ(readKey("1"), "0");
}

TEST_F(SettingsStoreTest, EachKeyKeepsItsOwnText) {
  const std::vector<std::string> values = {"0", "1", "2", "0", "1"};
  ASSERT_FALSE(store_.write("velmora", fiveTexts(values)));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readKey(kKeys[i]), values[std::size_t(i)]) << "key " << kKeys[i];
}

TEST_F(SettingsStoreTest, TheFileIsTheApplicationsIniInItsFolder) {
  EXPECT_EQ(velmoraFile(), dir_.path() + "/velmora/velmora.ini");
  writeKey("4", "0");
  EXPECT_EQ(bytesAt(velmoraFile()), "[settings]\n4=0\n");
}

TEST_F(SettingsStoreTest, AWriteKeepsTheOtherSectionsAndKeys) {
  putFile(velmoraFile(), "[other]\na=b\n\n[settings]\n1=0\n5=x\n");
  writeKey("2", "2");
  EXPECT_EQ(readKey("1"), "0");
  EXPECT_EQ(readKey("2"), "2");
  EXPECT_EQ(readKey("5"), "x");
  EXPECT_EQ(store_.read("velmora", "other", "a", "d"), "b");
}

// Five texts in one write: one new file in the old one's place, holding
// all five, and nothing else left in the folder but the lock.
TEST_F(SettingsStoreTest, FiveTextsGoInOneReplacement) {
  putFile(velmoraFile(), "[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n");
  testing::RenamesInto renames(velmoraFolder());
  ASSERT_FALSE(store_.write("velmora", fiveTexts({"1", "2", "1", "2", "1"})));
  EXPECT_EQ(renames.count("velmora.ini"), 1) << "the file was not replaced once";
  EXPECT_EQ(bytesAt(velmoraFile()), "[settings]\n1=1\n2=2\n3=1\n4=2\n5=1\n");
  EXPECT_EQ(namesIn(velmoraFolder()), (std::vector<std::string>{".velmora.ini.lock", "velmora.ini"}));
}

TEST_F(SettingsStoreTest, WithoutAConfigFolderNothingIsStored) {
  SettingsStore homeless(std::nullopt);
  EXPECT_EQ(homeless.filePath("velmora"), "");
  EXPECT_EQ(homeless.read("velmora", "settings", "1", "default"), "default");
  const auto failure = homeless.write("velmora", fiveTexts({"0", "0", "0", "0", "0"}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason, "HOME names no folder to keep them in");
}

// A folder whose name is no UTF-8 holds the file under exactly that name.
TEST_F(SettingsStoreTest, PathsAreTheirBytes) {
  const std::string folder = dir_.path() + "/conf\xff\xfe-\xc3(";
  SettingsStore store(folder);
  ASSERT_FALSE(store.write("velmora", {{"settings", "1", "0"}}));
  EXPECT_EQ(bytesAt(folder + "/velmora/velmora.ini"), "[settings]\n1=0\n");
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"conf\xff\xfe-\xc3("});
}

// Folders the store makes are the user's alone.
TEST_F(SettingsStoreTest, MissingFoldersAreMadePrivate) {
  const std::string config = dir_.path() + "/home/.config";
  SettingsStore store(config);
  ASSERT_FALSE(store.write("velmora", {{"settings", "1", "0"}}));
  for (const std::string& folder : {dir_.path() + "/home", config, config + "/velmora"}) {
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
    EXPECT_EQ(status.st_mode & 07777, 0700u) << folder;
  }
}

// What lies at the store's path, as far as a write can change it.
std::string kindAt(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return "nothing";
  std::string kind;
  if (S_ISLNK(status.st_mode)) {
    kind = "link to ";
    if (stat(path.c_str(), &status) != 0) return kind + "nothing";
  }
  if (S_ISREG(status.st_mode)) return kind + "file";
  if (S_ISDIR(status.st_mode)) return kind + "folder";
  if (S_ISFIFO(status.st_mode)) return kind + "FIFO";
  if (S_ISCHR(status.st_mode)) return kind + "character device";
  return kind + "something else";
}

// What the store gave: the reads of keys 1 to 5, three rounds, then why the
// write failed ("" when it did not).
struct Answers {
  std::vector<std::string> reads;
  std::string failure;
};

// Runs the reads and the write, as this user or, for a row that needs
// one, as a user who is not root: root may read and write everything. The
// answers come back one a line through a pipe.
Answers exercise(const std::string& configDir, bool asAnotherUser) {
  const auto readAll = [&] {
    Answers answers;
    SettingsStore store(configDir);
    for (int round = 0; round < 3; ++round)
      for (const char* key : kKeys) answers.reads.push_back(store.read("velmora", "settings", key, "-"));
    if (const auto failure = store.write("velmora", {{"settings", "1", "2"}}))
      answers.failure = failure->reason;
    return answers;
  };
  if (!asAnotherUser || geteuid() != 0) return readAll();

  int ends[2];
  if (pipe(ends) != 0) return {{"pipe failed"}, ""};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    const Answers answers = readAll();
    std::string lines;
    for (const std::string& read : answers.reads) lines += read + '\n';
    lines += answers.failure + '\n';
    _exit(write(ends[1], lines.data(), lines.size()) == ssize_t(lines.size()) ? 0 : 4);
  }
  close(ends[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"the other user's run failed"}, ""};
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = got.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(got.substr(start, end - start));
  if (lines.empty()) return {{"no answers"}, ""};
  const std::string failure = lines.back();
  lines.pop_back();
  return {lines, failure};
}

std::string junk(std::size_t size) {
  std::string bytes;
  bytes.reserve(size);
  std::uint32_t state = 12345;
  while (bytes.size() < size) {
    state = state * 1664525 + 1013904223;
    bytes += char(state >> 24);
  }
  return bytes;
}

struct StoreCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  // 0: run as this user; else run as a user who is not root, with the
  // file's folder in this mode.
  mode_t otherUserFolderMode;
  std::vector<std::string> read;  // keys 1 to 5, "-" for absent
  // Why the write leaves the path as it was, with "@" for the file's path
  // and "%" for its folder's; "" for a write that replaces the file.
  std::string failure;
};

class StoreCases : public SettingsStoreTest {
 public:
  void run(const StoreCase& c) {
    SCOPED_TRACE(c.name);
    const std::string path = velmoraFile();
    std::filesystem::create_directories(velmoraFolder());
    c.make(path);
    const bool asAnotherUser = c.otherUserFolderMode != 0;
    if (asAnotherUser) {
      ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
      ASSERT_EQ(chmod(velmoraFolder().c_str(), c.otherUserFolderMode), 0);
    }
    const std::string kindBefore = kindAt(path);
    const std::optional<std::string> bytesBefore = bytesAt(path);
    const std::vector<std::string> namesBefore = namesIn(velmoraFolder());

    const Answers answers = exercise(dir_.path(), asAnotherUser);
    ASSERT_EQ(answers.reads.size(), 15u) << (answers.reads.empty() ? "no answers" : answers.reads.front());
    for (int round = 0; round < 3; ++round)
      for (int key = 0; key < 5; ++key)
        EXPECT_EQ(answers.reads[std::size_t(round * 5 + key)], c.read[std::size_t(key)])
            << "read " << round + 1 << " of key " << kKeys[key];

    std::string failure;
    for (const char ch : c.failure)
      failure += ch == '@' ? path : ch == '%' ? velmoraFolder() : std::string(1, ch);
    EXPECT_EQ(answers.failure, failure);

    // A first write makes the file; no other write changes what kind of
    // thing lies at the path.
    EXPECT_EQ(kindAt(path), kindBefore == "nothing" ? "file" : kindBefore);
    const std::optional<std::string> bytesAfter = bytesAt(path);
    std::vector<std::string> namesAfter = namesIn(velmoraFolder());
    if (!c.failure.empty()) {
      EXPECT_EQ(bytesAfter, bytesBefore) << "the write changed the bytes";
    } else {
      ASSERT_TRUE(bytesAfter.has_value()) << "no file after the write";
      const IniText written = IniText::parse(*bytesAfter);
      EXPECT_EQ(written.find("settings", "1"), "2");
      for (int key = 1; key < 5; ++key)
        EXPECT_EQ(written.find("settings", kKeys[key]).value_or("-"), c.read[std::size_t(key)])
            << "key " << kKeys[key] << " after the write";
      if (kindBefore == "nothing") std::erase(namesAfter, "velmora.ini");
    }
    // The lock of the file written (a link's target's beside it) stays for
    // the next writer, whatever came of the write.
    std::erase(namesAfter, ".velmora.ini.lock");
    std::erase(namesAfter, ".velmora.ini.real.lock");
    EXPECT_EQ(namesAfter, namesBefore) << "files made or removed beside the store";
  }
};

void link(const std::string& target, const std::string& path) {
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
}

const std::vector<std::string> kAllAbsent = {"-", "-", "-", "-", "-"};
const std::vector<std::string> kStored = {"0", "0", "2", "0", "x"};
const std::string kStoredText = "[settings]\n1=0\n2=0\n3=2\n4=0\n5=x\n";

TEST_F(StoreCases, EveryKindOfPath) {
  const std::vector<StoreCase> cases = {
      {"nothing there yet", [](const std::string&) {}, 0, kAllAbsent, ""},
      {"a regular file", [](const std::string& path) { putFile(path, kStoredText); }, 0, kStored,
       ""},
      {"a link to a regular file",
       [](const std::string& path) {
         putFile(path + ".real", kStoredText);
         link(path + ".real", path);
       },
       0, kStored, ""},
      {"a dangling link", [](const std::string& path) { link(path + ".gone", path); }, 0,
       kAllAbsent, "@ is a link to nothing"},
      {"a link to a character device",
       [](const std::string& path) {
         // The numbers of the null device, made here: nothing under /dev.
         ASSERT_EQ(mknod((path + ".device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
             << "making a device node needs root";
         link(path + ".device", path);
       },
       0, kAllAbsent, "@ is not a regular file"},
      {"a link to a FIFO",
       [](const std::string& path) {
         ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0666), 0);
         link(path + ".fifo", path);
       },
       0, kAllAbsent, "@ is not a regular file"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }, 0,
       kAllAbsent, "@ is not a regular file"},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }, 0,
       kAllAbsent, "@ is not a regular file"},
      {"a file the user may not read or write",
       [](const std::string& path) {
         putFile(path, kStoredText);
         ::chmod(path.c_str(), 0);
       },
       0777, kAllAbsent, "@ cannot be read"},
      {"a file the user may read only",
       [](const std::string& path) {
         putFile(path, kStoredText);
         ::chmod(path.c_str(), 0444);
       },
       0777, kStored, "@ is read-only"},
      {"a folder the user may not write in",
       [](const std::string& path) {
         putFile(path, kStoredText);
         ::chmod(path.c_str(), 0646);
       },
       0555, kStored, "you may not change %"},
      {"10 MB of junk after the section",
       [](const std::string& path) { putFile(path, kStoredText + junk(10'000'000)); }, 0,
       kStored, ""},
      {"a cut header after the section",
       [](const std::string& path) {
         putFile(path, "[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n[unclosed\n");
       },
       0, {"0", "0", "0", "0", "0"}, ""},
      {"a stray bracket line inside the section",
       [](const std::string& path) {
         putFile(path, "[settings]\n1=0\n2=2\n[\n3=0\n[settings]\n4=0\n");
       },
       0, {"0", "2", "-", "0", "-"}, ""},
      {"garbage bytes",
       [](const std::string& path) {
         putFile(path, std::string("\x00\xff\xfe[settings\n=\x01\x02zz\"\"\"\n\xc3(1=0\n\x00", 25));
       },
       0, kAllAbsent, ""},
  };
  for (const StoreCase& c : cases) {
    run(c);
    // Each row starts from an empty folder.
    ::chmod(velmoraFolder().c_str(), 0700);
    std::filesystem::remove_all(velmoraFolder());
    ASSERT_FALSE(std::filesystem::exists(velmoraFolder()));
  }
}

// Each way the file may change under a running saver: straight after a
// read (within the same tick of the file clock, same size), or once the
// file has settled and its texts are held, in place or by a rename, with
// its size kept and its modification time put back.
TEST_F(SettingsStoreTest, AChangedFileIsSeenAtTheNextRead) {
  using namespace std::chrono_literals;
  constexpr auto kSettle = 50ms;
  const std::string file = velmoraFile();
  const auto modifiedTime = [&] {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mtim;
  };
  const auto putBack = [](const std::string& path, timespec modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  struct Case {
    const char* how;
    bool settled;
    std::function<void()> change;
    const char* expected;
  };
  const Case cases[] = {
      {"rewritten in place at once", false, [&] { putFile(file, "[settings]\n1=0\n"); }, "0"},
      {"rewritten in place, settled", true, [&] { putFile(file, "[settings]\n1=0\n"); }, "0"},
      {"rewritten in place, time put back", true,
       [&] {
         const timespec before = modifiedTime();
         putFile(file, "[settings]\n1=0\n");
         putBack(file, before);
       },
       "0"},
      {"replaced by a rename, time put back", true,
       [&] {
         const timespec before = modifiedTime();
         const std::string other = file + ".new";
         putFile(other, "[settings]\n1=0\n");
         putBack(other, before);
         ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
       },
       "0"},
      {"removed", true, [&] { ::unlink(file.c_str()); }, "default"},
  };
  for (const Case& c : cases) {
    putFile(file, "[settings]\n1=1\n");
    SettingsStore store(dir_.path(), kSettle);
    if (c.settled) std::this_thread::sleep_for(3 * kSettle);
    EXPECT_EQ(store.read("velmora", "settings", "1", "default"), "1") << c.how;
    // Read twice: a settled file's texts are now held.
    EXPECT_EQ(store.read("velmora", "settings", "1", "default"), "1") << c.how;
    c.change();
    EXPECT_EQ(store.read("velmora", "settings", "1", "default"), c.expected) << c.how;
  }
}

TEST_F(SettingsStoreTest, AFileMadeAfterAReadOfNoneIsSeen) {
  SettingsStore store(dir_.path(), std::chrono::milliseconds(50));
  EXPECT_EQ(store.read("velmora", "settings", "1", "default"), "default");
  putFile(velmoraFile(), "[settings]\n1=0\n");
  EXPECT_EQ(store.read("velmora", "settings", "1", "default"), "0");
}

// A writer killed between making its new file and the rename leaves that
// file behind; the next write takes it away, and nothing else.
TEST_F(SettingsStoreTest, WhatAKilledWriterLeftGoesWithTheNextWrite) {
  struct Name {
    const char* name;
    bool removed;
  };
  const Name names[] = {
      {".velmora.ini.a1B2c3", true},  {".velmora.ini.ZZZZZZ", true},
      {".velmora.ini.12345", false},  {".velmora.ini.1234567", false},
      {".velmora.ini.ab-cd_", false}, {"velmora.ini.a1B2c3", false},
      {".other.ini.a1B2c3", false},
  };
  putFile(velmoraFile(), kStoredText);
  std::vector<std::string> kept = {".velmora.ini.lock", "velmora.ini"};
  for (const Name& n : names) {
    putFile(velmoraFolder() + "/" + n.name, "[settings]\n1=half written");
    if (!n.removed) kept.push_back(n.name);
  }
  // Only regular files: a link or a folder of that name is nobody's
  // new file.
  link(velmoraFile(), velmoraFolder() + "/.velmora.ini.LINK01");
  std::filesystem::create_directory(velmoraFolder() + "/.velmora.ini.DIR001");
  kept.insert(kept.end(), {".velmora.ini.DIR001", ".velmora.ini.LINK01"});
  std::sort(kept.begin(), kept.end());

  ASSERT_FALSE(writeKey("1", "1"));
  EXPECT_EQ(namesIn(velmoraFolder()), kept);
  EXPECT_EQ(readKey("1"), "1");
}

// Runs write() in a child process; its pid. A lock the test holds stays
// the test's alone: the child lets go of its copy of that file.
pid_t writeInAChild(const std::string& configDir, const std::vector<std::string>& values,
                    int parentsLock = -1) {
  const pid_t child = fork();
  if (child == 0) {
    if (parentsLock >= 0) ::close(parentsLock);
    SettingsStore store(configDir);
    _exit(store.write("velmora", fiveTexts(values)) ? 1 : 0);
  }
  return child;
}

bool endedWell(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A writer waits while another holds the file's lock, and then writes.
TEST_F(SettingsStoreTest, AWriterWaitsForTheLock) {
  putFile(velmoraFile(), kStoredText);
  const std::string lockFile = lockFileOf(velmoraFile());
  EXPECT_EQ(lockFile, velmoraFolder() + "/.velmora.ini.lock");
  const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const pid_t child = writeInAChild(dir_.path(), {"1", "1", "1", "1", "1"}, held);
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the writer did not wait for the lock";
  EXPECT_EQ(bytesAt(velmoraFile()), kStoredText) << "the file changed under the lock";

  ::close(held);
  EXPECT_TRUE(endedWell(child));
  EXPECT_EQ(bytesAt(velmoraFile()), "[settings]\n1=1\n2=1\n3=1\n4=1\n5=1\n");
}

// Writers at once, each with a whole set of its own: the file holds one
// of the sets whole every time.
TEST_F(SettingsStoreTest, WritersAtOnceLeaveOneWholeSet) {
  const std::vector<std::vector<std::string>> sets = {
      {"0", "1", "0", "1", "0"}, {"1", "0", "1", "0", "1"}, {"2", "2", "0", "0", "2"},
      {"0", "0", "2", "2", "1"}};
  std::vector<std::string> wholeSets;
  for (const auto& set : sets)
    wholeSets.push_back("[settings]\n1=" + set[0] + "\n2=" + set[1] + "\n3=" + set[2] + "\n4=" +
                        set[3] + "\n5=" + set[4] + "\n");
  putFile(velmoraFile(), "[settings]\n");
  for (int round = 0; round < 40; ++round) {
    std::vector<pid_t> children;
    for (const auto& set : sets) children.push_back(writeInAChild(dir_.path(), set));
    for (const pid_t child : children) EXPECT_TRUE(endedWell(child)) << "round " << round;
    const std::optional<std::string> bytes = bytesAt(velmoraFile());
    ASSERT_TRUE(bytes) << "round " << round;
    EXPECT_NE(std::find(wholeSets.begin(), wholeSets.end(), *bytes), wholeSets.end())
        << "round " << round << ": " << *bytes;
  }
}

// A full disk, as root can make one inside the test's own folder: the
// write says so, and the old file stays whole.
TEST_F(SettingsStoreTest, AFullDiskLeavesTheOldFileWhole) {
  const std::string disk = dir_.path() + "/disk";
  std::filesystem::create_directory(disk);
  if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
    GTEST_SKIP() << "making a full disk needs root and a tmpfs";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  SettingsStore store(disk);
  ASSERT_FALSE(store.write("velmora", fiveTexts({"0", "0", "0", "0", "0"})));
  const std::string file = store.filePath("velmora");
  const std::optional<std::string> before = bytesAt(file);
  putFile(disk + "/filler", junk(64 * 1024));

  const auto failure = store.write("velmora", fiveTexts({"1", "1", "1", "1", "1"}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason, "the disk that holds " + disk + "/velmora is full");
  EXPECT_EQ(bytesAt(file), before);
  EXPECT_EQ(namesIn(disk + "/velmora"), (std::vector<std::string>{".velmora.ini.lock", "velmora.ini"}));
}

}  // namespace
}  // namespace velmora
