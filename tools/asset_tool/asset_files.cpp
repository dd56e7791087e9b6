#include "tools/asset_tool/asset_files.h"

#include <stdexcept>

#include "assets/asset_table.h"
#include "tools/asset_tool/chime_synth.h"
#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/jpeg_file.h"
#include "tools/asset_tool/layer3_encoder.h"
#include "tools/asset_tool/marker_icons.h"
#include "tools/asset_tool/program_icons.h"
#include "tools/asset_tool/ray_marcher.h"
#include "tools/asset_tool/scene_layout.h"
#include "tools/asset_tool/wave_file.h"

namespace velmora::asset_tool {
namespace {

constexpr int kJpegQuality = 95;

QByteArray toBytes(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

QByteArray jpeg(Pose pose, Region region, const assets::PictureAsset& asset, JpegScan scan) {
  return encodeJpeg(renderRegion(FigureScene(pose), region, asset.width, asset.height), scan,
                    kJpegQuality);
}

QByteArray picture(const assets::PictureAsset& a) {
  switch (a.holder) {
    case Holder::Imag: return jpeg({}, kBackgroundRegion, a, JpegScan::Progressive);
    case Holder::Image7: return jpeg({}, kDialPatchRegion, a, JpegScan::Baseline);
    case Holder::Image1: return toBytes(markerIconFile(kHourBlue));
    case Holder::Image2: return toBytes(markerIconFile(kMinuteGreen));
    case Holder::Image3: return toBytes(markerIconFile(kSecondOrange));
    case Holder::Image4:
      return jpeg({kMouthOpening[a.index], 0}, kMouthRegion, a, JpegScan::Baseline);
    case Holder::Image5:
      return jpeg({0, (a.index - 4) * kHeadTurnStep}, kHeadRegion, a, JpegScan::Baseline);
  }
  throw std::logic_error("unknown holder");
}

QByteArray layer3Sound(Phrase (*phrase)(int), int frameCount) {
  const int content = frameCount * kLayer3SamplesPerFrame - kLayer3Lag;
  return toBytes(layer3Wave(encodeLayer3(synthesise(phrase(content)), frameCount)));
}

QByteArray sound(int number) {
  switch (number) {
    case 101: return toBytes(pcmWave(synthesise(hourStroke()), 44100));
    case 102: return layer3Sound(halfHourChime, 45);
    case 103: return layer3Sound(quarterChime, 34);
  }
  throw std::logic_error("unknown sound");
}

}  // namespace

AssetFiles makeAssetFiles() {
  AssetFiles files;
  for (const auto& asset : assets::kPictures) {
    // The closed mouth opens and ends the animation: one file, twice.
    if (asset.holder == Holder::Image4 && asset.index == 8) continue;
    files[std::string(asset.file)] = picture(asset);
  }
  files[std::string(assets::findPicture(Holder::Image4, 8)->file)] =
      files.at(std::string(assets::findPicture(Holder::Image4, 0)->file));
  for (const auto& s : assets::kSounds) files[std::string(s.file)] = sound(s.number);
  files[std::string(assets::kProgramIcon)] = toBytes(programIconFile());
  files[std::string(assets::kPointerPicture)] = toBytes(pointerIconFile());
  return files;
}

}  // namespace velmora::asset_tool
