/*
 * Encodes a picture to JPEG bytes in memory along one of two routes. encodeJpeg sends
 * quarter-resolution colour through Qt's image writer and full-resolution colour through libjpeg
 * directly, since only the second route sets the sampling factors itself. Both routes report
 * failure as std::runtime_error; on the libjpeg side that takes a longjmp out of the library
 * first, followed by a throw from our own frame.
 */
#include "tools/asset_tool/jpeg_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <stdexcept>

namespace velmora::asset_tool {
namespace {

// Qt's writer: it always samples colour two by two.
QByteArray qtJpeg(const QImage& image, JpegScan scan, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setOptimizedWrite(true);
  writer.setProgressiveScanWrite(scan == JpegScan::Progressive);
  if (!writer.write(image))
    throw std::runtime_error("JPEG encoding failed: " + writer.errorString().toStdString());
  return bytes;
}

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back into the encoding function, which cleans up and throws.
struct JumpingErrors {
  // Must stay the first member: jumpBack gets only a pointer to the manager and casts it back to
  // the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

// libjpeg itself, with every component sampled at every pixel. Nothing
// with a destructor is made after setjmp.
QByteArray fullColourJpeg(const QImage& image, JpegScan scan, int quality) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info{};
  JumpingErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.back)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + errors.message);
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(rgb.width());
  info.image_height = JDIMENSION(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set above, and fills in the component table, so each override
  // below has to come after it.
  jpeg_set_defaults(&info);
  // TRUE keeps the quantisation values within the 8 bits that baseline decoders accept.
  jpeg_set_quality(&info, quality, TRUE);
  info.optimize_coding = TRUE;
  // The defaults give the first component factors of 2 by 2 against 1 by 1 for the colour; equal
  // factors mean no component is reduced.
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  if (scan == JpegScan::Progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The bytes are copied first because the buffer that jpeg_mem_dest allocated belongs to the
  // caller, who releases it with free.
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);
  return bytes;
}

}  // namespace

QByteArray encodeJpeg(const QImage& image, JpegScan scan, JpegColour colour, int quality) {
  return colour == JpegColour::FullResolution ? fullColourJpeg(image, scan, quality)
                                              : qtJpeg(image, scan, quality);
}

}  // namespace velmora::asset_tool
