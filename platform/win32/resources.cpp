/*
 * Finds resources by number and type and returns views of their bytes inside the loaded module.
 * Every lookup ends in bytesOf, which turns a failure at any step, a null handle included, into an
 * empty span, so callers need only test empty().
 */
#include "platform/win32/resources.h"

#include <string>

#include "platform/win32/resource_ids.h"

namespace velmora::win32 {
namespace {

int holderNumber(Holder holder) {
  switch (holder) {
    case Holder::Imag: return 0;
    case Holder::Image1: return 1;
    case Holder::Image2: return 2;
    case Holder::Image3: return 3;
    case Holder::Image4: return 4;
    case Holder::Image5: return 5;
    case Holder::Image7: return 7;
  }
  return 9;
}

std::span<const std::uint8_t> bytesOf(HRSRC found, HMODULE module = nullptr) {
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (!data || size == 0) return {};
  return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace

int pictureResourceId(Holder holder, std::int16_t index, int scale) {
  // Image3, index 2, scale 4 gives 4000 + 30 + 2 = 4032. The index has to stay below 10, or it
  // runs into the next holder's numbers.
  return IDR_PICTURE_BASE * scale + 10 * holderNumber(holder) + index;
}

std::span<const std::uint8_t> resourceBytes(const char* type, int number, HMODULE module) {
  return bytesOf(FindResourceA(module, MAKEINTRESOURCEA(number), type), module);
}

std::span<const std::uint8_t> customResourceBytes(std::string_view typeName, int number) {
  const std::string type(typeName);
  // FindResourceExA takes the type before the name, FindResourceA below the name before the type.
  HRSRC found = FindResourceExA(nullptr, type.c_str(), MAKEINTRESOURCEA(number),
                                MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
  if (!found) found = FindResourceA(nullptr, MAKEINTRESOURCEA(number), type.c_str());
  return bytesOf(found);
}

}  // namespace velmora::win32
