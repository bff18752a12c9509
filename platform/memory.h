#pragma once

namespace quorvel::platform {

// Gives memory the program has freed back to the system, where the allocator keeps it otherwise (a window
// that showed a report of gigabytes and then a small one should not go on holding gigabytes).
void releaseFreedMemory();

} // namespace quorvel::platform
