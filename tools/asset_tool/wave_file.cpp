#include "tools/asset_tool/wave_file.h"

#include <string_view>

namespace velmora::asset_tool {
namespace {

class Writer {
 public:
  void tag(std::string_view fourCc) { bytes.insert(bytes.end(), fourCc.begin(), fourCc.end()); }
  void u16(unsigned v) {
    bytes.push_back(v & 0xff);
    bytes.push_back((v >> 8) & 0xff);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  }
  std::vector<std::uint8_t> bytes;
};

// Layer III decoders skip this many samples of a LAME stream's start: the
// encoder's own delay plus the decoder's filter bank.
constexpr unsigned kCodecDelay = 1393;

}  // namespace

std::vector<std::uint8_t> pcmWave(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint32_t dataBytes = 2 * samples.size();
  Writer w;
  w.tag("RIFF");
  w.u32(4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(18);
  w.u16(1);  // PCM
  w.u16(1);
  w.u32(sampleRate);
  w.u32(2 * sampleRate);
  w.u16(2);
  w.u16(16);
  w.u16(0);
  w.tag("fact");
  w.u32(4);
  w.u32(samples.size());
  w.tag("data");
  w.u32(dataBytes);
  for (std::int16_t s : samples) w.u16(static_cast<std::uint16_t>(s));
  return w.bytes;
}

std::vector<std::uint8_t> layer3Wave(const Layer3Stream& s) {
  const std::uint32_t dataBytes = s.frameCount * s.frameBytes;
  Writer w;
  w.tag("RIFF");
  w.u32(4 + (8 + 30) + (8 + 4) + (8 + dataBytes));
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(30);
  w.u16(0x55);  // MPEG Layer III
  w.u16(1);
  w.u32(s.sampleRate);
  w.u32(s.bitRate / 8);
  w.u16(1);
  w.u16(0);
  w.u16(12);
  w.u16(1);  // id: MPEG
  w.u32(2);  // flags: no padding
  w.u16(s.frameBytes);
  w.u16(1);
  w.u16(kCodecDelay);
  w.tag("fact");
  w.u32(4);
  w.u32(s.frameCount * s.samplesPerFrame);
  w.tag("data");
  w.u32(dataBytes);
  w.bytes.insert(w.bytes.end(), s.frames.begin(), s.frames.begin() + dataBytes);
  w.u16(0);  // two bytes after the RIFF file
  return w.bytes;
}

}  // namespace velmora::asset_tool
