/*
 * Decodes a whole JPEG or icon file into a PixelImage. The leading bytes decide the path: a JPEG
 * goes through JpegRows into opaque pixels, while an icon's directory is checked first and then
 * one of its bitmaps, or each in turn, is decoded into premultiplied pixels. Icon bytes are
 * reached through Reader, which throws for a range outside its span, and a bitmap's sizes are
 * checked before its image is made.
 */
#include "platform/x11/picture_decoding.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/x11/jpeg_rows.h"

namespace velmora {
namespace {

// --- Icons ------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  // Compares with what is left after offset, since offset + length could wrap round: of 100 bytes,
  // offset 90 leaves 10, so a length of 20 is refused.
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint8_t u8(std::size_t at) const { return bytes_[check(at, 1)]; }
  std::uint16_t u16(std::size_t at) const {
    check(at, 2);
    return std::uint16_t(bytes_[at] | bytes_[at + 1] << 8);
  }
  std::uint32_t u32(std::size_t at) const {
    check(at, 4);
    return std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8 |
           std::uint32_t(bytes_[at + 2]) << 16 | std::uint32_t(bytes_[at + 3]) << 24;
  }
  std::int32_t i32(std::size_t at) const { return std::int32_t(u32(at)); }
  const std::uint8_t* at(std::size_t offset, std::size_t length) const {
    return bytes_.data() + check(offset, length);
  }
  // Offsets in the part start again at 0 and are checked against the part's own length, so reading
  // one image cannot run into the next.
  Reader part(std::size_t offset, std::size_t length) const {
    check(offset, length);
    return Reader(bytes_.subspan(offset, length));
  }

 private:
  std::size_t check(std::size_t offset, std::size_t length) const {
    if (!has(offset, length)) throw RuntimeError("an icon file ends early");
    return offset;
  }
  std::span<const std::uint8_t> bytes_;
};

[[noreturn]] void iconFailed(const std::string& what) {
  throw RuntimeError("an icon file is damaged: " + what);
}

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr int kMostIconSide = 256;

// Rows are padded to whole 32-bit words: 33 pixels of 1 bit take 8 bytes, and 5 pixels of 24 bits
// take 16.
std::size_t rowBytes(int width, int bits) { return (std::size_t(width) * bits + 31) / 32 * 4; }

// Adding 127 rounds the division to the nearest value: colour 200 at alpha 128 becomes 100. No
// colour ends up above its alpha, and alpha 0 clears the whole word.
std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | times(r) << 16 | times(g) << 8 | times(b);
}

// One image: a BITMAPINFOHEADER, the palette, the colour rows bottom-up,
// the mask rows bottom-up.
PixelImage decodeIconBitmap(const Reader& image) {
  if (image.has(0, 8) && std::memcmp(image.at(0, 8), "\x89PNG\r\n\x1a\n", 8) == 0)
    iconFailed("an image stored as PNG is not read");
  const std::uint32_t headerBytes = image.u32(0);
  if (headerBytes < 40 || !image.has(0, headerBytes)) iconFailed("bad bitmap header size");
  const std::int32_t width = image.i32(4);
  // This field counts the colour rows and the mask rows together: a 32-pixel-high icon says 64,
  // which is why an odd value is refused.
  const std::int32_t doubledHeight = image.i32(8);
  const int planes = image.u16(12);
  const int bits = image.u16(14);
  const std::uint32_t compression = image.u32(16);
  const std::uint32_t coloursUsed = image.u32(32);
  if (width < 1 || width > kMostIconSide) iconFailed("bad width");
  if (doubledHeight < 2 || doubledHeight > 2 * kMostIconSide || doubledHeight % 2 != 0)
    iconFailed("bad height");
  const int height = doubledHeight / 2;
  if (planes != 1) iconFailed("bad plane count");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    iconFailed("unsupported bits per pixel " + std::to_string(bits));
  if (compression != 0) iconFailed("compressed bitmaps are not read");

  std::size_t paletteSize = 0;
  if (bits <= 8) {
    // A count of 0 stands for the full palette, 16 entries at 4 bits. A shorter palette is
    // allowed, so each pixel's index is checked against it later.
    paletteSize = coloursUsed == 0 ? std::size_t(1) << bits : coloursUsed;
    if (paletteSize > (std::size_t(1) << bits)) iconFailed("palette larger than its bits allow");
  } else if (coloursUsed > 256) {
    iconFailed("bad palette size");
  }
  const std::size_t paletteAt = headerBytes;
  // A bitmap above 8 bits may carry a palette of hints; it is skipped.
  const std::size_t paletteBytes = (bits <= 8 ? paletteSize : coloursUsed) * 4;
  const std::size_t colourAt = paletteAt + paletteBytes;
  const std::size_t colourRow = rowBytes(width, bits);
  const std::size_t maskAt = colourAt + colourRow * height;
  const std::size_t maskRow = rowBytes(width, 1);
  if (!image.has(paletteAt, paletteBytes) || !image.has(colourAt, colourRow * height) ||
      !image.has(maskAt, maskRow * height))
    iconFailed("the bitmap ends early");

  PixelImage out(width, height, PixelAlpha::premultiplied);
  // A set bit means transparent. Rows are stored bottom-up, so y 0 reads the last one, and the
  // leftmost pixel is the highest bit: x 10 is bit 5 of byte 1.
  const auto masked = [&](int x, int y) {
    const std::uint8_t* row = image.at(maskAt + maskRow * std::size_t(height - 1 - y), maskRow);
    return (row[x / 8] >> (7 - x % 8) & 1) != 0;
  };
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = image.at(colourAt + colourRow * std::size_t(height - 1 - y), colourRow);
    std::uint32_t* target = out.row(y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t b, g, r, a = 0xff;
      if (bits == 32) {
        b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
        anyAlpha = anyAlpha || a != 0;
      } else if (bits == 24) {
        b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
      } else {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the high bits: at 4 bits, x 0 shifts by 4 and x 1 by 0.
        const int shift = 8 - bits * (x % perByte + 1);
        const std::size_t index = row[x / perByte] >> shift & ((1u << bits) - 1);
        if (index >= paletteSize) iconFailed("a pixel names a colour beyond the palette");
        const std::uint8_t* entry = image.at(paletteAt + 4 * index, 4);
        b = entry[0], g = entry[1], r = entry[2];
      }
      // Straight colour and alpha for now; the mask and premultiplying below.
      target[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  // A 32-bit image whose alpha bytes are all 0 falls back on the mask; one nonzero alpha makes the
  // mask ignored. This is known only after the last pixel, hence the second pass.
  const bool useMask = bits != 32 || !anyAlpha;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* target = out.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = target[x];
      const std::uint32_t a = useMask ? (masked(x, y) ? 0 : 0xff) : p >> 24;
      target[x] = premultiplied(a, p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff);
    }
  }
  return out;
}

struct IconEntry {
  std::uint32_t offset, length;
};

std::vector<IconEntry> iconEntries(const Reader& file) {
  if (!file.has(0, kDirectoryBytes)) iconFailed("no icon directory");
  if (file.u16(0) != 0 || file.u16(2) != 1) iconFailed("not an icon file");
  const int count = file.u16(4);
  if (count == 0) iconFailed("no images");
  if (!file.has(kDirectoryBytes, kEntryBytes * count)) iconFailed("the directory ends early");
  std::vector<IconEntry> entries;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = kDirectoryBytes + kEntryBytes * i;
    // The directory stores the length at byte 8 and the offset at byte 12, the reverse of
    // IconEntry's order.
    const IconEntry entry{file.u32(at + 12), file.u32(at + 8)};
    if (!file.has(entry.offset, entry.length)) iconFailed("an image lies beyond the file's end");
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

PixelImage decodeJpeg(std::span<const std::uint8_t> file) {
  JpegRows rows(file);
  PixelImage out(rows.width(), rows.height(), PixelAlpha::opaque);
  rows.read(out.data(), rows.height());
  return out;
}

// Keeps the directory's order; one image that fails to decode fails the whole call.
std::vector<PixelImage> decodeIconImages(std::span<const std::uint8_t> file) {
  const Reader reader(file);
  std::vector<PixelImage> images;
  for (const IconEntry& entry : iconEntries(reader))
    images.push_back(decodeIconBitmap(reader.part(entry.offset, entry.length)));
  return images;
}

// Takes the image with the most pixels, then the most bits per pixel; on a full tie the earlier
// one stays. Of two 32 x 32 images with 8 and 32 bits, both 1024 pixels, the 32-bit one is
// decoded.
PixelImage decodeIcon(std::span<const std::uint8_t> file) {
  const Reader reader(file);
  const std::vector<IconEntry> entries = iconEntries(reader);
  // Chosen by the bitmap headers, so only the chosen image is decoded.
  std::size_t best = 0;
  std::int64_t bestPixels = -1;
  int bestBits = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Reader image = reader.part(entries[i].offset, entries[i].length);
    // Sixteen bytes reach just past the bit count at offset 14, the last field compared here. The
    // chosen header gets its full checks in decodeIconBitmap.
    if (!image.has(0, 16)) iconFailed("an image has no header");
    const std::int64_t pixels = std::int64_t(image.i32(4)) * (image.i32(8) / 2);
    const int bits = image.u16(14);
    if (pixels > bestPixels || (pixels == bestPixels && bits > bestBits))
      best = i, bestPixels = pixels, bestBits = bits;
  }
  return decodeIconBitmap(reader.part(entries[best].offset, entries[best].length));
}

PixelImage decodePicture(std::span<const std::uint8_t> file) {
  if (isJpegFile(file))
    return decodeJpeg(file);
  // The same two words that iconEntries requires, 0 and then 1, low byte first.
  if (file.size() >= 4 && file[0] == 0 && file[1] == 0 && file[2] == 1 && file[3] == 0)
    return decodeIcon(file);
  throw RuntimeError("a picture is neither a JPEG nor an icon file");
}

}  // namespace velmora
