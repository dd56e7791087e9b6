// The assets are embedded in the program's file and read straight from
// its mapping in memory. Reading one maps in far more than its own bytes:
// the kernel maps each block of the file it holds cached whole (up to
// 2 MB), the other sets' pictures with it, and all of that stays counted
// as the program's memory for as long as it runs.
//
// letGoOfEmbeddedFiles() unmaps the pages that hold nothing but the
// embedded files' bytes. They are read-only pages of the file, so nothing
// is lost: a later read maps again what it touches, from the cache.
#pragma once

namespace velmora {

void letGoOfEmbeddedFiles();

}  // namespace velmora
