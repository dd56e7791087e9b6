// The settings store over real files: texts come back exactly as written,
// absent keys give the default, and whatever lies at the store's path (a
// link, a FIFO, a device, a folder, a file we may not touch, damaged
// text) a read never blocks and gives the same answer every time, and a
// write either replaces the file whole or leaves the path as it was; a text
// changed in the file is read at the next read, however it was changed.
#include "platform/qt/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/ini_text.h"

namespace velmora {
namespace {

constexpr const char* kKeys[] = {"1", "2", "3", "4", "5"};
constexpr uid_t kNobody = 65534;

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

void putFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  SettingsStore store_{dir_.path()};

  QString velmoraFile() const { return store_.filePath("velmora"); }
  QString velmoraFolder() const { return QFileInfo(velmoraFile()).path(); }

  std::string readKey(const char* key) const {
    return store_.read("velmora", "settings", key, "default");
  }
};

TEST_F(SettingsStoreTest, TextsComeBackExactlyAsWritten) {
  const std::string texts[] = {"1", "0", "2", " 1", "1 ", "01", "", "1.0", "yes", "a,b", "@x",
                               "1;2", "#c", "\"q\"", "\"", "[settings]", "k=v", "\xc3\xa4",
                               "1\\2", "a\nb", "\t", "\x01"};
  for (const std::string& text : texts) {
    store_.write("velmora", "settings", "3", text);
    // A fresh store reads what reached the disk.
    SettingsStore fresh(dir_.path());
    EXPECT_EQ(fresh.read("velmora", "settings", "3", "default"), text) << "text [" << text << "]";
  }
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
  EXPECT_EQ(readKey("1"), "default") << "no file at all";
  store_.write("velmora", "settings", "1", "0");
  EXPECT_EQ(readKey("2"), "default") << "another key of the section";
  EXPECT_EQ(store_.read("velmora", "other", "1", "d"), "d") << "another section";
  EXPECT_EQ(store_.read("other", "settings", "1", "d"), "d") << "another application";
  EXPECT_EQ(readKey("1"), "0");
}

TEST_F(SettingsStoreTest, EachKeyKeepsItsOwnText) {
  const char* values[] = {"0", "1", "2", "0", "1"};
  for (int i = 0; i < 5; ++i) store_.write("velmora", "settings", kKeys[i], values[i]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readKey(kKeys[i]), values[i]) << "key " << kKeys[i];
}

TEST_F(SettingsStoreTest, UserStoreLivesInTheConfigFolderAsIni) {
  // CTest points XDG_CONFIG_HOME at a folder of this test's own.
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(config.isEmpty());
  EXPECT_EQ(QDir(SettingsStore::userConfigDir()).canonicalPath(), QDir(config).canonicalPath());
  SettingsStore user;
  EXPECT_EQ(QDir::cleanPath(user.filePath("velmora")),
            QDir::cleanPath(config + "/velmora/velmora.ini"));

  store_.write("velmora", "settings", "4", "0");
  QFile file(velmoraFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[settings]\n4=0\n");
}

TEST_F(SettingsStoreTest, AWriteKeepsTheOtherSectionsAndKeys) {
  putFile(velmoraFile(), "[other]\na=b\n\n[settings]\n1=0\n5=x\n");
  store_.write("velmora", "settings", "2", "2");
  EXPECT_EQ(readKey("1"), "0");
  EXPECT_EQ(readKey("2"), "2");
  EXPECT_EQ(readKey("5"), "x");
  EXPECT_EQ(store_.read("velmora", "other", "a", "d"), "b");
}

// What lies at the store's path, as far as a write can change it.
std::string kindAt(const QString& path) {
  struct stat status {};
  const std::string name = local(path);
  if (lstat(name.c_str(), &status) != 0) return "nothing";
  std::string kind;
  if (S_ISLNK(status.st_mode)) {
    kind = "link to ";
    if (stat(name.c_str(), &status) != 0) return kind + "nothing";
  }
  if (S_ISREG(status.st_mode)) return kind + "file";
  if (S_ISDIR(status.st_mode)) return kind + "folder";
  if (S_ISFIFO(status.st_mode)) return kind + "FIFO";
  if (S_ISCHR(status.st_mode)) return kind + "character device";
  return kind + "something else";
}

std::optional<QByteArray> bytesAt(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Runs the reads and the write, as this user or, for a row that needs
// one, as a user who is not root: root may read and write everything. The
// answers come back one a line through a pipe.
std::vector<std::string> exercise(const QString& configDir, bool asAnotherUser) {
  const auto readAll = [&] {
    std::vector<std::string> answers;
    SettingsStore store(configDir);
    for (int round = 0; round < 3; ++round)
      for (const char* key : kKeys) answers.push_back(store.read("velmora", "settings", key, "-"));
    store.write("velmora", "settings", "1", "2");
    return answers;
  };
  if (!asAnotherUser || geteuid() != 0) return readAll();

  int ends[2];
  if (pipe(ends) != 0) return {"pipe failed"};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    std::string lines;
    for (const std::string& answer : readAll()) lines += answer + '\n';
    _exit(write(ends[1], lines.data(), lines.size()) == ssize_t(lines.size()) ? 0 : 4);
  }
  close(ends[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the other user's run failed"};
  std::vector<std::string> answers;
  for (std::size_t start = 0, end; (end = got.find('\n', start)) != std::string::npos;
       start = end + 1)
    answers.push_back(got.substr(start, end - start));
  return answers;
}

QByteArray junk(std::size_t size) {
  QByteArray bytes;
  bytes.reserve(qsizetype(size));
  std::uint32_t state = 12345;
  while (std::size_t(bytes.size()) < size) {
    state = state * 1664525 + 1013904223;
    bytes.append(char(state >> 24));
  }
  return bytes;
}

enum class Write { replaces, leavesAsItWas };

struct StoreCase {
  const char* name;
  std::function<void(const QString& path)> make;
  // 0: run as this user; else run as a user who is not root, with the
  // file's folder in this mode.
  mode_t otherUserFolderMode;
  std::vector<std::string> read;  // keys 1 to 5, "-" for absent
  Write write;
};

class StoreCases : public SettingsStoreTest {
 public:
  void run(const StoreCase& c) {
    SCOPED_TRACE(c.name);
    const QString path = velmoraFile();
    QDir().mkpath(velmoraFolder());
    c.make(path);
    const bool asAnotherUser = c.otherUserFolderMode != 0;
    if (asAnotherUser) {
      ASSERT_EQ(chmod(local(dir_.path()).c_str(), 0755), 0);
      ASSERT_EQ(chmod(local(velmoraFolder()).c_str(), c.otherUserFolderMode), 0);
    }
    const std::string kindBefore = kindAt(path);
    const std::optional<QByteArray> bytesBefore = bytesAt(path);
    const QStringList namesBefore = namesInFolder();

    const std::vector<std::string> answers = exercise(dir_.path(), asAnotherUser);
    ASSERT_EQ(answers.size(), 15u) << (answers.empty() ? "no answers" : answers.front());
    for (int round = 0; round < 3; ++round)
      for (int key = 0; key < 5; ++key)
        EXPECT_EQ(answers[std::size_t(round * 5 + key)], c.read[std::size_t(key)])
            << "read " << round + 1 << " of key " << kKeys[key];

    // A first write makes the file; no other write changes what kind of
    // thing lies at the path.
    EXPECT_EQ(kindAt(path), kindBefore == "nothing" ? "file" : kindBefore);
    const std::optional<QByteArray> bytesAfter = bytesAt(path);
    if (c.write == Write::leavesAsItWas) {
      EXPECT_EQ(bytesAfter, bytesBefore) << "the write changed the bytes";
    } else {
      ASSERT_TRUE(bytesAfter.has_value()) << "no file after the write";
      const IniText written = IniText::parse(bytesAfter->toStdString());
      EXPECT_EQ(written.find("settings", "1"), "2");
      for (int key = 1; key < 5; ++key)
        EXPECT_EQ(written.find("settings", kKeys[key]).value_or("-"), c.read[std::size_t(key)])
            << "key " << kKeys[key] << " after the write";
    }
    QStringList namesAfter = namesInFolder();
    if (kindBefore == "nothing") namesAfter.removeOne(QStringLiteral("velmora.ini"));
    EXPECT_EQ(namesAfter, namesBefore) << "files made or removed beside the store";
  }

 private:
  QStringList namesInFolder() const {
    return QDir(velmoraFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
};

void link(const QString& target, const QString& path) {
  ASSERT_EQ(symlink(local(target).c_str(), local(path).c_str()), 0);
}

const std::vector<std::string> kAllAbsent = {"-", "-", "-", "-", "-"};
const std::vector<std::string> kStored = {"0", "0", "2", "0", "x"};
const QByteArray kStoredText = "[settings]\n1=0\n2=0\n3=2\n4=0\n5=x\n";

TEST_F(StoreCases, EveryKindOfPath) {
  const std::vector<StoreCase> cases = {
      {"nothing there yet", [](const QString&) {}, 0, kAllAbsent, Write::replaces},
      {"a regular file",
       [](const QString& path) { putFile(path, kStoredText); }, 0, kStored,
       Write::replaces},
      {"a link to a regular file",
       [](const QString& path) {
         putFile(path + ".real", kStoredText);
         link(path + ".real", path);
       },
       0, kStored, Write::replaces},
      {"a dangling link", [](const QString& path) { link(path + ".gone", path); }, 0,
       kAllAbsent, Write::leavesAsItWas},
      {"a link to a character device",
       [](const QString& path) {
         // The numbers of the null device, made here: nothing under /dev.
         ASSERT_EQ(mknod(local(path + ".device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
             << "making a device node needs root";
         link(path + ".device", path);
       },
       0, kAllAbsent, Write::leavesAsItWas},
      {"a link to a FIFO",
       [](const QString& path) {
         ASSERT_EQ(mkfifo(local(path + ".fifo").c_str(), 0666), 0);
         link(path + ".fifo", path);
       },
       0, kAllAbsent, Write::leavesAsItWas},
      {"a FIFO", [](const QString& path) { ASSERT_EQ(mkfifo(local(path).c_str(), 0666), 0); },
       0, kAllAbsent, Write::leavesAsItWas},
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, 0,
       kAllAbsent, Write::leavesAsItWas},
      {"a file the user may not read or write",
       [](const QString& path) {
         putFile(path, kStoredText);
         QFile::setPermissions(path, QFile::Permissions());
       },
       0777, kAllAbsent, Write::leavesAsItWas},
      {"a file the user may read only",
       [](const QString& path) {
         putFile(path, kStoredText);
         QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
       },
       0777, kStored, Write::leavesAsItWas},
      {"a folder the user may not write in",
       [](const QString& path) {
         putFile(path, kStoredText);
         QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther | QFile::WriteOther);
       },
       0555, kStored, Write::leavesAsItWas},
      {"10 MB of junk after the section",
       [](const QString& path) { putFile(path, kStoredText + junk(10'000'000)); },
       0, kStored, Write::replaces},
      {"a cut header after the section",
       [](const QString& path) {
         putFile(path, "[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n[unclosed\n");
       },
       0, {"0", "0", "0", "0", "0"}, Write::replaces},
      {"a stray bracket line inside the section",
       [](const QString& path) {
         putFile(path, "[settings]\n1=0\n2=2\n[\n3=0\n[settings]\n4=0\n");
       },
       0, {"0", "2", "-", "0", "-"}, Write::replaces},
      {"garbage bytes",
       [](const QString& path) {
         putFile(path, QByteArray("\x00\xff\xfe[settings\n=\x01\x02zz\"\"\"\n\xc3(1=0\n\x00", 25));
       },
       0, kAllAbsent, Write::replaces},
  };
  for (const StoreCase& c : cases) {
    run(c);
    // Each row starts from an empty folder.
    QDir(velmoraFolder()).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(velmoraFolder()));
  }
}

// Each way the file may change under a running saver: straight after a
// read (within the same tick of the file clock, same size), or once the
// file has settled and its texts are held, in place or by a rename, with
// its size kept and its modification time put back.
TEST_F(SettingsStoreTest, AChangedFileIsSeenAtTheNextRead) {
  using namespace std::chrono_literals;
  constexpr auto kSettle = 50ms;
  const std::string file = QFile::encodeName(velmoraFile()).toStdString();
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
      {"rewritten in place at once", false, [&] { putFile(velmoraFile(), "[settings]\n1=0\n"); }, "0"},
      {"rewritten in place, settled", true, [&] { putFile(velmoraFile(), "[settings]\n1=0\n"); }, "0"},
      {"rewritten in place, time put back", true,
       [&] {
         const timespec before = modifiedTime();
         putFile(velmoraFile(), "[settings]\n1=0\n");
         putBack(file, before);
       },
       "0"},
      {"replaced by a rename, time put back", true,
       [&] {
         const timespec before = modifiedTime();
         const std::string other = file + ".new";
         QFile replacement(QString::fromStdString(other));
         ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
         replacement.write("[settings]\n1=0\n");
         replacement.close();
         putBack(other, before);
         ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
       },
       "0"},
      {"removed", true, [&] { QFile::remove(velmoraFile()); }, "default"},
  };
  for (const Case& c : cases) {
    putFile(velmoraFile(), "[settings]\n1=1\n");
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


}  // namespace
}  // namespace velmora
