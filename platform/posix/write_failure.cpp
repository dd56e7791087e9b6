/*
 * Turns the errno of a failed call into a clause that names the path, by one switch with a
 * fallback.
 */
#include "platform/posix/write_failure.h"

#include <cerrno>
#include <system_error>

namespace velmora {

WriteFailure failureOf(const std::string& path, int error) {
  switch (error) {
    case ENOSPC: return {"the disk that holds " + path + " is full"};
    case EDQUOT: return {"the disk quota for " + path + " is used up"};
    case EROFS: return {path + " is on a read-only disk"};
    case EACCES:
    case EPERM: return {"you may not change " + path};
    case ENOTDIR: return {path + " lies in something that is not a folder"};
    // Any other errno still gives a clause: EIO ends in "(Input/output error)".
    default:
      return {path + " could not be written (" + std::generic_category().message(error) + ")"};
  }
}

}  // namespace velmora
