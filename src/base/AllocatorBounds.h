#pragma once

#include <cstddef>

/// What the C library's allocator may keep of the memory the program has
/// freed. glibc serves each thread from an arena of its own (up to eight a
/// core) and, by default, raises the size from which a block gets a mapping of
/// its own to that of the largest such block freed (up to 32 MB), and the free
/// top it keeps in a heap to twice that: once the first large answers, decoded
/// lists and pictures were freed, blocks of their size came from the heap of
/// whichever thread made them, and the main thread's heap and another
/// thread's kept megabytes free around what lived on there.
namespace allocatorbounds {

/// Blocks of this size and more always get a mapping of their own, which goes
/// back to the system when they are freed, and a heap keeps about this much
/// at most free at its top: the allocator's own starting figures, fixed.
inline constexpr std::size_t largeBlock = 128 * 1024;

/// Fixes the figures above for the process; called first thing at start.
void install();

} // namespace allocatorbounds
