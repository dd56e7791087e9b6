// The options dialog's Ok as QtRuntime stores it: the handler's five writes
// reach the file in one replacement as it ends (a read in between sees
// them), a handler stopped by an error stores none of them, and writes that
// cannot be stored are told in a message box while the dialog stays open.
// Each case runs in a process of its own, with a runtime made for a
// settings folder of its own, and the dialog driven as a user would.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/qt/qt_runtime.h"
#include "settings/options_layout.h"
#include "settings_test_folder.h"

namespace velmora {
namespace {

constexpr char kCaseFolder[] = "VELMORA_TEST_CASE_FOLDER";

// The case's folder. A death test runs the test again from its start in
// the process that runs the case: that process finds the folder the test
// made in its environment, and neither makes nor removes one.
class CaseFolder {
 public:
  CaseFolder() {
    if (const char* given = std::getenv(kCaseFolder)) {
      path_ = given;
      return;
    }
    made_.emplace();
    path_ = made_->path();
    ::setenv(kCaseFolder, path_.c_str(), 1);
  }
  ~CaseFolder() {
    if (made_) ::unsetenv(kCaseFolder);
  }
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;

  const std::string& path() const { return path_; }
  // True in the test itself, which sets the case up and looks at it after.
  bool ours() const { return made_.has_value(); }

 private:
  std::optional<testing::SettingsTestFolder> made_;
  std::string path_;
};

using testing::bytesAt;
using testing::putFile;

constexpr char kOldText[] = "[settings]\n1=0\n2=0\n3=0\n4=0\n5=0\n";
constexpr char kNewText[] = "[settings]\n1=1\n2=1\n3=1\n4=1\n5=1\n";

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// What Ok does once it has written its five texts, before it ends the
// program.
using AfterTheWrites = std::function<void(Runtime&)>;

// Ok writes "1" under every key, as Form2's does; Cancel ends the program.
class Dialog : public Form2Events {
 public:
  Dialog(Runtime& runtime, AfterTheWrites afterTheWrites)
      : runtime_(runtime), afterTheWrites_(std::move(afterTheWrites)) {}
  void Load() override {}
  void Command1Click() override {
    say("Ok");
    for (const char* key : {"1", "2", "3", "4", "5"})
      runtime_.writeSetting("velmora", "settings", key, "1");
    if (afterTheWrites_) afterTheWrites_(runtime_);
    runtime_.endProgram();
  }
  void Command2Click() override {
    say("Cancel");
    runtime_.endProgram();
  }
  void Command3Click() override {}

 private:
  Runtime& runtime_;
  AfterTheWrites afterTheWrites_;
};

// Start-up as for "/c": the saver window unloaded, the dialog shown.
class Start : public Form1Events {
 public:
  explicit Start(Runtime& runtime) : runtime_(runtime) {}
  void Load() override {
    runtime_.unloadForm(Form::Form1);
    runtime_.showModal(Form::Form2);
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

QMessageBox* openMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

// A click as from the event loop: a timer does not fire again inside its
// own handler, so a modal box opened by a click made there would wait for
// it for ever.
void clickLater(QAbstractButton* button) {
  QTimer::singleShot(0, button, &QAbstractButton::click);
}

// As a user: Ok; a message box is read and closed; after a box, Cancel.
void driveTheDialog() {
  auto* timer = new QTimer(QApplication::instance());
  auto boxes = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [boxes] {
    if (QMessageBox* box = openMessageBox()) {
      say("box: " + box->windowTitle().toStdString() + " | " + box->text().toStdString());
      ++*boxes;
      clickLater(box->button(QMessageBox::Ok));
      return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    const char* button = *boxes == 0 ? "Command1" : "Command2";
    if (auto* push = dialog->findChild<QPushButton*>(QString::fromLatin1(button))) clickLater(push);
  });
  timer->start(100);
}

[[noreturn]] void runTheDialog(const std::string& config, AfterTheWrites afterTheWrites = {}) {
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  char program[] = "velmora";
  char mode[] = "/c";
  char* argv[] = {program, mode, nullptr};
  int argc = 2;
  QtRuntime runtime(argc, argv);
  Start start(runtime);
  Dialog dialog(runtime, std::move(afterTheWrites));
  ProgramDescription description{&start, &dialog, {}};
  description.form2Dialog = options_layout::dialogDescription();
  driveTheDialog();
  say("run returned " + std::to_string(runtime.run(description)));
  std::_Exit(2);
}

ino_t inodeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(QtRuntimeSettings, OksWritesReachTheFileInOneReplacementAsItEnds) {
  const CaseFolder folder;
  const std::string file = folder.path() + "/velmora/velmora.ini";
  if (folder.ours()) putFile(file, kOldText);
  const ino_t before = inodeOf(file);
  EXPECT_EXIT(runTheDialog(folder.path(),
                           [&](Runtime& runtime) {
                             const bool untouched =
                                 bytesAt(file) == kOldText && inodeOf(file) == before;
                             say(std::string("between: file ") +
                                 (untouched ? "untouched" : "changed") + ", key 3 reads " +
                                 runtime.readSetting("velmora", "settings", "3", "absent"));
                           }),
              ::testing::ExitedWithCode(0), "(^|\n)Ok\nbetween: file untouched, key 3 reads 1\n$");
  EXPECT_EQ(bytesAt(file), kNewText);
  EXPECT_NE(inodeOf(file), before);
}

TEST(QtRuntimeSettings, AnOkStoppedByAnErrorStoresNothing) {
  const CaseFolder folder;
  const std::string file = folder.path() + "/velmora/velmora.ini";
  if (folder.ours()) putFile(file, kOldText);
  EXPECT_EXIT(runTheDialog(folder.path(),
                           [](Runtime&) { throw RuntimeError("overflow converting 40000"); }),
              ::testing::ExitedWithCode(1), "Form2 Command1 Click failed: overflow converting 40000\n$");
  EXPECT_EQ(bytesAt(file), kOldText);
}

// With nowhere to store them (a file where the settings folder goes, which
// root cannot write through either), Ok tells why in a message box titled
// as the program; the dialog stays, and Cancel then ends the program.
TEST(QtRuntimeSettings, AnOkThatCannotStoreTellsWhyAndTheDialogStays) {
  const CaseFolder folder;
  if (folder.ours()) putFile(folder.path() + "/velmora", "not a folder");
  EXPECT_EXIT(runTheDialog(folder.path()), ::testing::ExitedWithCode(0),
              "(^|\n)Ok\n(.*\n)?box: Velmora \\| The options were not saved: " + folder.path() +
                  "/velmora is not a folder\\.\nCancel\n$");
  EXPECT_EQ(bytesAt(folder.path() + "/velmora"), "not a folder");
}

}  // namespace
}  // namespace velmora
