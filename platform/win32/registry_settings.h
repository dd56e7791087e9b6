// The per-user settings store in the registry: each (application, section)
// is the key HKEY_CURRENT_USER\Software\<application>\<section>, each key
// a REG_SZ value of it. The application "velmora" is spelt "Velmora" there,
// so the switches live under HKEY_CURRENT_USER\Software\Velmora\settings
// as the values "1" to "5".
//
// A missing key or value, or a value of any other type than REG_SZ, reads
// as absent: the default is given. A write that fails is not reported
// (the settings report nothing).
#pragma once

#include <string>
#include <string_view>

namespace velmora::win32 {

std::string registryKeyPath(std::string_view application, std::string_view section);

std::string readRegistrySetting(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view defaultValue);
void writeRegistrySetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace velmora::win32
