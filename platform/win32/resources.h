// The resources of the running program (velmora.rc), or of a module loaded
// as data: the bytes of one resource, the resource number of each picture
// of the asset table in each of its sets, and the sounds of type "CUSTOM",
// looked up in language 1049 first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <windows.h>

#include "platform/runtime.h"

namespace velmora::win32 {

// The resource number of a picture in the set of this scale (1, 2 or 4):
// 1000 x scale + 10 x holder + index.
int pictureResourceId(Holder holder, std::int16_t index, int scale = 1);

// The bytes of a resource of the module (this program's own by default):
// valid as long as the module is loaded, never copied. Empty when there is
// no such resource. A numbered type is given as MAKEINTRESOURCE.
std::span<const std::uint8_t> resourceBytes(const char* type, int number,
                                            HMODULE module = nullptr);

// A sound of type "CUSTOM", in Russian (1049) or, failing that,
// any language.
std::span<const std::uint8_t> customResourceBytes(std::string_view typeName, int number);

}  // namespace velmora::win32
