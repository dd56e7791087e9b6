// Where the user's settings live: the configuration folder of the XDG
// base directories, taken as the bytes the environment holds (a name that
// is no UTF-8 is no reason to move the settings elsewhere).
//
//  - $XDG_CONFIG_HOME when it is an absolute path;
//  - else $HOME/.config when HOME is an absolute path;
//  - else none: without a home there is no place of the user's own, and a
//    path made up from nothing (/.config) would be everybody's.
// A relative path counts as unset, as the XDG rules say: it would name a
// different folder from every folder the program is started in.
//
// Plain POSIX, no Qt.
#pragma once

#include <optional>
#include <string>

namespace velmora {

// The choice for the values given (either may be null).
std::optional<std::string> configFolder(const char* configHome, const char* home);

// The choice for this process's environment.
std::optional<std::string> userConfigFolder();

}  // namespace velmora
