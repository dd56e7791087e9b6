// The resources of the built Velmora.scr, read back from the file as
// Windows reads them: the program icon in groups 1 and 100 with its four
// images from 30001 on, every picture of the asset table in each of its
// three sets and the pointer byte for byte as in assets/ (and decodable
// at its size), the three sounds of type "CUSTOM" in language 1049 byte
// for byte, string 1, the options dialog, the DPI manifest and every field
// of the version block.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/win32/picture_decoder.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/resources.h"

namespace velmora::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode matters, because text mode on Windows would turn CR LF into LF and break the byte
// comparisons. A file that cannot be opened gives an empty vector.
Bytes fileBytes(std::string_view name) {
  std::ifstream in(std::string(VELMORA_ASSET_DIR) + "/" + std::string(name), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class SaverResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    module = LoadLibraryExA(VELMORA_SCR, nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  void SetUp() override { ASSERT_NE(module, nullptr) << "cannot open " << VELMORA_SCR; }

  // Copies the resource out of the mapped module, so the result does not depend on the module's
  // memory. A resource that was not found gives an empty vector, which then fails the comparison
  // with the expected bytes. The loaded handle needs no release.
  static Bytes bytesOf(HRSRC found) {
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    return data ? Bytes(data, data + SizeofResource(module, found)) : Bytes{};
  }
  static Bytes resource(LPCSTR type, int number, WORD language) {
    return bytesOf(FindResourceExA(module, type, MAKEINTRESOURCEA(number), language));
  }
  // Finding a resource in one language does not show whether it exists in others too, so this
  // lists every language stored under the type and number. The list is empty if there is none.
  static std::vector<WORD> languages(LPCSTR type, int number) {
    std::vector<WORD> found;
    // The API takes a plain function pointer, so the lambda captures nothing and gets the vector's
    // address through the LONG_PTR argument. Returning TRUE goes on to the next language.
    EnumResourceLanguagesA(
        module, type, MAKEINTRESOURCEA(number),
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) -> BOOL {
          reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
          return TRUE;
        },
        LONG_PTR(&found));
    return found;
  }

  static inline HMODULE module = nullptr;
};

constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr WORD kRussian = 1049;
constexpr WORD kUsEnglish = 1033;

// Reads a little-endian number of up to four bytes, starting from the highest: E8 02 gives (0x02
// << 8) | 0xE8 = 744. Reading past the end throws through at(), which fails the test.
std::uint32_t number(const Bytes& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | b.at(at + i);
  return value;
}

TEST_F(SaverResources, ProgramIconGroupsListItsFourImagesFrom30001On) {
  struct Image {
    int id, side, colours, bitsPerPixel;
    std::uint32_t bytes;
  };
  // In the order of the directory entries, which the loops below match by index. The colour count
  // is 0 for the 32-bit images, since the one-byte field cannot hold their number.
  const Image images[] = {
      {IDI_PROGRAM_32, 32, 16, 4, 744},
      {IDI_PROGRAM_16, 16, 16, 4, 296},
      {IDI_PROGRAM_48, 48, 0, 32, 9640},
      {IDI_PROGRAM_256, 256, 0, 32, 270376},
  };
  const Bytes ico = fileBytes(assets::kProgramIcon);
  // The count is at offset 4 in both the icon file and the group resource. Checking it first keeps
  // the later indexing within the entries.
  ASSERT_EQ(number(ico, 4, 2), std::size(images));
  // Both groups must list the same image ids, so the images are stored once and shared.
  for (int group : {IDI_PROGRAM_FILE, IDI_PROGRAM}) {
    SCOPED_TRACE("group " + std::to_string(group));
    const Bytes directory = resource(RT_GROUP_ICON, group, kNeutral);
    // A group has a 6-byte header and 14 bytes for each image, 6 + 4 * 14 = 62 here.
    ASSERT_EQ(directory.size(), 6u + std::size(images) * 14);
    EXPECT_EQ(number(directory, 2, 2), 1u);  // icons, not cursors
    ASSERT_EQ(number(directory, 4, 2), std::size(images));
    for (std::size_t i = 0; i < std::size(images); ++i) {
      const Image& image = images[i];
      SCOPED_TRACE(image.id);
      const std::size_t entry = 6 + 14 * i;
      EXPECT_EQ(directory[entry], image.side & 0xff);      // 256 is written as 0
      EXPECT_EQ(directory[entry + 1], image.side & 0xff);
      EXPECT_EQ(directory[entry + 2], image.colours);
      EXPECT_EQ(number(directory, entry + 6, 2), std::uint32_t(image.bitsPerPixel));
      EXPECT_EQ(number(directory, entry + 8, 4), image.bytes);
      // The last field of a group entry is a two-byte resource id. The icon file has a four-byte
      // file offset there, which is why its entries take 16 bytes instead of 14.
      EXPECT_EQ(number(directory, entry + 12, 2), std::uint32_t(image.id));
    }
  }
  // The images are the icon file's own, unchanged.
  for (std::size_t i = 0; i < std::size(images); ++i) {
    // In a file entry the image's length is at byte 8 and its position in the file at byte 12. For
    // the second image, these are read at 6 + 16 + 8 = 30 and at 34.
    const std::size_t size = number(ico, 6 + 16 * i + 8, 4);
    const std::size_t offset = number(ico, 6 + 16 * i + 12, 4);
    const Bytes image(ico.begin() + offset, ico.begin() + offset + size);
    EXPECT_EQ(resource(RT_ICON, images[i].id, kNeutral), image) << "icon " << images[i].id;
  }
  // Asked for a size, the system picks the image of that size, and it
  // loads.
  Bytes directory = resource(RT_GROUP_ICON, IDI_PROGRAM, kNeutral);
  for (const Image& image : images) {
    SCOPED_TRACE(image.side);
    // Works on the raw directory bytes alone and returns the id of the best match, so it tests the
    // directory apart from the loading that follows.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(directory.data(), TRUE, image.side, image.side, 0),
              image.id);
    // Loaded without LR_SHARED, so the icon belongs to the test and must be destroyed below.
    HICON icon = HICON(
        LoadImageA(module, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, image.side, image.side, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates new bitmaps for the colours and the mask, and the caller has to delete
    // both, separately from the icon.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    // A black-and-white icon has no colour bitmap, and there would be nothing to measure.
    ASSERT_NE(info.hbmColor, nullptr);
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, image.side);
    EXPECT_EQ(colour.bmHeight, image.side);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST_F(SaverResources, EveryPictureOfEverySetIsItsFileAndDecodesAtItsSize) {
  for (int scale : assets::kPictureScales)
    for (const auto& asset : assets::kPictures) {
      const std::string file = assets::pictureFile(asset, scale);
      SCOPED_TRACE(file);
      const Bytes stored =
          resource(RT_RCDATA, pictureResourceId(asset.holder, asset.index, scale), kNeutral);
      // Fatal, because decoding bytes that differ from the file would say nothing about the
      // picture.
      ASSERT_EQ(stored, fileBytes(file));
      const DecodedPicture decoded = decodePicture(stored);
      // The table holds the sizes of scale 1, so a 32-pixel picture must decode to 128 pixels at
      // scale 4.
      EXPECT_EQ(decoded.width, asset.width * scale);
      EXPECT_EQ(decoded.height, asset.height * scale);
      // The .ico pictures are the ones with transparent parts, and the decoder has to report that.
      const bool icon = asset.file.ends_with(".ico");
      EXPECT_EQ(decoded.opaque, !icon);
    }
  // The pointer exists in one size only, so it has its own id outside the numbering by holder,
  // index and scale.
  EXPECT_EQ(resource(RT_RCDATA, IDR_POINTER, kNeutral), fileBytes(assets::kPointerPicture));
  const DecodedPicture pointer = decodePicture(fileBytes(assets::kPointerPicture));
  EXPECT_EQ(pointer.width, 8);
  // Steps through the fourth byte of every four-byte pixel, at 3, 7, 11 and so on. All must be 0,
  // so the pointer picture shows nothing.
  for (std::size_t i = 3; i < pointer.pixels.size(); i += 4) ASSERT_EQ(pointer.pixels[i], 0) << i;
}

TEST_F(SaverResources, SoundsAreCustom101To103InRussianByteForByte) {
  // Indexed by sound number less 101, so 102 must have 4392 bytes. The fixed sizes also catch a
  // change made to the asset file itself, which the comparison with that file would let through.
  const std::size_t sizes[] = {28408, 4392, 3336};
  for (const auto& sound : assets::kSounds) {
    SCOPED_TRACE(sound.number);
    // The lookup needs a zero-terminated name, which c_str() of this string provides.
    const std::string type(assets::kSoundTypeName);
    const Bytes stored = resource(type.c_str(), sound.number, kRussian);
    EXPECT_EQ(stored.size(), sizes[sound.number - 101]);
    EXPECT_EQ(stored, fileBytes(sound.file));
    // Exactly one language, so no second copy sits beside the Russian one.
    EXPECT_EQ(languages(type.c_str(), sound.number), std::vector<WORD>{kRussian});
  }
}

TEST_F(SaverResources, DescriptionIsString1) {
  char text[64] = {};
  // Returns the number of characters copied, and 0 if the string does not exist.
  ASSERT_GT(LoadStringA(module, IDS_DESCRIPTION, text, sizeof text), 0);
  EXPECT_STREQ(text, "Velmora");
}

TEST_F(SaverResources, OptionsDialogAndManifest) {
  EXPECT_FALSE(resource(RT_DIALOG, IDD_OPTIONS, kNeutral).empty());
  // Number 1 is the manifest Windows applies when it starts a program.
  const Bytes manifest = resource(RT_MANIFEST, 1, kNeutral);
  const std::string text(manifest.begin(), manifest.end());
  // The copy in a string allows a plain search: the manifest's text is not parsed, only the two
  // words are looked for.
  EXPECT_NE(text.find("<dpiAwareness"), std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
}

TEST_F(SaverResources, VersionBlockHasEveryField) {
  EXPECT_EQ(languages(RT_VERSION, 1), std::vector<WORD>{kUsEnglish});
  DWORD ignored = 0;
  // The block's size has to be asked for first. These calls take the file's path and do not use
  // the module handle.
  const DWORD size = GetFileVersionInfoSizeA(VELMORA_SCR, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(VELMORA_SCR, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The query returns a pointer into the block, so the block must outlive every pointer taken from
  // it. The path "\\" selects the fixed part.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high word is the major and the low word the minor number, so 0x00010000 is 1.0. The LS
  // half holds the last two parts, both 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // The length is in bytes, and one language and code page pair is two WORDs.
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], kUsEnglish);
  EXPECT_EQ(translation[1], 1200);

  const std::pair<const char*, const char*> strings[] = {
      {"CompanyName", VELMORA_COMPANY_NAME}, {"ProductName", "Velmora"},
      {"InternalName", "Velmora"},           {"OriginalFilename", "Velmora.scr"},
      {"FileVersion", "1.00"},               {"ProductVersion", "1.00"},
  };
  for (const auto& [name, expected] : strings) {
    char* value = nullptr;
    // The key is the translation pair in hexadecimal: 1033 is 0409 and 1200, the code page of
    // UTF-16, is 04B0. If the pair changes, this path has to change with it.
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    ASSERT_TRUE(VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        << name;
    EXPECT_STREQ(value, expected) << name;
  }
}

}  // namespace
}  // namespace velmora::win32
