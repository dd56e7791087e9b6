/*
 * Encodes 16-bit mono samples with LAME and cuts the result to exactly the number of frames asked
 * for. The settings are fixed so that frames have one size and one header, which lets the code
 * find frame i by multiplication instead of parsing the stream. That assumption is checked before
 * the result is returned, and a mismatch throws.
 */
#include "tools/asset_tool/layer3_encoder.h"

#include <lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace velmora::asset_tool {
namespace {

constexpr std::uint8_t kFrameHeader[4] = {0xff, 0xf3, 0x44, 0xc4};

struct LameDeleter {
  void operator()(lame_global_flags* f) const { lame_close(f); }
};

}  // namespace

Layer3Stream encodeLayer3(const std::vector<std::int16_t>& input, int frameCount) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_global_flags* f = lame.get();
  lame_set_num_channels(f, 1);
  lame_set_in_samplerate(f, kLayer3SampleRate);
  lame_set_out_samplerate(f, kLayer3SampleRate);
  lame_set_mode(f, MONO);
  lame_set_VBR(f, vbr_off);
  // LAME takes the rate in kbit/s, hence 32000 / 1000 = 32.
  lame_set_brate(f, kLayer3BitRate / 1000);
  lame_set_quality(f, 2);
  lame_set_error_protection(f, 0);
  lame_set_bWriteVbrTag(f, 0);
  lame_set_write_id3tag_automatic(f, 0);
  if (lame_init_params(f) < 0) throw std::runtime_error("lame_init_params failed");

  // Silence after the sound lets the encoder finish every frame we keep.
  std::vector<short> samples(input.begin(), input.end());
  samples.resize(samples.size() + 4 * kLayer3SamplesPerFrame, 0);
  // LAME's worst-case bound of 1.25 bytes per sample plus 7200, with 16 KiB to spare for the
  // flush. For 576 input samples, 2880 after padding, this is 3600 + 7200 + 16384 = 27184 bytes.
  std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 + 16 * 1024);
  int n = lame_encode_buffer(f, samples.data(), samples.data(), static_cast<int>(samples.size()),
                             out.data(), static_cast<int>(out.size()));
  if (n < 0) throw std::runtime_error("lame_encode_buffer failed");
  const int flushed = lame_encode_flush(f, out.data() + n, static_cast<int>(out.size()) - n);
  if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
  out.resize(n + flushed);

  // One frame lasts 576 / 24000 s, which at 32000 bit/s is 768 bits, or 96 bytes.
  if (out.size() < std::size_t(frameCount * kLayer3FrameBytes))
    throw std::runtime_error("LAME produced too few frames");
  for (int i = 0; i < frameCount; ++i)
    if (!std::equal(kFrameHeader, kFrameHeader + 4, out.begin() + i * kLayer3FrameBytes))
      throw std::runtime_error("LAME produced an unexpected frame header");
  // Drops the surplus frames that the padding produced.
  out.resize(frameCount * kLayer3FrameBytes);
  return {out, frameCount, kLayer3FrameBytes, kLayer3SamplesPerFrame, kLayer3SampleRate,
          kLayer3BitRate};
}

}  // namespace velmora::asset_tool
