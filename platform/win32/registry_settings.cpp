/*
 * Reads and writes single string values under HKEY_CURRENT_USER. Both directions build the key's
 * path with registryKeyPath, so a value written is found again under the same names. The key is
 * opened for each call and closed before returning, and nothing is cached.
 */
#include "platform/win32/registry_settings.h"

#include <windows.h>

#include <vector>

namespace velmora::win32 {
namespace {

// Folds only A to Z, so the comparison doesn't depend on the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Application "VELMORA" with section "settings" gives Software\Velmora\settings; other application
// names are kept as passed.
std::string registryKeyPath(std::string_view application, std::string_view section) {
  const std::string name =
      equalsIgnoringCase(application, "velmora") ? std::string("Velmora") : std::string(application);
  return "Software\\" + name + "\\" + std::string(section);
}

std::string readRegistrySetting(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view defaultValue) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, registryKeyPath(application, section).c_str(), 0,
                    KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
    return std::string(defaultValue);
  const std::string name(key);
  std::string result(defaultValue);
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes.
  if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    // The extra byte keeps the buffer from being empty when the stored size is 0.
    std::vector<char> text(size + 1, '\0');
    DWORD got = size;
    // The value may change between the two queries, so the type is checked again; if it has
    // outgrown the buffer, the query fails and the default stays.
    if (RegQueryValueExA(handle, name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &got) == ERROR_SUCCESS &&
        type == REG_SZ) {
      // The stored size counts the terminating NUL, when there is one.
      std::size_t length = got;
      while (length > 0 && text[length - 1] == '\0') --length;
      // A stored "1" with its NUL has got = 2 and length = 1. A value that exists but is empty
      // gives an empty string, not the default.
      result.assign(text.data(), length);
    }
  }
  RegCloseKey(handle);
  return result;
}

void writeRegistrySetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, registryKeyPath(application, section).c_str(), 0,
                      nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return;
  const std::string name(key);
  const std::string text(value);
  // REG_SZ data includes the terminating NUL, hence the size plus one.
  RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD(text.size() + 1));
  RegCloseKey(handle);
}

}  // namespace velmora::win32
