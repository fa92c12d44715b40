// A pass-through SQLite VFS that gives the write-ahead log's shared-memory index (the -shm file) real
// disk blocks before SQLite writes to it through its memory map.
//
// SQLite grows the -shm file by writing one byte at the end of each memory page; on a file system with
// blocks smaller than a page (ext4 with 1 KB blocks) the rest of each page stays a hole, and a write
// through the map into a hole on a full disk kills the process with SIGBUS. Here each region is faulted
// in writable as it is mapped (madvise MADV_POPULATE_WRITE), which allocates its blocks, and a disk
// without room for them fails the map with an I/O error, which fails the transaction instead of the
// process.
#pragma once

namespace host {

// The name to open save files with: a VFS over the current default one (made and registered at the
// first call for each default; never the default itself).
const char* AllocatingVfsName();

}  // namespace host
