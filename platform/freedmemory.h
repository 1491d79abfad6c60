#pragma once

// Gives the pages of freed memory back to the system. glibc keeps freed memory for reuse, also
// in the arenas of worker threads, and a table of a million rows frees hundreds of megabytes at
// once: without this the resident size would stay that of the largest moment.
void ReleaseFreedMemory();
