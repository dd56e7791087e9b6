// Whether a folder is one that only the user who runs the program can
// change, and making such a folder.
//
// A file kept in a folder that another user can write, or made first, is
// theirs to replace or hold; only a folder that is the user's own keeps
// it the user's. Such a folder is a real folder (a link to one does not
// count: whoever can change the link chooses the folder), owned by the
// process's real user, and writable by no group and no other user. The
// state is read with lstat, so what the path itself names is judged.
//
// Plain POSIX, no Qt.
#pragma once

#include <string>

namespace velmora {

enum class FolderState {
  Private,          // fit for the user's own files
  Missing,          // nothing at the path
  NotAFolder,       // a file, a link (even to a private folder), ...
  OthersOwn,        // owned by another user
  OthersMayWrite,   // the group or other users may create files in it
  Unreadable,       // lstat failed for another reason
};

FolderState folderState(const std::string& path);

// Makes the folder and each missing one above it with mode 0700 (an
// existing folder is left as it is), then judges it as folderState
// does: true only if it is Private.
bool makePrivateFolder(const std::string& path);

}  // namespace velmora
