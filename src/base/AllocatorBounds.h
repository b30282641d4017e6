#pragma once

#include <cstddef>

/// What the C library's allocator may keep of the memory the program has
/// freed. glibc serves each thread from an arena of its own (up to eight a
/// core) and, by default, raises the size from which a block gets a mapping of
/// its own to that of the largest such block freed (up to 32 MB), and the free
/// top of a heap it keeps to twice that: after the first few large answers,
/// decoded events or pictures were freed, blocks of that size came from
/// whichever thread's arena made them, and each of the many threads of Qt's
/// pool and the program's own could keep a large answer's worth of pages freed
/// around what lives on there.
namespace allocatorbounds {

/// Blocks of this size and more always get a mapping of their own, which goes
/// back to the system when they are freed, and a heap keeps about this much at most
/// free at its top: the allocator's own starting figures, fixed.
inline constexpr std::size_t largeBlock = 128 * 1024;

/// Fixes the figures above for the process; called first thing at start.
void install();

} // namespace allocatorbounds
