// The resources of the built Velmora.scr, read back from the file as
// Windows reads them: the program icon in groups 1 and 100 with
// its images 30001 and 30002, every picture of the asset table and the
// pointer byte for byte as in assets/ (and decodable at its size), the
// three sounds of type "CUSTOM" in language 1049 byte for byte, string 1,
// the options dialog, the DPI manifest and every field of the version
// block.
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

// Binary mode keeps Windows from translating line ends. A file that cannot be opened gives an
// empty vector and not an error.
Bytes fileBytes(std::string_view name) {
  std::ifstream in(std::string(VELMORA_ASSET_DIR) + "/" + std::string(name), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opens the built saver once for the whole suite and reads its resources through the shared module
// handle. The helpers return copies, so the tests compare plain byte vectors.
class SaverResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // COM is set up on the test thread before the picture test decodes anything.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // These flags map the file for its resources only: its entry point does not run and its
    // imports are not loaded.
    module = LoadLibraryExA(VELMORA_SCR, nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  // A fatal failure in SetUp keeps the test body from running, so no test works with a null
  // module.
  void SetUp() override { ASSERT_NE(module, nullptr) << "cannot open " << VELMORA_SCR; }

  // A resource that was not found becomes an empty vector. The locked pointer refers to the mapped
  // module and needs no release, and its length has to come from SizeofResource.
  static Bytes bytesOf(HRSRC found) {
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
    return data ? Bytes(data, data + SizeofResource(module, found)) : Bytes{};
  }
  // With kNeutral, Windows may choose by the thread's language, so a hit does not prove which
  // language is stored. The languages helper answers that question.
  static Bytes resource(LPCSTR type, int number, WORD language) {
    return bytesOf(FindResourceExA(module, type, MAKEINTRESOURCEA(number), language));
  }
  // Collects the languages a resource is stored in, or nothing if it is absent. The callback must
  // be a plain function pointer, so the lambda captures nothing and receives the vector through
  // the LONG_PTR argument.
  static std::vector<WORD> languages(LPCSTR type, int number) {
    std::vector<WORD> found;
    EnumResourceLanguagesA(
        module, type, MAKEINTRESOURCEA(number),
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) -> BOOL {
          reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
          // Returning FALSE would end the enumeration after the first language and hide any
          // others.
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

// Reads a little-endian field of the given size, starting from its highest byte: E8 02 gives 0x02
// x 256 + 0xE8 = 744. A position past the end throws through at() and fails the test.
std::uint32_t number(const Bytes& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | b.at(at + i);
  return value;
}

TEST_F(SaverResources, ProgramIconGroupsListImages30001And30002) {
  const Bytes ico = fileBytes(assets::kProgramIcon);
  // 6 bytes of header, two entries of 16, and images of 744 and 296 bytes add up to 1078.
  ASSERT_EQ(ico.size(), 1078u);
  for (int group : {IDI_PROGRAM_FILE, IDI_PROGRAM}) {
    SCOPED_TRACE("group " + std::to_string(group));
    const Bytes directory = resource(RT_GROUP_ICON, group, kNeutral);
    // A group entry in a resource takes 14 bytes against 16 in an icon file, because a 2-byte
    // image id replaces the 4-byte file offset.
    ASSERT_EQ(directory.size(), 6u + 2 * 14);
    EXPECT_EQ(number(directory, 2, 2), 1u);  // icons, not cursors
    ASSERT_EQ(number(directory, 4, 2), 2u);
    const int ids[] = {IDI_PROGRAM_32, IDI_PROGRAM_16};
    const int sizes[] = {32, 16};
    // At 4 bits a pixel the large image has a 40-byte header, 64 bytes of palette, 512 of pixels
    // and 128 of mask, 744 in all. The small one has 40 + 64 + 128 + 64 = 296.
    const std::uint32_t bytes[] = {744, 296};
    for (int i = 0; i < 2; ++i) {
      const std::size_t entry = 6 + 14 * i;
      EXPECT_EQ(directory[entry], sizes[i]);
      EXPECT_EQ(directory[entry + 1], sizes[i]);
      EXPECT_EQ(directory[entry + 2], 16);                // colours
      EXPECT_EQ(number(directory, entry + 6, 2), 4u);     // bits per pixel
      EXPECT_EQ(number(directory, entry + 8, 4), bytes[i]);
      EXPECT_EQ(number(directory, entry + 12, 2), std::uint32_t(ids[i]));
    }
  }
  // The images are the icon file's own, unchanged.
  for (int i = 0; i < 2; ++i) {
    // The entries of the icon file are 16 bytes apart, with the image's size at offset 8 and its
    // position at offset 12.
    const std::size_t size = number(ico, 6 + 16 * i + 8, 4);
    const std::size_t offset = number(ico, 6 + 16 * i + 12, 4);
    const Bytes image(ico.begin() + offset, ico.begin() + offset + size);
    // Adding i relies on the two image ids being consecutive and in the same order as in the icon
    // file.
    EXPECT_EQ(resource(RT_ICON, IDI_PROGRAM_32 + i, kNeutral), image) << "icon " << 30001 + i;
  }
  for (int size : {32, 16}) {
    // Without LR_SHARED the icon belongs to the test and has to be destroyed below.
    HICON icon = HICON(LoadImageA(module, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    // GetIconInfo creates new bitmaps for the caller to delete. A black and white icon has no
    // colour bitmap, hence the check before deleting it.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, size);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST_F(SaverResources, EveryPictureIsItsFileAndDecodesAtItsSize) {
  for (const auto& asset : assets::kPictures) {
    SCOPED_TRACE(std::string(asset.file));
    const Bytes stored = resource(RT_RCDATA, pictureResourceId(asset.holder, asset.index), kNeutral);
    // This one is fatal, so bytes that differ from the file are not passed on to the decoder.
    ASSERT_EQ(stored, fileBytes(asset.file));
    const DecodedPicture decoded = decodePicture(stored);
    EXPECT_EQ(decoded.width, asset.width);
    EXPECT_EQ(decoded.height, asset.height);
    // Among these pictures only the icons have transparent pixels.
    const bool icon = asset.file.ends_with(".ico");
    EXPECT_EQ(decoded.opaque, !icon);
  }
  EXPECT_EQ(resource(RT_RCDATA, IDR_POINTER, kNeutral), fileBytes(assets::kPointerPicture));
  const DecodedPicture pointer = decodePicture(fileBytes(assets::kPointerPicture));
  EXPECT_EQ(pointer.width, 8);
  // Pixels take four bytes with alpha last, so the loop starts at 3 and steps by 4. The pointer
  // picture must be fully transparent throughout.
  for (std::size_t i = 3; i < pointer.pixels.size(); i += 4) ASSERT_EQ(pointer.pixels[i], 0) << i;
}

TEST_F(SaverResources, SoundsAreCustom101To103InRussianByteForByte) {
  // Indexed by the sound's number less 101, so the order here must follow the numbers.
  const std::size_t sizes[] = {28408, 4392, 3336};
  for (const auto& sound : assets::kSounds) {
    SCOPED_TRACE(sound.number);
    const std::string type(assets::kSoundTypeName);
    const Bytes stored = resource(type.c_str(), sound.number, kRussian);
    EXPECT_EQ(stored.size(), sizes[sound.number - 101]);
    EXPECT_EQ(stored, fileBytes(sound.file));
    // The list must hold Russian alone. A second language would pass the byte comparison but fail
    // here.
    EXPECT_EQ(languages(type.c_str(), sound.number), std::vector<WORD>{kRussian});
  }
}

TEST_F(SaverResources, DescriptionIsString1) {
  char text[64] = {};
  // LoadStringA returns the number of characters copied, and 0 when the string is missing.
  ASSERT_GT(LoadStringA(module, IDS_DESCRIPTION, text, sizeof text), 0);
  EXPECT_STREQ(text, "Velmora");
}

TEST_F(SaverResources, OptionsDialogAndManifest) {
  EXPECT_FALSE(resource(RT_DIALOG, IDD_OPTIONS, kNeutral).empty());
  // Windows looks for a program's own manifest under number 1.
  const Bytes manifest = resource(RT_MANIFEST, 1, kNeutral);
  const std::string text(manifest.begin(), manifest.end());
  EXPECT_NE(text.find("<dpiAwareness"), std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
}

TEST_F(SaverResources, VersionBlockHasEveryField) {
  EXPECT_EQ(languages(RT_VERSION, 1), std::vector<WORD>{kUsEnglish});
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(VELMORA_SCR, &ignored);
  ASSERT_GT(size, 0u);
  // VerQueryValueA returns pointers into this buffer, so it has to outlive fixed, translation and
  // each value below.
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(VELMORA_SCR, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high word is the major version and the low word the minor one, so this is 1.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], kUsEnglish);
  // Code page 1200 is UTF-16.
  EXPECT_EQ(translation[1], 1200);

  const std::pair<const char*, const char*> strings[] = {
      {"CompanyName", VELMORA_COMPANY_NAME}, {"ProductName", "Velmora"},
      {"InternalName", "Velmora"},           {"OriginalFilename", "Velmora.scr"},
      {"FileVersion", "1.00"},               {"ProductVersion", "1.00"},
  };
  for (const auto& [name, expected] : strings) {
    char* value = nullptr;
    // The table name is the translation pair in hexadecimal: 0409 is 1033 and 04B0 is 1200. It has
    // to match the pair checked above, or readers that follow the translation would not find the
    // strings.
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    ASSERT_TRUE(VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        << name;
    EXPECT_STREQ(value, expected) << name;
  }
}

}  // namespace
}  // namespace velmora::win32
