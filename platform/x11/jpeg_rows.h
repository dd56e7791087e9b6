// A JPEG picture decoded a few rows at a time, top first, through
// libjpeg-turbo: a large picture need never be whole in memory, as its
// rows can be scaled and sent as they come.
//
// Baseline or progressive, any chroma sampling, grey or colour, with the
// accurate IDCT and smooth chroma upsampling, into opaque x8r8g8b8 words
// whose top byte is 0xff (PixelImage's layout). Never decoded scaled:
// libjpeg-turbo's scaled decoding is slower and further from other
// decoders at the factors between 1/2 and 1. Any warning of the decoder
// (premature end of data, corrupt data) counts as an error, as does a
// progressive file of unreasonably many scans or a size PixelImage
// refuses: each throws RuntimeError, and no read goes outside the bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

// Whether the file starts as a JPEG does (FF D8 FF).
bool isJpegFile(std::span<const std::uint8_t> file);

class JpegRows {
 public:
  // Reads the header; the bytes must outlive the decoder.
  explicit JpegRows(std::span<const std::uint8_t> file);
  ~JpegRows();
  JpegRows(const JpegRows&) = delete;
  JpegRows& operator=(const JpegRows&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int rowsRead() const { return rowsRead_; }

  // Decodes the next count rows into count x width packed words. Throws
  // RuntimeError for damaged data or rows past the last.
  void read(std::uint32_t* into, int count);

 private:
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
  int width_ = 0;
  int height_ = 0;
  int rowsRead_ = 0;
};

}  // namespace velmora
