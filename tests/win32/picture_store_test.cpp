// The pictures the Win32 runtime draws, from the resources of the built
// Velmora.scr: which set each drawn size comes from, at which size it is
// kept, and that drawing it there again decodes nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <vector>

#include "platform/win32/picture_store.h"

namespace velmora::win32 {
namespace {

// The module is opened once for the suite and shared by its tests, while each test builds its own
// store on it, so that the list of decoded resources starts empty every time.
class PictureStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Opened as data, the file's entry point does not run, and the handle serves for reading
    // resources.
    module = LoadLibraryExA(VELMORA_SCR, nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  // A fatal failure in SetUp keeps the test body from running, so no store is built on a null
  // module.
  void SetUp() override { ASSERT_NE(module, nullptr) << "cannot open " << VELMORA_SCR; }

  static inline HMODULE module = nullptr;
};

TEST_F(PictureStoreTest, EachSizeComesFromTheSmallestSetThatCoversIt) {
  struct Case {
    const char* what;
    Picture picture;
    int width, height;
    // The thousands give the set, the tens the holder and the units the index: 2043 is set 2,
    // Image4, index 3.
    int resource;                 // as velmora.rc numbers the file
    // An opaque picture is kept at the size asked for, but a marker stays at the size of its set:
    // drawn at 40, it is kept at 64.
    int keptWidth, keptHeight;
    bool opaque;
  };
  // The background is 640 wide in set 1, so 640 uses resource 1000 and 641 already needs 2000.
  // Past the largest set, which is 2560 wide, 2700 is still kept at 2700, enlarged from 4000. A
  // 32-pixel marker at 120 DPI is drawn at 32 * 120 / 96 = 40 pixels.
  const Case cases[] = {
      {"the background at its own size", {Holder::Imag, 0}, 640, 640, 1000, 640, 640, true},
      {"the background a pixel larger", {Holder::Imag, 0}, 641, 641, 2000, 641, 641, true},
      {"the background at 1920 x 1080", {Holder::Imag, 0}, 1083, 1083, 2000, 1083, 1083, true},
      {"the background at 3840 x 2160", {Holder::Imag, 0}, 2166, 2166, 4000, 2166, 2166, true},
      {"the background beyond the largest set", {Holder::Imag, 0}, 2700, 2700, 4000, 2700, 2700, true},
      {"the dial patch at 1920 x 1080", {Holder::Image7, 0}, 626, 537, 2070, 626, 537, true},
      {"a mouth frame of 148 rows at 150", {Holder::Image4, 3}, 221, 150, 2043, 221, 150, true},
      {"the wider head frame one column wider", {Holder::Image5, 0}, 184, 153, 2050, 184, 153, true},
      {"a marker at its own size", {Holder::Image2, 0}, 32, 32, 1020, 32, 32, false},
      {"a marker at 120 DPI, from the 64-pixel set", {Holder::Image3, 0}, 40, 40, 2030, 64, 64, false},
      {"a marker at 384 DPI", {Holder::Image1, 0}, 128, 128, 4010, 128, 128, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureStore store(module);
    const PictureBitmap& bitmap = store.at(c.picture, c.width, c.height);
    // A single entry also shows that no smaller set was decoded on the way to the right one.
    EXPECT_EQ(store.decodedResources(), std::vector<int>{c.resource});
    EXPECT_EQ(bitmap.width(), c.keptWidth);
    EXPECT_EQ(bitmap.height(), c.keptHeight);
    EXPECT_EQ(bitmap.opaque(), c.opaque);
  }
}

TEST_F(PictureStoreTest, APictureIsDecodedOnceForASizeAndAgainForAnother) {
  PictureStore store(module);
  const Picture background{Holder::Imag, 0};
  // The address stands for the kept bitmap: getting the same one back means the copy was reused,
  // and it has to stay in place while the store takes in another picture.
  const PictureBitmap* first = &store.at(background, 1083, 1083);
  EXPECT_EQ(&store.at(background, 1083, 1083), first);
  store.at({Holder::Image7, 0}, 626, 537);
  EXPECT_EQ(&store.at(background, 1083, 1083), first);
  EXPECT_EQ(store.decodedResources(), (std::vector<int>{2000, 2070}));
  const PictureBitmap& smaller = store.at(background, 800, 800);
  EXPECT_EQ(smaller.width(), 800);
  // 800 is more than 640, so set 2 is used again, and its second decoding is listed as a further
  // entry.
  EXPECT_EQ(store.decodedResources(), (std::vector<int>{2000, 2070, 2000}));
}

TEST_F(PictureStoreTest, AnOpaquePictureLargerThanAnyCopyIsKeptAsItsSet) {
  PictureStore store(module);
  const PictureBitmap& bitmap = store.at({Holder::Imag, 0}, 5000, 5000);
  // At 2700 the picture was enlarged, but at 5000 it stays 2560 wide, so the bitmap can be smaller
  // than the size asked for.
  EXPECT_EQ(bitmap.width(), 2560);
  EXPECT_EQ(store.decodedResources(), std::vector<int>{4000});
}

TEST_F(PictureStoreTest, MissingPicturesAndEmptySizesThrow) {
  PictureStore store(module);
  EXPECT_ANY_THROW(store.at({Holder::Image5, 4}, 182, 153));
  // One zero side is enough to be refused, even with a valid height.
  EXPECT_ANY_THROW(store.at({Holder::Imag, 0}, 0, 640));
  // The handle is the test program itself: a valid module, but one without the pictures.
  PictureStore withoutResources(GetModuleHandleA(nullptr));
  EXPECT_ANY_THROW(withoutResources.at({Holder::Imag, 0}, 640, 640));
}

}  // namespace
}  // namespace velmora::win32
