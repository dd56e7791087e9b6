// Small WAVE images for the sound tests: the embedded sound files as they
// are committed, and hand-built images assembled chunk by chunk.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sound::fixtures {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readAsset(int number) {
  std::ifstream file(std::string(VELMORA_ASSET_DIR) + "/sound_" +
                         std::to_string(number) + ".wav",
                     std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

inline void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

inline void putId(Bytes& b, std::string_view id) {
  b.insert(b.end(), id.begin(), id.end());
}

// A chunk whose size field says `size`, which may differ from the body's
// length when a test wants it to; an odd body gets its pad byte.
inline Bytes chunk(std::string_view id, const Bytes& body,
                   std::uint32_t size) {
  Bytes b;
  putId(b, id);
  put32(b, size);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

inline Bytes chunk(std::string_view id, const Bytes& body) {
  return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

inline Bytes formatBody(std::uint16_t tag, std::uint16_t channels,
                        std::uint32_t rate, std::uint16_t blockAlign,
                        std::uint16_t bits) {
  Bytes b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * blockAlign);
  put16(b, blockAlign);
  put16(b, bits);
  return b;
}

inline Bytes pcmFormat(std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits) {
  Bytes b = formatBody(1, channels, rate,
                       static_cast<std::uint16_t>(channels * bits / 8), bits);
  put16(b, 0);  // no extra format bytes
  return b;
}

// The RIFF file of form type WAVE around the given chunks, its size field
// counting exactly them.
inline Bytes riff(const std::vector<Bytes>& chunks,
                  std::string_view riffId = "RIFF",
                  std::string_view form = "WAVE") {
  Bytes body;
  putId(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  putId(b, riffId);
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes samples16(const std::vector<std::int16_t>& values) {
  Bytes b;
  for (std::int16_t v : values) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace velmora::sound::fixtures
