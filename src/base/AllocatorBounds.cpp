#include "base/AllocatorBounds.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace allocatorbounds {

void install()
{
#if defined(__GLIBC__)
    // Setting either figure also stops the allocator moving both.
    mallopt(M_MMAP_THRESHOLD, int(largeBlock));
    mallopt(M_TRIM_THRESHOLD, int(largeBlock));
#endif
}

} // namespace allocatorbounds
