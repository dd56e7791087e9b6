// The options dialog on Qt's offscreen platform, driven as a user would:
// mouse clicks on its controls and keys sent to its window, with the real
// handlers of Form2 behind it and the settings store in memory.
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/qt/asset_path.h"
#include "platform/posix/dispatch.h"
#include "platform/qt/options_dialog.h"
#include "platform/virtual/virtual_runtime.h"
#include "settings/form2.h"
#include "settings/options_layout.h"
#include "settings/switches.h"

using namespace velmora;

namespace {

// The virtual runtime with the dialog's check boxes taken from the widget
// that is open, as the X11 runtime does while its showModal runs.
class DialogRuntime : public VirtualRuntime {
 public:
  // Not owned. showOptions points it at its own local dialog and sets it back to null after exec()
  // returns; while it is null, both overrides below throw.
  OptionsDialog* dialog = nullptr;

  std::int16_t checkValue(int checkBox) override {
    if (!dialog) throw RuntimeError("no dialog open");
    return dialog->checkValue(checkBox);
  }
  void setCheckValue(int checkBox, std::int16_t value) override {
    if (!dialog) throw RuntimeError("no dialog open");
    dialog->setCheckValue(checkBox, value);
  }
};


// Takes the place of Form2 where a test looks at the widget alone. Its handlers note their name in
// the order of the calls and do nothing else, so no setting is written and no program end is asked
// for.
class RecordingEvents : public Form2Events {
 public:
  std::vector<std::string> raised;
  void Load() override { raised.push_back("Load"); }
  void Command1Click() override { raised.push_back("Command1Click"); }
  void Command2Click() override { raised.push_back("Command2Click"); }
  void Command3Click() override { raised.push_back("Command3Click"); }
};

// How one showing of the dialog ended. An endStatus means that a handler ended the program;
// leftOpen means that showOptions had to close the dialog itself; with neither, something else
// closed it, such as the window system, and execResult tells how. The initial -1 is no QDialog
// result.
struct Outcome {
  std::optional<int> endStatus;  // set when a handler ended the program
  bool leftOpen = false;         // still showing once the user was done
  int execResult = -1;
};

// Differs from QDialog's Rejected (0) and Accepted (1), so a dialog that showOptions closed itself
// cannot pass for one closed by a handler or by the window system.
constexpr int kLeftOpen = 99;

// What the runtime's showModal does: build the dialog, raise its Load,
// then exec(). The user acts once the window is active; whatever ends the
// program closes the dialog here instead of the process.
Outcome showOptions(DialogRuntime& runtime,
                    const std::function<void(OptionsDialog&)>& user) {
  // Declared before the dialog, which is given it for its events, so that it is destroyed after
  // the dialog.
  Form2 form2(runtime);
  OptionsDialog dialog(options_layout::dialogDescription(), form2);
  // Has to be set before Load runs, because checkValue and setCheckValue throw as long as the
  // pointer is null.
  runtime.dialog = &dialog;

  Outcome outcome;
  // The action holds references to outcome and dialog, both locals of this function, so it must be
  // taken out again before the function returns. done() hides the dialog and makes exec() return.
  setProgramEndAction([&](int status) {
    outcome.endStatus = status;
    dialog.done(QDialog::Accepted);
  });
  // Called by hand because the dialog does not raise Load itself, as raisesNoEventByItself checks.
  // It runs before exec(), so the boxes are filled in when the window appears.
  runHandler("Form2 Load", [&] { form2.Load(); });
  // The timer fires once exec() runs its event loop. Keys and focus need an active window; if the
  // window does not become active in time, the user's steps are skipped and the dialog counts as
  // left open.
  QTimer::singleShot(0, &dialog, [&] {
    if (QTest::qWaitForWindowActive(&dialog)) user(dialog);
    // A step that ended the program or closed the window has already hidden the dialog, and that
    // result must stand. Otherwise the dialog has to be closed here, or exec() would not return
    // and the test would hang.
    if (dialog.isVisible()) {
      outcome.leftOpen = true;
      dialog.done(kLeftOpen);
    }
  });
  outcome.execResult = dialog.exec();
  setProgramEndAction({});
  runtime.dialog = nullptr;
  return outcome;
}

// Entries have the form KEY=TEXT and are split at the first '='. The text is kept as it is, blanks
// included: "5= 1" stores " 1" under "5", and "1=" stores an empty text, which is not the same as
// leaving the key absent.
void storeAll(DialogRuntime& runtime, const QStringList& stored) {
  for (const QString& entry : stored) {
    const qsizetype equals = entry.indexOf('=');
    runtime.setSetting(kSettingsApplication, kSettingsSection, entry.left(equals).toStdString(),
                       entry.mid(equals + 1).toStdString());
  }
}

// The search goes through nested children too, so boxes inside the frames are found from the
// dialog. A wrong name or widget type throws instead of letting a step pass without effect.
template <class Widget>
Widget& control(OptionsDialog& dialog, const QString& name) {
  auto* widget = dialog.findChild<Widget*>(name);
  if (!widget) throw std::runtime_error("no control " + name.toStdString());
  return *widget;
}

// A check box takes clicks just within the area its style gives to indicator and caption. The
// middle of the widget, where mouseClick aims by default, can lie beyond a short caption, so the
// click is aimed at the indicator.
QPoint indicatorCentre(QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center();
}

// One user step: "click NAME", "focus NAME", "key Return|Enter|Escape|Space|Tab|Backtab"
// or "close" (the window system asks the window to close).
void perform(OptionsDialog& dialog, const QString& step) {
  // The first word is the verb and the rest the name: "click Check2" gives "click" and "Check2",
  // while "close" leaves the name empty.
  const QString verb = step.section(' ', 0, 0);
  const QString what = step.section(' ', 1);
  if (verb == "click" && what.startsWith("Check")) {
    auto& box = control<QCheckBox>(dialog, what);
    QTest::mouseClick(&box, Qt::LeftButton, {}, indicatorCentre(box));
  } else if (verb == "click") {
    QTest::mouseClick(&control<QPushButton>(dialog, what), Qt::LeftButton);
  } else if (verb == "focus") {
    control<QWidget>(dialog, what).setFocus(Qt::TabFocusReason);
  } else if (verb == "key") {
    // Keypad Enter and Backtab carry the modifiers that a keyboard sends with them. The lookup by
    // at() throws for a key name that is not in the table.
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Return", {Qt::Key_Return, Qt::NoModifier}},
        {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
    };
    const auto& [key, modifiers] = keys.at(what);
    // Sent to the window and not to a widget, so that Qt passes the key to whatever has the focus,
    // and the dialog's own handling of Tab, Return and Escape takes part.
    QTest::keyClick(dialog.windowHandle(), key, modifiers);
  } else if (verb == "close") {
    // Goes through the window's close event and not through a button, so it tests another path
    // than Escape: the rows below expect Escape to end the program and this to end just the
    // dialog.
    dialog.windowHandle()->close();
  } else {
    throw std::runtime_error("unknown step " + step.toStdString());
  }
}

// Reads the check boxes themselves, not the dialog's checkValue, so the digits are what the user
// sees. Check1 comes first: with Check2 grayed and the others checked the result is "12111".
QString stateDigits(OptionsDialog& dialog) {
  QString digits;
  for (int i = 1; i <= kSwitchCount; ++i) {
    switch (control<QCheckBox>(dialog, QString("Check%1").arg(i)).checkState()) {
      case Qt::Unchecked: digits += '0'; break;
      case Qt::Checked: digits += '1'; break;
      case Qt::PartiallyChecked: digits += '2'; break;
    }
  }
  return digits;
}

// Pixels at 96 DPI, scaled to the primary screen's logical DPI.
QRect at96(int x, int y, int width, int height) {
  // Each of the four numbers is scaled and rounded by itself. At 120 DPI the factor is 1.25, so
  // (8, 8, 137, 89) becomes (10, 10, 171, 111); at 96 DPI nothing changes.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double sx = screen->logicalDotsPerInchX() / 96.0;
  const double sy = screen->logicalDotsPerInchY() / 96.0;
  return QRect(std::lround(x * sx), std::lround(y * sy), std::lround(width * sx),
               std::lround(height * sy));
}

// In the order of kSwitches, which is also the order in which Load is expected to read the keys.
std::vector<std::string> allKeys() {
  std::vector<std::string> keys;
  for (const SwitchDescription& s : kSwitches) keys.emplace_back(s.key);
  return keys;
}

QString checkName(int checkBox) { return QString("Check%1").arg(checkBox); }

// The same text stored under every switch's key.
QStringList everyKey(const QString& text) {
  QStringList stored;
  for (const SwitchDescription& s : kSwitches)
    stored << QString::fromLatin1(s.key.data(), qsizetype(s.key.size())) + "=" + text;
  return stored;
}

// One state digit for every box.
QString everyBox(QChar digit) { return QString(kSwitchCount, digit); }

// What each box shows for a text that is no state: its switch as the saver
// reads it.
QString garbageShown() {
  // A switch that is off only for "0" takes any other text as on and shows checked; the others
  // show clear. That is why "abc" under key 3 gives '0' in the "mixed" row below.
  QString digits;
  for (const SwitchDescription& s : kSwitches) digits += s.test == SwitchTest::offOnlyForZero ? '1' : '0';
  return digits;
}

// The digits of the first boxes; the boxes after them, whose keys the case
// leaves absent, checked.
QString boxes(const QString& first) { return first.leftJustified(kSwitchCount, '1'); }

}  // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data supplies the rows, and
// the slot of the same name without that ending runs once for each row, with a fresh runtime or
// dialog each time.
class OptionsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this after each row, even one that failed, so an end action that refers to the
  // locals of a finished showOptions cannot reach the next test.
  void cleanup() { setProgramEndAction({}); }

  void loadShowsStoredTexts_data();
  void loadShowsStoredTexts();
  void userActions_data();
  void userActions();
  void authorMessageHasThreeLines();
  void tabOrderRunsFromCheck1ToCommand3();
  void controls_data();
  void controls();
  void window();
  void captionsFit();
  void raisesNoEventByItself();
  void rejectsBoxesAndValuesItDoesNotHave_data();
  void rejectsBoxesAndValuesItDoesNotHave();
};

void OptionsDialogTest::loadShowsStoredTexts_data() {
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QString>("shown");  // from Check1: 0 clear, 1 checked, 2 grayed

  // An absent key shows its box checked, unlike a key stored with an empty text, which is among
  // the garbage texts below.
  QTest::newRow("nothing stored") << QStringList{} << everyBox('1');
  QTest::newRow("all 0") << everyKey("0") << everyBox('0');
  QTest::newRow("all 1") << everyKey("1") << everyBox('1');
  QTest::newRow("all 2") << everyKey("2") << everyBox('2');
  QTest::newRow("one grayed") << QStringList{"2=2"} << boxes("12111");
  // Traced by key: "0" clears Check1, "2" grays Check2, "abc" is no state and leaves Check3 clear,
  // the absent key 4 leaves Check4 checked, and "0" clears Check5.
  QTest::newRow("mixed") << QStringList{"1=0", "2=2", "3=abc", "5=0"} << boxes("02010");
  // Texts that convert to a state show it; any other shows the switch as
  // the saver reads it.
  for (const char* text : {" 1", "01", "1.0"})
    QTest::newRow(qPrintable(QString("all \"%1\"").arg(text))) << everyKey(text) << everyBox('1');
  // "1.5" shows as grayed because the number is rounded to 2 and not cut to 1; the blank after "2"
  // does not matter.
  for (const char* text : {"2 ", "1.5"})
    QTest::newRow(qPrintable(QString("all \"%1\"").arg(text))) << everyKey(text) << everyBox('2');
  // "-1" and "3" are numbers but no state of a check box, and 99999 does not even fit the 16 bits
  // of a check value. None of them may stop Load with an error.
  for (const char* garbage : {"abc", "99999", "-1", "", "3"})
    QTest::newRow(qPrintable(QString("all \"%1\"").arg(garbage))) << everyKey(garbage) << garbageShown();
}

void OptionsDialogTest::loadShowsStoredTexts() {
  QFETCH(QStringList, stored);
  QFETCH(QString, shown);
  DialogRuntime runtime;
  storeAll(runtime, stored);

  QString seen;
  // Both values are taken while the dialog is up, since it no longer exists when showOptions
  // returns.
  bool visible = false;
  const Outcome outcome = showOptions(runtime, [&](OptionsDialog& dialog) {
    visible = dialog.isVisible();
    seen = stateDigits(dialog);
  });

  QVERIFY(visible);
  QCOMPARE(seen, shown);
  QVERIFY(outcome.leftOpen);
  // Compares the whole list, so a key read twice, left out or read out of order fails as well.
  QCOMPARE(runtime.settingReads(), allKeys());
  QVERIFY(runtime.error().empty());
}

void OptionsDialogTest::userActions_data() {
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QStringList>("steps");
  // "saved DIGITS": Ok wrote these texts, from key "1" on, and ended the
  // program (boxes() fills in the keys the case leaves absent);
  // "cancelled": the program ended, nothing written; "open": still showing,
  // nothing written; "closed": exec returned, nothing written, no end.
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<int>("authorMessages");

  const QStringList ones = everyKey("1");
  const QStringList zeros = everyKey("0");
  const QString savedZeros = "saved " + everyBox('0');
  // One grayed box makes the saved digits "11211", which differ from the all-checked default. A
  // row that expects them thus shows that Ok wrote the states of the boxes and not defaults.
  const QStringList grayed3{"3=2"};

  // Ok writes a text for every switch, even when no key was stored and no box was touched.
  QTest::newRow("nothing stored, Ok") << QStringList{} << QStringList{"click Command1"} << "saved 11111" << 0;
  QTest::newRow("all 1, Ok unchanged") << ones << QStringList{"click Command1"} << "saved 11111" << 0;
  QTest::newRow("all 0, Ok unchanged") << zeros << QStringList{"click Command1"} << savedZeros << 0;
  QTest::newRow("grayed left alone") << QStringList{"2=2"} << QStringList{"click Command1"} << "saved 12111" << 0;
  // These three rows follow one box through its clicks: grayed, then checked, clear and checked
  // again. Clicking does not bring the grayed state back, so a stored 2 survives just as long as
  // the box is left alone.
  QTest::newRow("grayed clicked once") << QStringList{"2=2"} << QStringList{"click Check2", "click Command1"} << "saved 11111" << 0;
  QTest::newRow("grayed clicked twice") << QStringList{"2=2"} << QStringList{"click Check2", "click Check2", "click Command1"} << "saved 10111" << 0;
  QTest::newRow("grayed clicked three times") << QStringList{"2=2"} << QStringList{"click Check2", "click Check2", "click Check2", "click Command1"} << "saved 11111" << 0;
  QTest::newRow("clear clicked") << QStringList{"4=0"} << QStringList{"click Check4", "click Command1"} << "saved 11111" << 0;
  QTest::newRow("checked clicked") << QStringList{} << QStringList{"click Check1", "click Check5", "click Command1"} << "saved 01110" << 0;
  QTest::newRow("clicked twice") << zeros << QStringList{"click Check3", "click Check3", "click Command1"} << savedZeros << 0;
  QTest::newRow("Space toggles") << QStringList{} << QStringList{"focus Check3", "key Space", "click Command1"} << "saved 11011" << 0;
  // What is saved is the state shown, not the text read: "abc" showed clear and becomes "0", and "
  // 1" showed checked and becomes "1".
  QTest::newRow("garbage saved as shown") << QStringList{"1=abc", "5= 1"} << QStringList{"click Command1"} << "saved 01111" << 0;

  // Enter on a check box presses Ok and does not toggle the box: Check1 is still saved as 1 here,
  // and Check3 as 2 in the next row.
  QTest::newRow("Enter on Check1") << grayed3 << QStringList{"focus Check1", "key Return"} << "saved 11211" << 0;
  QTest::newRow("Enter on Check3") << grayed3 << QStringList{"focus Check3", "key Return"} << "saved 11211" << 0;
  QTest::newRow("keypad Enter on Check5") << grayed3 << QStringList{"focus Check5", "key Enter"} << "saved 11211" << 0;
  QTest::newRow("Enter on Ok") << grayed3 << QStringList{"focus Command1", "key Return"} << "saved 11211" << 0;
  QTest::newRow("Space on Ok") << grayed3 << QStringList{"focus Command1", "key Space"} << "saved 11211" << 0;
  // On a button, Enter presses that button and not Ok.
  QTest::newRow("Enter on Cancel") << grayed3 << QStringList{"focus Command2", "key Return"} << "cancelled" << 0;
  QTest::newRow("Enter on Author") << grayed3 << QStringList{"focus Command3", "key Return"} << "open" << 1;
  // Cancel, and Author in the next row, take over the Enter key while they have the focus. Once
  // the focus is back on a box, Enter must mean Ok again.
  QTest::newRow("Enter on Check3 after Cancel had the focus") << grayed3 << QStringList{"focus Command2", "focus Check3", "key Return"} << "saved 11211" << 0;
  QTest::newRow("Enter on Check2 after Author was clicked") << grayed3 << QStringList{"click Command3", "focus Check2", "key Return"} << "saved 11211" << 1;

  // The click on Check1 comes first to show that a changed box is dropped by Cancel and not
  // written.
  QTest::newRow("Cancel clicked") << grayed3 << QStringList{"click Check1", "click Command2"} << "cancelled" << 0;
  // Escape does what Cancel does, whichever control has the focus.
  QTest::newRow("Esc on Check1") << grayed3 << QStringList{"focus Check1", "key Escape"} << "cancelled" << 0;
  QTest::newRow("Esc on Check4") << grayed3 << QStringList{"focus Check4", "key Escape"} << "cancelled" << 0;
  QTest::newRow("Esc on Ok") << grayed3 << QStringList{"focus Command1", "key Escape"} << "cancelled" << 0;
  QTest::newRow("Esc on Author") << grayed3 << QStringList{"focus Command3", "key Escape"} << "cancelled" << 0;
  QTest::newRow("Author, then Cancel") << grayed3 << QStringList{"click Command3", "click Command2"} << "cancelled" << 1;
  QTest::newRow("Author, then Esc") << grayed3 << QStringList{"click Command3", "key Escape"} << "cancelled" << 1;
  QTest::newRow("Author twice, then Ok") << grayed3 << QStringList{"click Command3", "click Command3", "click Command1"} << "saved 11211" << 2;
  QTest::newRow("Author leaves the dialog open") << grayed3 << QStringList{"click Command3"} << "open" << 1;
  QTest::newRow("nothing done") << grayed3 << QStringList{} << "open" << 0;

  // Here no handler runs: exec() returns Rejected and the program is not asked to end, which sets
  // these rows apart from Cancel and Escape.
  QTest::newRow("closed by the system") << grayed3 << QStringList{"close"} << "closed" << 0;
  QTest::newRow("closed by the system after a click") << grayed3 << QStringList{"click Check1", "close"} << "closed" << 0;
}

void OptionsDialogTest::userActions() {
  QFETCH(QStringList, stored);
  QFETCH(QStringList, steps);
  QFETCH(QString, outcome);
  QFETCH(int, authorMessages);
  DialogRuntime runtime;
  storeAll(runtime, stored);

  const Outcome result = showOptions(runtime, [&](OptionsDialog& dialog) {
    for (const QString& step : steps) perform(dialog, step);
  });

  // Comes first so that an error raised in a handler is reported with its own text, and not as a
  // missing write or a wrong end status further down.
  QVERIFY2(runtime.error().empty(), runtime.error().c_str());
  QCOMPARE(static_cast<int>(runtime.messages().size()), authorMessages);
  const std::vector<SettingWrite>& writes = runtime.settingWrites();
  if (outcome.startsWith("saved ")) {
    // Drops the six characters of "saved ", so "saved 12111" leaves "12111"; position i then
    // belongs to kSwitches[i].
    const QString digits = boxes(outcome.mid(6));
    QCOMPARE(result.endStatus, std::optional<int>(0));
    // One write per switch, in table order. Together with the loop this rules out doubled writes
    // and writes under other keys.
    QCOMPARE(writes.size(), std::size(kSwitches));
    for (int i = 0; i < kSwitchCount; ++i) {
      // Spelled out here, while storeAll uses the constants, so that a change of the place where
      // settings are kept fails this test.
      QCOMPARE(writes[i].application, std::string("velmora"));
      QCOMPARE(writes[i].section, std::string("settings"));
      QCOMPARE(writes[i].key, std::string(kSwitches[i].key));
      QCOMPARE(writes[i].value, std::string(1, digits[i].toLatin1()));
    }
    return;
  }
  QVERIFY(writes.empty());
  // What was stored must still be there. left(1) and mid(2) rely on keys of one character: "3=2"
  // gives "3" and "2".
  for (const QString& entry : stored)
    QCOMPARE(runtime.setting(kSettingsApplication, kSettingsSection, entry.left(1).toStdString()), std::optional<std::string>(entry.mid(2).toStdString()));
  // The status is 0, the same as after Ok; it is the empty list of writes above that tells the two
  // apart.
  if (outcome == "cancelled") {
    QCOMPARE(result.endStatus, std::optional<int>(0));
  } else if (outcome == "open") {
    QVERIFY(!result.endStatus);
    QVERIFY(result.leftOpen);
  } else {
    // Also catches a misspelt outcome in the table, which would otherwise be taken for "closed".
    QCOMPARE(outcome, QString("closed"));
    QVERIFY(!result.endStatus);
    QVERIFY(!result.leftOpen);
    QCOMPARE(result.execResult, int(QDialog::Rejected));
  }
}

void OptionsDialogTest::authorMessageHasThreeLines() {
  DialogRuntime runtime;
  showOptions(runtime, [](OptionsDialog& dialog) { perform(dialog, "click Command3"); });

  QCOMPARE(runtime.messages().size(), std::size_t{1});
  const QString text = QString::fromStdString(runtime.messages().front());
  // Split at the pair "\r\n", so a lone '\r' or '\n' stays inside a line and is caught in the loop
  // below.
  const QStringList lines = text.split("\r\n");
  QCOMPARE(lines.size(), 3);
  for (const QString& line : lines) {
    QVERIFY(!line.isEmpty());
    QVERIFY(!line.contains('\r') && !line.contains('\n'));
  }
  // The wording is left open: the second line must hold an '@' and the third a "://".
  QVERIFY2(lines[1].contains('@'), qPrintable(lines[1]));
  QVERIFY2(lines[2].contains("://"), qPrintable(lines[2]));
}

void OptionsDialogTest::tabOrderRunsFromCheck1ToCommand3() {
  DialogRuntime runtime;
  QStringList forward;
  QStringList backward;
  QString first;
  QStringList order;
  for (int box = 1; box <= kSwitchCount; ++box) order << checkName(box);
  order << "Command1" << "Command2" << "Command3";
  showOptions(runtime, [&](OptionsDialog& dialog) {
    // With no focus at all the name stays empty, so the comparison below fails instead of the test
    // crashing on a null pointer.
    first = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
    // As many Tabs as there are controls, so the focus goes once round and is back on Check1 when
    // the Backtabs start.
    for (int i = 0; i < order.size(); ++i) {
      perform(dialog, "key Tab");
      forward << dialog.focusWidget()->objectName();
    }
    for (int i = 0; i < order.size(); ++i) {
      perform(dialog, "key Backtab");
      backward << dialog.focusWidget()->objectName();
    }
  });

  QCOMPARE(first, QString("Check1"));
  // The names are noted after each key, so the forward list starts at Check2 and ends at Check1.
  // The backward list starts at Command3 and also ends at Check1, which is simply the order
  // reversed.
  QStringList expectedForward = order.mid(1);
  expectedForward << order.front();
  QStringList expectedBackward(order.rbegin(), order.rend());
  QCOMPARE(forward, expectedForward);
  QCOMPARE(backward, expectedBackward);
}

void OptionsDialogTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("inside");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QRect>("place");  // pixels at 96 DPI

  QTest::newRow("Frame1") << "Frame1" << "" << "Sound" << QRect(8, 8, 137, 89);
  QTest::newRow("Frame2") << "Frame2" << "" << "Animation" << QRect(152, 8, 137, 65);
  // Each switch's box where its row puts it, 15 twips a pixel at 96 DPI.
  for (int box = 1; box <= kSwitchCount; ++box) {
    // Box numbers start at 1 and the table at 0. The place counts from the frame's corner and not
    // the dialog's, as a widget's geometry is relative to its parent; a left of 120 twips, for
    // instance, is 8 pixels.
    const SwitchDescription& s = kSwitches[box - 1];
    const QString name = checkName(box);
    QTest::newRow(qPrintable(name))
        << name << QString::fromLatin1(options_layout::frameOf(s.frame).name.data(),
                                       qsizetype(options_layout::frameOf(s.frame).name.size()))
        << QString::fromLatin1(s.caption.data(), qsizetype(s.caption.size()))
        << QRect(s.place.left / 15, s.place.top / 15, s.place.width / 15, s.place.height / 15);
  }
  QTest::newRow("Command1") << "Command1" << "" << "Ok" << QRect(152, 80, 41, 17);
  QTest::newRow("Command2") << "Command2" << "" << "Cancel" << QRect(200, 80, 41, 17);
  QTest::newRow("Command3") << "Command3" << "" << "Author" << QRect(248, 80, 41, 17);
}

void OptionsDialogTest::controls() {
  QFETCH(QString, name);
  QFETCH(QString, inside);
  QFETCH(QString, caption);
  QFETCH(QRect, place);
  RecordingEvents events;
  // The dialog is not shown in this test, so parents, places and captions have to be right as soon
  // as it is constructed.
  OptionsDialog dialog(options_layout::dialogDescription(), events);

  QWidget& widget = control<QWidget>(dialog, name);
  QWidget* parent = widget.parentWidget();
  // An empty "inside" stands for a control placed directly on the dialog.
  QCOMPARE(parent, inside.isEmpty() ? static_cast<QWidget*>(&dialog)
                                    : &control<QWidget>(dialog, inside));
  QCOMPARE(widget.geometry(), at96(place.x(), place.y(), place.width(), place.height()));
  if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
    QCOMPARE(frame->title(), caption);
    // A frame must not take the focus, or it would become a stop in the tab order.
    QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
  } else {
    // QAbstractButton is the common base of check boxes and push buttons, so one cast serves both.
    QCOMPARE(qobject_cast<QAbstractButton*>(&widget)->text(), caption);
  }
}

void OptionsDialogTest::window() {
  RecordingEvents events;
  OptionsDialog dialog(options_layout::dialogDescription(), events);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  QCOMPARE(dialog.windowTitle(), QString("Velmora options."));
  const QSize client = at96(0, 0, 298, 102).size();
  // Size, minimum and maximum are all the same, which keeps the user from resizing the dialog.
  QCOMPARE(dialog.size(), client);
  QCOMPARE(dialog.minimumSize(), client);
  QCOMPARE(dialog.maximumSize(), client);

  const Qt::WindowFlags flags = dialog.windowFlags();
  // Without this flag Qt adds its default title bar buttons, and the hints checked as absent below
  // would not be decisive.
  QVERIFY(flags & Qt::CustomizeWindowHint);
  QVERIFY(flags & Qt::WindowTitleHint);
  for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowContextHelpButtonHint})
    QVERIFY2(!(flags & absent), qPrintable(QString::number(absent, 16)));

  // On the primary screen's own centre, not that of the whole desktop.
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::center() works in whole pixels, so an even and an odd size can put the centres one
  // pixel apart; hence the tolerance of 1.
  const QPoint offset = dialog.geometry().center() - primary.center();
  QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
           qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
  QVERIFY(primary.contains(dialog.geometry()));

  // Placed last because QSKIP leaves the function: the checks above have run by then, and just the
  // icon goes unchecked.
  if (!QFile::exists(assetPath(assets::kProgramIcon))) QSKIP("the program icon is not compiled into this test");
  QVERIFY(!dialog.windowIcon().isNull());
}

void OptionsDialogTest::captionsFit() {
  RecordingEvents events;
  OptionsDialog dialog(options_layout::dialogDescription(), events);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  // The style lays the caption out in room; the widget's own rectangle is
  // what clips it. The text must be no wider than its room, and its line,
  // as tall as the style takes it and centred on the room, must stay
  // inside the widget.
  auto fits = [](QWidget& widget, const QString& text, QRect room) {
    const double width = QFontMetricsF(widget.font()).horizontalAdvance(text);
    const double height = QFontMetrics(widget.font()).height();
    const double top = room.top() + (room.height() - height) / 2;
    // The width is rounded up because part of a pixel still needs a whole one. QRect::right() is
    // left + width - 1, so it has to be strictly less than the widget's width.
    if (std::ceil(width) <= room.width() && room.left() >= 0 &&
        room.right() < widget.width() && top >= 0 && top + height <= widget.height())
      return true;
    qWarning("%s: \"%s\" needs %.1f x %.1f in %d,%d %dx%d of %dx%d", qPrintable(widget.objectName()),
             qPrintable(text), width, height, room.x(), room.y(), room.width(), room.height(),
             widget.width(), widget.height());
    return false;
  };

  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    QStyleOptionButton option;
    option.initFrom(box);
    // initFrom() copies the general state of the widget but not its caption, so the text is set by
    // hand before the style is asked for the room.
    option.text = box->text();
    QVERIFY(fits(*box, box->text(), box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box)));
  }
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QVERIFY(fits(*button, button->text(), button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)));
  }
  for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    QVERIFY(fits(*frame, frame->title(), label));
    // The title stays clear of the boxes below it.
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
      QVERIFY2(label.bottom() < box->geometry().top(), qPrintable(box->objectName()));
  }
}

void OptionsDialogTest::raisesNoEventByItself() {
  RecordingEvents events;
  {
    // The inner block destroys the dialog before the events are checked, so an event raised during
    // destruction would be seen too.
    OptionsDialog dialog(options_layout::dialogDescription(), events);
    // By the time the timer fires, exec() has shown the dialog and its window handle exists.
    QTimer::singleShot(0, &dialog, [&] { dialog.windowHandle()->close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  }
  QVERIFY(events.raised.empty());
}

void OptionsDialogTest::rejectsBoxesAndValuesItDoesNotHave_data() {
  QTest::addColumn<int>("checkBox");
  QTest::addColumn<int>("value");
  QTest::newRow("box 0") << 0 << 1;
  QTest::newRow("the box after the last") << kSwitchCount + 1 << 1;
  QTest::newRow("box -1") << -1 << 0;
  QTest::newRow("value 3") << 1 << 3;
  QTest::newRow("value -1") << 5 << -1;
  // The largest value a 16-bit check value can hold, so the cast in the test passes it on
  // unchanged.
  QTest::newRow("value 32767") << 3 << 32767;
}

void OptionsDialogTest::rejectsBoxesAndValuesItDoesNotHave() {
  QFETCH(int, checkBox);
  QFETCH(int, value);
  RecordingEvents events;
  OptionsDialog dialog(options_layout::dialogDescription(), events);
  const bool boxExists = checkBox >= 1 && checkBox <= kSwitchCount;
  // Starts the box at 2, a state that is neither the clear nor the checked one, so a refused call
  // that still changed the box would show in the comparison below.
  if (boxExists) dialog.setCheckValue(checkBox, 2);

  QVERIFY_THROWS_EXCEPTION(RuntimeError, dialog.setCheckValue(checkBox, static_cast<std::int16_t>(value)));
  if (boxExists) {
    QCOMPARE(dialog.checkValue(checkBox), std::int16_t{2});  // left as it was
  } else {
    // For a box that does not exist there is no state to compare, so reading it must throw as
    // well.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dialog.checkValue(checkBox));
  }
}

// Creates the application object and runs the slots. The class is declared in a .cpp file, so its
// moc output has to be included at the end, after the class.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
