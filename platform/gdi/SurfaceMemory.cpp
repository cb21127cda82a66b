// Surfaces are large and come and go with windows: a window resized or laid out again takes a new
// one, and the shown pixels a display keeps are as large again. The allocator maps a large block
// on its own and gives it back when freed, but after the first such block is freed it raises its
// threshold to that size and keeps later ones in its heap, where each freed surface leaves a hole
// as large as a window that the program keeps. The threshold stays where it starts.
#include <malloc.h>

namespace {

#ifdef __GLIBC__
[[maybe_unused]] const int g_largeBlocksMappedAlone = mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

} // namespace
