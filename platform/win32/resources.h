// The resources of the running program (velmora.rc): the bytes of one
// resource, the resource number of each picture of the asset table, and
// the sounds of type "CUSTOM", looked up in language 1049 first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/runtime.h"

namespace velmora::win32 {

// The resource number of a picture: 1000 + 10 x holder + index.
int pictureResourceId(Holder holder, std::int16_t index);

// The bytes of a resource of this module: valid for the life of the
// process, never copied. Empty when there is no such resource. A numbered
// type is given as MAKEINTRESOURCE.
std::span<const std::uint8_t> resourceBytes(const char* type, int number);

// A sound of type "CUSTOM", in Russian (1049) or, failing that,
// any language.
std::span<const std::uint8_t> customResourceBytes(std::string_view typeName, int number);

}  // namespace velmora::win32
