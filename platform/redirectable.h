#pragma once

// Marks a routine that the localizer runtime redirects: a real function with its own entry
// point, never inlined into a caller nor specialised for one. clang has no noipa; noinline is
// its nearest.
#if defined(__clang__)
#define ZELWIN_REDIRECTABLE __attribute__((noinline))
#else
#define ZELWIN_REDIRECTABLE __attribute__((noipa))
#endif
