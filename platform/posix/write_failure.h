// Why a write of the settings was not made, said for the user: the clause
// that ends the sentence telling them ("the disk that holds
// /home/me/.config/velmora is full").
//
// Plain POSIX, no Qt.
#pragma once

#include <string>

namespace velmora {

struct WriteFailure {
  std::string reason;
};

// What an errno of a call on path means to the user.
WriteFailure failureOf(const std::string& path, int error);

}  // namespace velmora
