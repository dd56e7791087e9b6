/*
 * Turns an encoded picture held in memory into a plain pixel array by chaining WIC objects: a
 * stream over the bytes, a decoder chosen from their content, the first frame and a format
 * converter. Each HRESULT goes through check, which throws on failure, and the Com holders then
 * release what had been made so far. The finished array is scanned once for transparency.
 */
#include "platform/win32/picture_decoder.h"

#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/errors.h"

namespace velmora::win32 {
namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  // Gives the address without releasing what p already holds, so a holder is to be filled once.
  T** out() { return &p; }
  T* operator->() const { return p; }
};

void check(HRESULT result, const char* doing) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    throw RuntimeError(std::string("cannot decode a picture: ") + doing + " gave " + code);
  }
}

}  // namespace

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes) {
  Com<IWICImagingFactory> factory;
  check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
        "making the imaging factory");
  Com<IWICStream> stream;
  check(factory->CreateStream(stream.out()), "making a stream");
  // The stream reads the caller's bytes in place, so they must stay valid until CopyPixels has
  // run.
  check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())),
        "reading from memory");
  Com<IWICBitmapDecoder> decoder;
  check(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnLoad,
                                         decoder.out()),
        "choosing a decoder");
  Com<IWICBitmapFrameDecode> frame;
  check(decoder->GetFrame(0, frame.out()), "reading the first frame");
  Com<IWICFormatConverter> converter;
  check(factory->CreateFormatConverter(converter.out()), "making a converter");
  check(converter->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        "converting to premultiplied BGRA");
  UINT width = 0;
  UINT height = 0;
  check(converter->GetSize(&width, &height), "reading the size");
  // With both sides at most 16384 the buffer is at most 16384 x 16384 x 4 = 1073741824 bytes,
  // which still fits the UINT that CopyPixels takes.
  if (width == 0 || height == 0 || width > 16384 || height > 16384)
    throw RuntimeError("cannot decode a picture: it has no sensible size");
  DecodedPicture picture;
  picture.width = int(width);
  picture.height = int(height);
  picture.pixels.resize(std::size_t(width) * height * 4);
  check(converter->CopyPixels(nullptr, width * 4, UINT(picture.pixels.size()),
                              picture.pixels.data()),
        "copying the pixels");
  // Alpha is the fourth byte of a pixel, so i runs over 3, 7, 11 and so on.
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4)
    if (picture.pixels[i] != 255) {
      picture.opaque = false;
      break;
    }
  return picture;
}

}  // namespace velmora::win32
