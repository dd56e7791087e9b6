/*
 * Builds icon files in memory, low byte first. encodeIconFile encodes the images before writing
 * the directory, because each entry needs its image's size and offset, and then appends the bodies
 * in the same order. encodeIconImage checks the image first and writes a header, the palette, the
 * colour rows and the mask rows.
 */
#include "tools/asset_tool/icon_file.h"

#include <stdexcept>

namespace velmora::asset_tool {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// Rows are padded to whole 4-byte units: 48 pixels at 1 bit need 6 bytes but take 8.
int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// The encoders index these arrays without further checks, so every length has to match here first.
bool consistent(const IconImage& image) {
  const std::size_t pixels = std::size_t(image.width) * image.height;
  if (image.transparent.size() != pixels) return false;
  if (image.bitsPerPixel == 32)
    return image.palette.empty() && image.indices.empty() && image.argb.size() == pixels;
  return (image.bitsPerPixel == 4 || image.bitsPerPixel == 8) &&
         image.palette.size() == (1u << image.bitsPerPixel) && image.indices.size() == pixels &&
         image.argb.empty();
}

// One row of the colour bitmap.
std::vector<std::uint8_t> colourRow(const IconImage& image, int y) {
  const int w = image.width, bits = image.bitsPerPixel;
  std::vector<std::uint8_t> row(rowBytes(w, bits), 0);
  for (int x = 0; x < w; ++x) {
    if (bits == 32) {
      const std::uint32_t p = image.argb[y * w + x];
      // Low byte first turns 0xAARRGGBB into blue, green, red, alpha.
      for (int byte = 0; byte < 4; ++byte) row[4 * x + byte] = (p >> (8 * byte)) & 0xff;
      continue;
    }
    const std::uint8_t index = image.indices[y * w + x];
    // At 4 bits two pixels share a byte, the left one in the high half: indices 3 and 10 give
    // 0x3a.
    if (bits == 8) row[x] = index;
    else row[x / 2] |= (x % 2 == 0) ? (index << 4) : (index & 0x0f);
  }
  return row;
}

}  // namespace

std::vector<std::uint8_t> encodeIconImage(const IconImage& image) {
  const int w = image.width, h = image.height, bits = image.bitsPerPixel;
  if (!consistent(image)) throw std::invalid_argument("inconsistent icon image");
  const int colourBytes = rowBytes(w, bits), maskRow = rowBytes(w, 1);
  std::vector<std::uint8_t> out;
  // The header's own size: the fields from here to the last zero add up to 40 bytes.
  put32(out, 40);
  put32(out, w);
  put32(out, 2 * h);  // colour bitmap and mask stacked
  put16(out, 1);
  put16(out, bits);
  put32(out, 0);
  put32(out, (colourBytes + maskRow) * h);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  for (const Rgb& c : image.palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    const std::vector<std::uint8_t> row = colourRow(image, y);
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = h - 1; y >= 0; --y) {
    // Padding bits count as transparent too.
    std::vector<std::uint8_t> row(maskRow, 0xff);
    // The leftmost pixel is the highest bit, so an opaque pixel at x = 10 clears 0x20 in byte 1.
    for (int x = 0; x < w; ++x)
      if (!image.transparent[y * w + x]) row[x / 8] &= ~(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> encodeIconFile(const std::vector<IconImage>& images) {
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const auto& image : images) bodies.push_back(encodeIconImage(image));
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);  // icon, not cursor
  put16(out, images.size());
  // The bodies start after the 6-byte header and 16 bytes per entry: with 3 images the first is at
  // 54.
  std::uint32_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    // The size fields are single bytes; 256 wraps to 0, which the format reads as 256.
    out.push_back(image.width & 0xff);
    out.push_back(image.height & 0xff);
    // The colour count is a byte as well, so 256 colours cannot be stored and are written as 0, as
    // is 32-bit colour.
    out.push_back(image.bitsPerPixel == 4 ? 16 : 0);
    out.push_back(0);
    put16(out, 1);
    put16(out, image.bitsPerPixel);
    put32(out, bodies[i].size());
    put32(out, offset);
    offset += bodies[i].size();
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace velmora::asset_tool
