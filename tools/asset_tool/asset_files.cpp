#include "tools/asset_tool/asset_files.h"

#include <stdexcept>

#include "assets/asset_table.h"
#include "tools/asset_tool/chime_synth.h"
#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/jpeg_file.h"
#include "tools/asset_tool/layer3_encoder.h"
#include "tools/asset_tool/marker_icons.h"
#include "tools/asset_tool/program_icons.h"
#include "tools/asset_tool/render_queue.h"
#include "tools/asset_tool/scene_layout.h"
#include "tools/asset_tool/wave_file.h"

namespace velmora::asset_tool {
namespace {

constexpr int kJpegQuality = 95;

QByteArray toBytes(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

bool isMarker(Holder holder) {
  return holder == Holder::Image1 || holder == Holder::Image2 || holder == Holder::Image3;
}

Rgb markerColour(Holder holder) {
  switch (holder) {
    case Holder::Image1: return kHourBlue;
    case Holder::Image2: return kMinuteGreen;
    case Holder::Image3: return kSecondOrange;
    default: throw std::logic_error("not a marker");
  }
}

QByteArray marker(const assets::PictureAsset& a, int scale) {
  const Rgb colour = markerColour(a.holder);
  return toBytes(scale == 1 ? markerIconFile(colour)
                            : markerAlphaIconFile(colour, a.width * scale));
}

// What a JPEG picture shows: the scene at a pose over a region of the
// background.
RenderJob sceneJob(const assets::PictureAsset& a, int scale) {
  Pose pose;
  Region region = kBackgroundRegion;
  JpegScan scan = JpegScan::Baseline;
  switch (a.holder) {
    // The table's background is progressive. The larger ones are baseline:
    // a progressive picture decodes through a buffer of all its
    // coefficients, 38 MB more at 2560 x 2560, at every Activate.
    case Holder::Imag: scan = scale == 1 ? JpegScan::Progressive : JpegScan::Baseline; break;
    case Holder::Image7: region = kDialPatchRegion; break;
    case Holder::Image4: pose = {kMouthOpening[a.index], 0}, region = kMouthRegion; break;
    case Holder::Image5: pose = {0, (a.index - 4) * kHeadTurnStep}, region = kHeadRegion; break;
    default: throw std::logic_error("not a scene picture");
  }
  // Drawn scaled down from a larger set, a picture keeps its colour edges
  // only if its colour has every pixel: 4:2:0 gives the 2x set drawn at
  // 1080 lines about a quarter more error against the render than 4:4:4.
  const JpegColour colour = scale == 1 ? JpegColour::QuarterResolution : JpegColour::FullResolution;
  return {assets::pictureFile(a, scale), pose, region, a.width * scale, a.height * scale,
          [scan, colour](const QImage& image) { return encodeJpeg(image, scan, colour, kJpegQuality); }};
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

AssetFiles makeAssetFiles(int threads) {
  AssetFiles files;
  std::vector<RenderJob> jobs;
  const auto closedFirst = assets::findPicture(Holder::Image4, 0);
  const auto closedLast = assets::findPicture(Holder::Image4, 8);
  for (int scale : assets::kPictureScales)
    for (const auto& asset : assets::kPictures) {
      // The closed mouth opens and ends the animation: one file, twice.
      if (asset.holder == closedLast->holder && asset.index == closedLast->index) continue;
      if (isMarker(asset.holder)) files[assets::pictureFile(asset, scale)] = marker(asset, scale);
      else jobs.push_back(sceneJob(asset, scale));
    }
  files.merge(renderAll(jobs, threads));
  for (int scale : assets::kPictureScales)
    files[assets::pictureFile(*closedLast, scale)] = files.at(assets::pictureFile(*closedFirst, scale));
  for (const auto& s : assets::kSounds) files[std::string(s.file)] = sound(s.number);
  files[std::string(assets::kProgramIcon)] = toBytes(programIconFile());
  files[std::string(assets::kPointerPicture)] = toBytes(pointerIconFile());
  return files;
}

}  // namespace velmora::asset_tool
