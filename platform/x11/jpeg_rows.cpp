#include "platform/x11/jpeg_rows.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <bit>
#include <string>

#include "platform/errors.h"
#include "platform/x11/pixel_image.h"

namespace velmora {
namespace {

// Bytes that, read as a native-endian 32-bit word, are 0xXXRRGGBB;
// libjpeg-turbo writes 0xff into the X byte.
constexpr J_COLOR_SPACE kWordOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRX
                                                                                : JCS_EXT_XRGB;
// More scans than any encoder writes: a file with more is built to make
// the decoder work without end.
constexpr int kMostScans = 500;

}  // namespace

struct JpegRows::Decoder {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf failed;
  char message[JMSG_LENGTH_MAX] = {};
  bool started = false;

  Decoder() {
    info.err = jpeg_std_error(&errors);
    info.client_data = this;
    errors.error_exit = [](j_common_ptr common) { fail(common); };
    // A warning (corrupt or missing data) stops the decoding as an error.
    errors.emit_message = [](j_common_ptr common, int level) {
      if (level < 0) fail(common);
    };
    progress.progress_monitor = [](j_common_ptr common) {
      auto* decoding = reinterpret_cast<j_decompress_ptr>(common);
      if (decoding->input_scan_number > kMostScans) {
        Decoder* self = owner(common);
        std::snprintf(self->message, sizeof self->message, "more than %d scans", kMostScans);
        std::longjmp(self->failed, 1);
      }
    };
  }

  ~Decoder() {
    if (started) jpeg_destroy_decompress(&info);
  }

  static Decoder* owner(j_common_ptr common) { return static_cast<Decoder*>(common->client_data); }

  [[noreturn]] static void fail(j_common_ptr common) {
    Decoder* self = owner(common);
    (*common->err->format_message)(common, self->message);
    std::longjmp(self->failed, 1);
  }

  [[noreturn]] void thrown(const char* step) const {
    throw RuntimeError(std::string("a JPEG picture does not decode (") + step + "): " + message);
  }
};

bool isJpegFile(std::span<const std::uint8_t> file) {
  return file.size() >= 3 && file[0] == 0xff && file[1] == 0xd8 && file[2] == 0xff;
}

JpegRows::JpegRows(std::span<const std::uint8_t> file) : decoder_(std::make_unique<Decoder>()) {
  if (!isJpegFile(file))
    throw RuntimeError("a JPEG picture does not decode: it does not start as a JPEG file");
  // libjpeg reports a failure by a long jump back to the last setjmp: no
  // object with a destructor is made between the two.
  Decoder& d = *decoder_;
  if (setjmp(d.failed)) d.thrown("header");
  jpeg_create_decompress(&d.info);
  d.started = true;
  d.info.progress = &d.progress;
  jpeg_mem_src(&d.info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d.info, TRUE);
  d.info.out_color_space = kWordOrder;
  d.info.dct_method = JDCT_ISLOW;
  d.info.do_fancy_upsampling = TRUE;
  const auto width = d.info.image_width, height = d.info.image_height;
  if (width < 1 || height < 1 || width > unsigned(PixelImage::kMostSide) ||
      height > unsigned(PixelImage::kMostSide) ||
      std::int64_t(width) * height > PixelImage::kMostPixels)
    throw RuntimeError("a JPEG picture of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels is not taken");
  if (setjmp(d.failed)) d.thrown("start");
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != 4)
    throw RuntimeError("a JPEG picture does not decode into 32-bit pixels");
  width_ = int(width);
  height_ = int(height);
}

JpegRows::~JpegRows() = default;

void JpegRows::read(std::uint32_t* into, int count) {
  if (count < 0 || count > height_ - rowsRead_)
    throw RuntimeError("rows asked for below a JPEG picture's last");
  Decoder& d = *decoder_;
  // Volatile: changed between the setjmp and a long jump back to it.
  volatile int done = 0;
  if (setjmp(d.failed)) d.thrown("data");
  while (done < count) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(into + std::size_t(done) * std::size_t(width_));
    if (jpeg_read_scanlines(&d.info, &row, 1) != 1) {
      std::snprintf(d.message, sizeof d.message, "the data ends early");
      d.thrown("data");
    }
    done = done + 1;
  }
  rowsRead_ += count;
}

}  // namespace velmora
