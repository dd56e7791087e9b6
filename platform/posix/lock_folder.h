// Where the single-copy lock lives: a folder that is the user's own
// (private_folder.h), never one in a shared place such as /tmp, whose
// name another user can take first.
//
// In order:
//  - $XDG_RUNTIME_DIR, as a login session makes it, when it is set to an
//    absolute path that names a private folder; set but unfit, it counts
//    as unset;
//  - else velmora in the user's cache, $HOME/.cache/velmora, made with
//    mode 0700 if missing, when it then is private ($HOME unset or
//    relative: the home the user database gives).
// nullopt when neither is: the program then runs without the single-copy
// guarantee, as it does when the lock file cannot be had (instance_lock.h).
//
// Every copy of one user with one environment comes to the same folder.
// Plain POSIX, no Qt.
#pragma once

#include <optional>
#include <string>

namespace velmora {

// The choice for the values given: runtimeDir as XDG_RUNTIME_DIR, home
// as the user's home folder (either may be null).
std::optional<std::string> lockFolder(const char* runtimeDir, const char* home);

// The choice for this process's environment and user.
std::optional<std::string> userLockFolder();

}  // namespace velmora
