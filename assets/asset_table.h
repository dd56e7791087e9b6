// The table that names every embedded asset: which file holds the picture
// of each holder and index, which file holds each numbered sound, and the
// pixel size each picture has. The files live beside this header and are
// compiled into the program under the resource prefix ":/assets/".
//
// Every picture also comes in larger sets, rendered from the same scene for
// the same region at a whole multiple of the table's pixel size, so that a
// large screen draws it sharp: "background@2x.jpg" is 1280 x 1280 pixels.
// The table's own files are the set of scale 1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace velmora::assets {

struct PictureAsset {
  Holder holder;
  std::int16_t index;
  std::string_view file;
  int width;
  int height;
};

struct SoundAsset {
  int number;
  std::string_view file;
};

inline constexpr PictureAsset kPictures[] = {
    {Holder::Imag, 0, "background.jpg", 640, 640},
    {Holder::Image7, 0, "dial_patch.jpg", 372, 319},
    {Holder::Image1, 0, "marker_hour.ico", 32, 32},
    {Holder::Image2, 0, "marker_minute.ico", 32, 32},
    {Holder::Image3, 0, "marker_second.ico", 32, 32},
    {Holder::Image4, 0, "mouth_0.jpg", 221, 149},
    {Holder::Image4, 1, "mouth_1.jpg", 221, 149},
    {Holder::Image4, 2, "mouth_2.jpg", 221, 149},
    {Holder::Image4, 3, "mouth_3.jpg", 221, 148},
    {Holder::Image4, 4, "mouth_4.jpg", 221, 149},
    {Holder::Image4, 5, "mouth_5.jpg", 221, 148},
    {Holder::Image4, 6, "mouth_6.jpg", 221, 148},
    {Holder::Image4, 7, "mouth_7.jpg", 221, 149},
    {Holder::Image4, 8, "mouth_8.jpg", 221, 149},
    {Holder::Image5, 0, "head_0.jpg", 183, 153},
    {Holder::Image5, 1, "head_1.jpg", 182, 153},
    {Holder::Image5, 2, "head_2.jpg", 182, 153},
    {Holder::Image5, 3, "head_3.jpg", 182, 153},
    {Holder::Image5, 5, "head_5.jpg", 182, 153},
    {Holder::Image5, 6, "head_6.jpg", 182, 153},
    {Holder::Image5, 7, "head_7.jpg", 182, 153},
    {Holder::Image5, 8, "head_8.jpg", 182, 153},
};

inline constexpr SoundAsset kSounds[] = {
    {101, "sound_101.wav"},  // each stroke of the hour chime
    {102, "sound_102.wav"},  // half past the hour
    {103, "sound_103.wav"},  // quarter past and quarter to
};

inline constexpr std::string_view kSoundTypeName = "CUSTOM";
inline constexpr std::string_view kProgramIcon = "program.ico";
inline constexpr std::string_view kPointerPicture = "pointer.ico";
inline constexpr std::string_view kResourcePrefix = ":/assets/";

// The sets, smallest first.
inline constexpr int kPictureScales[] = {1, 2, 4};

// The file of a picture in the set of this scale: "mouth_3.jpg" at 1,
// "mouth_3@4x.jpg" at 4.
inline std::string pictureFile(const PictureAsset& asset, int scale) {
  std::string name(asset.file);
  if (scale != 1) name.insert(name.rfind('.'), "@" + std::to_string(scale) + "x");
  return name;
}

// The scale of the set to draw a picture from at this size in device
// pixels: the smallest whose pixels are at least as many on both axes, so
// the picture is only ever scaled down; the largest set if none is.
inline int pictureScaleFor(const PictureAsset& asset, int deviceWidth, int deviceHeight) {
  for (int scale : kPictureScales)
    if (asset.width * scale >= deviceWidth && asset.height * scale >= deviceHeight) return scale;
  return std::span(kPictureScales).back();
}

inline std::optional<PictureAsset> findPicture(Holder holder,
                                               std::int16_t index) {
  for (const auto& asset : kPictures)
    if (asset.holder == holder && asset.index == index) return asset;
  return std::nullopt;
}

inline std::optional<SoundAsset> findSound(int number) {
  for (const auto& asset : kSounds)
    if (asset.number == number) return asset;
  return std::nullopt;
}

inline const char* holderName(Holder holder) {
  switch (holder) {
    case Holder::Imag: return "Imag";
    case Holder::Image1: return "Image1";
    case Holder::Image2: return "Image2";
    case Holder::Image3: return "Image3";
    case Holder::Image4: return "Image4";
    case Holder::Image5: return "Image5";
    case Holder::Image7: return "Image7";
  }
  return "an unknown holder";
}

// "Image5(4)", "Imag": how the holders are named in error messages.
inline std::string pictureName(const Picture& picture) {
  std::string name = holderName(picture.holder);
  if (picture.holder == Holder::Image4 || picture.holder == Holder::Image5) {
    name += '(';
    name += std::to_string(picture.index);
    name += ')';
  }
  return name;
}

}  // namespace velmora::assets
