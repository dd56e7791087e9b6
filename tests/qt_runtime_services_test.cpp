// QtRuntime's services before any window exists: resources, pictures,
// settings, the lock, the argument string and the errors of operations
// that need a window.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "qt_runtime_fixture.h"

namespace velmora {
namespace {

// These tests call the one runtime of the test process directly, without running a program on it,
// so no form is loaded. Results are compared with sources outside the runtime where there are
// some: the asset files on disk, Qt's clock, the settings file and the lock file. The rest check
// limits, refusals and the spread of random numbers. The settings and lock tests leave files in
// the directories named by XDG_CONFIG_HOME and XDG_RUNTIME_DIR.
Runtime& rt() { return *testing::runtime; }

// A file that cannot be opened gives an empty array, so callers must rule out empty before they
// compare.
QByteArray sourceAsset(const char* file) {
  QFile f(QStringLiteral(VELMORA_ASSET_DIR "/") + QLatin1String(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(QtRuntimeServices, ArgumentStringIsTheArgumentsAfterThePath) {
  // The main function passes "velmora", "/c" and "99"; the first is dropped and the other two are
  // joined by one space.
  EXPECT_EQ(rt().commandLine(), "/c 99");
}

TEST(QtRuntimeServices, SoundResourcesAreTheEmbeddedFilesUnchanged) {
  struct Case {
    int number;
    const char* file;
  };
  for (const Case& c : {Case{101, "sound_101.wav"}, Case{102, "sound_102.wav"}, Case{103, "sound_103.wav"}}) {
    const QByteArray expected = sourceAsset(c.file);
    // Without this, a missing asset and an empty resource would compare as equal.
    ASSERT_FALSE(expected.isEmpty()) << c.file;
    const SharedBytes bytes = rt().loadResourceBytes(c.number, "CUSTOM");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())),
              expected)
        << c.number;
  }
}

TEST(QtRuntimeServices, MissingResourcesAreErrors) {
  struct Case {
    int number;
    const char* type;
  };
  // 100 and 104 lie just outside the valid numbers 101 to 103, and "custom" shows that the type is
  // matched with regard to case.
  for (const Case& c : {Case{104, "CUSTOM"}, Case{100, "CUSTOM"}, Case{101, "WAVE"}, Case{101, "custom"},
                        Case{1, "CUSTOM"}})
    EXPECT_THROW(rt().loadResourceBytes(c.number, c.type), RuntimeError) << c.number << " " << c.type;
}

TEST(QtRuntimeServices, OnlyPicturesOfTheAssetSetExist) {
  EXPECT_NO_THROW(rt().picture(Holder::Imag));
  EXPECT_NO_THROW(rt().picture(Holder::Image4, 8));
  EXPECT_NO_THROW(rt().picture(Holder::Image5, 5));
  struct Case {
    Holder holder;
    std::int16_t index;
  };
  // Image4 ends at 8, so 9 is refused. Image5 has 5 but not 4, so an index below an existing one
  // is not enough.
  for (const Case& c : {Case{Holder::Image5, 4}, Case{Holder::Image5, 9}, Case{Holder::Image4, 9},
                        Case{Holder::Image4, -1}, Case{Holder::Image1, 1}})
    EXPECT_THROW(rt().picture(c.holder, c.index), RuntimeError)
        << int(c.holder) << "(" << c.index << ")";
}

TEST(QtRuntimeServices, WindowOperationsNeedTheirWindow) {
  // Looking up a picture needs no window, so the errors below come from the drawing.
  const Picture background = rt().picture(Holder::Imag);
  EXPECT_THROW(rt().drawPicture(background, 0, 0), RuntimeError) << "Form1 is not loaded";
  EXPECT_THROW(rt().drawPicture(background, 0, 0, 100, 100), RuntimeError);
  EXPECT_THROW(rt().timerEnabled(TimerId::Timer1), RuntimeError);
  EXPECT_THROW(rt().checkValue(1), RuntimeError) << "no dialog is open";
  EXPECT_THROW(rt().setCheckValue(1, 1), RuntimeError);
  EXPECT_THROW(rt().showModal(Form::Form1), RuntimeError);
}

TEST(QtRuntimeServices, ScreenIsMeasuredInTwips) {
  // The offscreen screen of tests/qt_runtime.cmake: 1024 x 768 at 96 DPI.
  EXPECT_EQ(rt().screenWidth(), 15360.0f);
  // A twip is 1/1440 inch, so a pixel at 96 DPI is 15 twips: 1024 * 15 = 15360 and 768 * 15 =
  // 11520. Floats hold these whole numbers exactly, so they can be compared for equality.
  EXPECT_EQ(rt().screenHeight(), 11520.0f);
}

TEST(QtRuntimeServices, CurrentTimeIsTheLocalTime) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QDateTime before = QDateTime::currentDateTime();
    const DateTime now = rt().currentTime();
    const QDateTime after = QDateTime::currentDateTime();
    // When both readings show the same second, the runtime's reading between them must match in
    // every field. Otherwise the attempt is dropped, as even the year could have changed.
    if (before.time().second() != after.time().second()) continue;  // a second turned
    EXPECT_EQ(now.year, before.date().year());
    EXPECT_EQ(now.month, before.date().month());
    EXPECT_EQ(now.day, before.date().day());
    EXPECT_EQ(now.hour, before.time().hour());
    EXPECT_EQ(now.minute, before.time().minute());
    EXPECT_EQ(now.second, before.time().second());
    return;
  }
  FAIL() << "the second kept turning";
}

TEST(QtRuntimeServices, RandomNumbersAreSpreadOverZeroToOne) {
  rt().reseedRandom();
  std::set<float> seen;
  int low = 0;
  for (int i = 0; i < 20000; ++i) {
    const float r = rt().nextRandom();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    seen.insert(r);
    low += r < 0.5f;
  }
  // Allows up to 999 repeated values among the 20000 draws.
  EXPECT_GT(seen.size(), 19000u);
  // Fair draws put about 10000 below one half with a standard deviation near 71, so a margin of
  // 500 fails by chance almost never.
  EXPECT_NEAR(low, 10000, 500);
}

// Each reseed starts from the system timer, so the head never turns at
// the same moments in two runs.
TEST(QtRuntimeServices, EachReseedStartsANewSequence) {
  auto sequence = [] {
    rt().reseedRandom();
    std::vector<float> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(rt().nextRandom());
    return drawn;
  };
  const std::vector<float> first = sequence();
  // Lets the timer move on, since two reseeds from the same reading could give the same numbers.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_NE(sequence(), first);
}

TEST(QtRuntimeServices, SettingsGoToTheUsersIniFile) {
  // The leading space is part of the value and must survive the round trip; in the file the quotes
  // keep it.
  rt().writeSetting("velmora", "settings", "2", " 1");
  EXPECT_EQ(rt().readSetting("velmora", "settings", "2", "1"), " 1");
  // Key 5 was not written here, so the default comes back.
  EXPECT_EQ(rt().readSetting("velmora", "settings", "5", "1"), "1");
  QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/velmora/velmora.ini");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  EXPECT_TRUE(file.readAll().contains("2=\" 1\""));
}

TEST(QtRuntimeServices, TheFirstCopyTakesTheLock) {
  EXPECT_EQ(rt().previousInstanceRunning(), kFalse);
  // The lock this process already holds must not count as another copy.
  EXPECT_EQ(rt().previousInstanceRunning(), kFalse) << "asking again";
  EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/velmora.lock"));
}

TEST(QtRuntimeServices, OnlySoundsInMemoryArePlayed) {
  // Each call lacks one of the two things needed: the first the memory flag, the second the bytes.
  // Both give 0.
  EXPECT_EQ(rt().sndPlaySound(rt().loadResourceBytes(101, "CUSTOM"), kSndAsync | kSndNoDefault), 0);
  EXPECT_EQ(rt().sndPlaySound(nullptr, kSndAsync | kSndNoDefault | kSndMemory), 0);
}

}  // namespace
}  // namespace velmora
