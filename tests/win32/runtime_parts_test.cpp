// The Win32 runtime's parts that need no window: the argument string, the
// registry store, twips to pixels, the picture decoder, the canvas and
// its scaled copies.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win32/canvas.h"
#include "platform/win32/dpi.h"
#include "platform/win32/picture_decoder.h"
#include "platform/win32/registry_settings.h"
#include "platform/win32/win32_runtime.h"

namespace velmora::win32 {
namespace {

// A file that cannot be opened gives an empty vector, which the tests then hand to the decoder.
std::vector<std::uint8_t> assetBytes(const char* name) {
  std::ifstream in(std::string(VELMORA_ASSET_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ArgumentString, FollowsTheProgramPathQuotedOrNot) {
  EXPECT_EQ(argumentStringOf("\"C:\\Windows\\Velmora.scr\" /p 4242"), "/p 4242");
  // The space inside the quotes belongs to the path, and the whole run of blanks after it is
  // dropped.
  EXPECT_EQ(argumentStringOf("\"C:\\Program Files\\Velmora.scr\"   /c:1234"), "/c:1234");
  EXPECT_EQ(argumentStringOf("C:\\Velmora.scr /S"), "/S");
  EXPECT_EQ(argumentStringOf("Velmora.scr\t /s"), "/s");
  // With no arguments the result is an empty string, whether or not the path is quoted.
  EXPECT_EQ(argumentStringOf("Velmora.scr"), "");
  EXPECT_EQ(argumentStringOf("\"Velmora.scr\""), "");
}

TEST(RegistrySettings, VelmoraLivesUnderSoftwareVelmora) {
  EXPECT_EQ(registryKeyPath("velmora", "settings"), "Software\\Velmora\\settings");
  // Only the velmora name gets its capital; others go into the path as given.
  EXPECT_EQ(registryKeyPath("other", "s"), "Software\\other\\s");
}

// Works under an application name of its own in HKEY_CURRENT_USER, so the user's real settings
// stay untouched. The literal paths below must follow kApplication if it changes.
class RegistryStore : public ::testing::Test {
 protected:
  static constexpr const char* kApplication = "VelmoraRuntimeTest";
  // The key is removed before the test as well, since an aborted run may have left values behind.
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VelmoraRuntimeTest"); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VelmoraRuntimeTest"); }
};

TEST_F(RegistryStore, AbsentKeyReadsAsTheDefault) {
  EXPECT_EQ(readRegistrySetting(kApplication, "settings", "1", "1"), "1");
  // A second default shows that the caller's text is returned and not a fixed "1".
  EXPECT_EQ(readRegistrySetting(kApplication, "settings", "1", "dflt"), "dflt");
}

TEST_F(RegistryStore, WrittenTextsReadBackExactly) {
  // An empty text must read back as empty and not as the default, and " 1" and "01" must not be
  // trimmed or turned into numbers. Each pass overwrites the same value.
  for (const char* text : {"0", "2", "", " 1", "01", "a longer text"}) {
    writeRegistrySetting(kApplication, "settings", "3", text);
    EXPECT_EQ(readRegistrySetting(kApplication, "settings", "3", "1"), text);
  }
  // Here the key exists and only the value is missing, which also gives the default.
  EXPECT_EQ(readRegistrySetting(kApplication, "settings", "4", "1"), "1");
}

TEST_F(RegistryStore, OtherValueTypesReadAsAbsent) {
  HKEY key = nullptr;
  // The key is created directly because writeRegistrySetting would store the values as REG_SZ.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\VelmoraRuntimeTest\\settings", 0,
                            nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 0;
  RegSetValueExA(key, "2", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  // The stored text is "0" and the default is "1", so a reader that accepted this type would be
  // noticed. The length of 2 includes the terminating null.
  RegSetValueExA(key, "3", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("0"), 2);
  RegSetValueExA(key, "4", 0, REG_BINARY, reinterpret_cast<const BYTE*>("0"), 1);
  RegCloseKey(key);
  for (const char* name : {"2", "3", "4"})
    EXPECT_EQ(readRegistrySetting(kApplication, "settings", name, "1"), "1") << name;
  // A later write makes it REG_SZ again.
  writeRegistrySetting(kApplication, "settings", "2", "0");
  EXPECT_EQ(readRegistrySetting(kApplication, "settings", "2", "1"), "0");
}

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
};

TEST_F(Pictures, ProgressiveJpegDecodesOpaque) {
  const DecodedPicture background = decodePicture(assetBytes("background.jpg"));
  EXPECT_EQ(background.width, 640);
  EXPECT_EQ(background.height, 640);
  EXPECT_TRUE(background.opaque);
}

TEST_F(Pictures, MarkerLeavesTheCanvasUnchangedWhereItIsTransparent) {
  const DecodedPicture marker = decodePicture(assetBytes("marker_hour.ico"));
  ASSERT_EQ(marker.width, 32);
  ASSERT_FALSE(marker.opaque);
  PictureBitmap bitmap(marker);
  Canvas canvas;
  // Fitting to a new size fills the canvas with the given colour, which the checks below rely on
  // as background.
  canvas.fit(64, 64, RGB(10, 20, 30));
  EXPECT_EQ(canvas.pixel(0, 0), RGB(10, 20, 30));
  const RECT changed = canvas.draw(bitmap, 16, 16, 32, 32);
  EXPECT_EQ(changed.left, 16);
  // The right edge is exclusive: 16 + 32 = 48.
  EXPECT_EQ(changed.right, 48);
  // The corner of an icon of a round ball is transparent; its middle is not.
  EXPECT_EQ(canvas.pixel(16, 16), RGB(10, 20, 30));
  // Row 16, column 16 of the icon starts at byte (16 x 32 + 16) x 4 = 2112. Drawn at 16, 16
  // without scaling, it lands on canvas pixel 32, 32.
  const std::uint8_t* middle = &marker.pixels[(16 * 32 + 16) * 4];
  // The decoder stores blue first, so the bytes are passed to RGB in reverse.
  EXPECT_EQ(canvas.pixel(32, 32), RGB(middle[2], middle[1], middle[0]));
  // Outside the canvas nothing changes and nothing fails.
  const RECT missed = canvas.draw(bitmap, 100, 100, 32, 32);
  EXPECT_TRUE(IsRectEmpty(&missed));
}

TEST_F(Pictures, ACanvasKeepsItsPixelsWhenFittedToItsOwnSize) {
  PictureBitmap bitmap(decodePicture(assetBytes("dial_patch.jpg")));
  Canvas canvas;
  canvas.fit(100, 80, RGB(0, 0, 0));
  canvas.draw(bitmap, 0, 0, 100, 80);
  const COLORREF drawn = canvas.pixel(50, 40);
  // The size has not changed, so the fill colour is ignored and the drawing stays.
  canvas.fit(100, 80, RGB(0, 0, 0));
  EXPECT_EQ(canvas.pixel(50, 40), drawn);
  // One changed dimension is enough to discard the drawing and fill the canvas again.
  canvas.fit(120, 80, RGB(1, 2, 3));
  EXPECT_EQ(canvas.pixel(50, 40), RGB(1, 2, 3));
}

TEST_F(Pictures, AScaledCopyBlendsNeighbouringPixels) {
  // Columns of black and white, one pixel wide, shrunk as a set is shrunk
  // to the size it is drawn at: each pixel of the copy stands for parts of
  // both. Taking the nearest pixel would keep only black and white; Wine
  // blends the two nearest, and so misses where a pixel falls exactly on
  // a column, as every fifth does here; Windows averages them all.
  constexpr int kWidth = 16, kShrunk = 10;
  DecodedPicture stripes{kWidth, 2, std::vector<std::uint8_t>(kWidth * 2 * 4, 255), true};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kWidth; x += 2)
      for (int channel = 0; channel < 3; ++channel)
        stripes.pixels[(y * kWidth + x) * 4 + channel] = 0;
  const auto shrunk = PictureBitmap(stripes).scaledTo(kShrunk, 2);
  ASSERT_EQ(shrunk->width(), kShrunk);
  ASSERT_EQ(shrunk->height(), 2);
  Canvas canvas;
  canvas.fit(kShrunk, 2, RGB(0, 0, 0));
  canvas.draw(*shrunk, 0, 0, kShrunk, 2);
  int blended = 0;
  for (int x = 0; x < kShrunk; ++x) {
    const int grey = GetGValue(canvas.pixel(x, 1));
    blended += grey > 20 && grey < 235;
  }
  EXPECT_GE(blended, kShrunk * 4 / 5);
}

TEST(Decoder, RefusesBytesThatAreNoPicture) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // This test does not use the Pictures fixture, so it sets up COM itself. Otherwise the decoder
  // could throw for lack of COM and not because of the bytes.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_ANY_THROW(decodePicture(junk));
}

}  // namespace
}  // namespace velmora::win32
