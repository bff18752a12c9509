#pragma once

#include <cstdio>

namespace quorvel::engine {

// An unnamed temporary file in the folder the user names for temporary files (TMPDIR), else the system's:
// readable and writable by this process alone, gone when it is closed. std::tmpfile would ignore that
// folder and fill the system's instead (on Windows it is what the C runtime gives). Null, with errno set,
// when none can be made.
std::FILE* OpenTemporaryFile();

#if defined(__unix__) || defined(__APPLE__)
// The same file as a descriptor, -1 when none can be made.
int OpenTemporaryFileDescriptor();
#endif

} // namespace quorvel::engine
