// The settings store: texts come back exactly as written, absent keys give
// the default, and a store that cannot be read counts as absent.
#include "platform/qt/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace velmora {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  SettingsStore store_{dir_.path()};

  QString velmoraFile() const { return store_.filePath("velmora"); }

  void putFileBytes(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(velmoraFile()).path());
    QFile file(velmoraFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  std::string readKey(const char* key) const {
    return store_.read("velmora", "settings", key, "default");
  }
};

TEST_F(SettingsStoreTest, TextsComeBackExactlyAsWritten) {
  const std::string texts[] = {"1", "0", "2", " 1", "1 ", "01", "", "1.0", "yes", "a,b", "@x",
                               "1;2", "#c", "\"q\"", "[settings]", "k=v", "\xc3\xa4", "1\\2"};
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
  const char* keys[] = {"1", "2", "3", "4", "5"};
  for (int i = 0; i < 5; ++i) store_.write("velmora", "settings", keys[i], values[i]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readKey(keys[i]), values[i]) << "key " << keys[i];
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
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[settings]")) << text.constData();
  EXPECT_TRUE(text.contains("4=0")) << text.constData();
}

TEST_F(SettingsStoreTest, GarbageReadsAsAbsentAndIsReplacedByAWrite) {
  const QByteArray garbage("\x00\xff\xfe[settings\n=\x01\x02zz\"\"\"\n\xc3(1=0\n\x00", 25);
  putFileBytes(garbage);
  for (const char* key : {"1", "2", "3", "4", "5"}) EXPECT_EQ(readKey(key), "default") << key;

  store_.write("velmora", "settings", "1", "0");
  EXPECT_EQ(readKey("1"), "0");
  EXPECT_EQ(readKey("2"), "default");
}

TEST_F(SettingsStoreTest, AFolderInTheFilesPlaceReadsAsAbsent) {
  ASSERT_TRUE(QDir().mkpath(velmoraFile()));
  EXPECT_EQ(readKey("1"), "default");
  store_.write("velmora", "settings", "1", "0");  // dropped, without a crash
  EXPECT_EQ(readKey("1"), "default");
  EXPECT_TRUE(QFileInfo(velmoraFile()).isDir());
}

// Reads key "1" as a user who may not read the file. Root reads every
// file, so as root the read runs in a child that has become "nobody".
std::string readAsUserWithoutPermission(const QString& configDir, bool& couldOpen) {
  const bool asRoot = geteuid() == 0;
  int ends[2];
  if (pipe(ends) != 0) return "pipe failed";
  const QString file = SettingsStore(configDir).filePath("velmora");
  const pid_t child = asRoot ? fork() : 0;
  if (child == 0) {
    if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const bool opens = access(file.toLocal8Bit().constData(), R_OK) == 0;
    const std::string text = std::string(opens ? "y" : "n") +
                             SettingsStore(configDir).read("velmora", "settings", "1", "default");
    const bool written = write(ends[1], text.data(), text.size()) == ssize_t(text.size());
    if (asRoot) _exit(written ? 0 : 4);
  }
  close(ends[1]);
  if (asRoot) waitpid(child, nullptr, 0);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
  close(ends[0]);
  couldOpen = got.empty() || got[0] == 'y';
  return got.empty() ? "no answer from the reader" : got.substr(1);
}

TEST_F(SettingsStoreTest, AnUnreadableFileReadsAsAbsent) {
  // Written by hand: QSettings keeps what it once read in a cache of the
  // process (and of a forked child), which would answer in its stead.
  putFileBytes("[settings]\n1=0\n");
  // The reader must be able to reach the file, just not read it.
  for (QString path = QFileInfo(velmoraFile()).path(); path.startsWith(dir_.path());
       path = QFileInfo(path).path())
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(velmoraFile(), QFile::Permissions());

  bool couldOpen = true;
  EXPECT_EQ(readAsUserWithoutPermission(dir_.path(), couldOpen), "default");
  EXPECT_FALSE(couldOpen) << "the reader could read the file: the case was not tested";
}

}  // namespace
}  // namespace velmora
