#pragma once

#include <cstddef>

namespace tilemond {

// The large blocks of a run (pictures, the layout's cell tables, the brick list, the text of an
// LDraw model) on the system's large pages where it has them. Each small page (4 KB) of fresh
// memory costs a fault when first touched, and a run over a 999 x 999 picture touches some
// 40 MB: ten thousand faults, a quarter of the run. On Linux a block that asks for transparent
// huge pages costs one fault per 2 MB instead. Where that is not to be had (another system, huge
// pages switched off, a sanitizer that must see every block) the blocks are ordinary ones and
// everything else stays the same.
//
// This file, with large_pages.cpp, is the one place that asks the system for memory directly.

// A sanitizer sees only the blocks of the ordinary allocator and brings an operator new of its
// own: under AddressSanitizer or ThreadSanitizer every block is an ordinary one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TILEMOND_ORDINARY_BLOCKS_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TILEMOND_ORDINARY_BLOCKS_ONLY 1
#endif
#endif
#ifndef TILEMOND_ORDINARY_BLOCKS_ONLY
#define TILEMOND_ORDINARY_BLOCKS_ONLY 0
#endif
inline constexpr bool kOrdinaryBlocksOnly = TILEMOND_ORDINARY_BLOCKS_ONLY != 0;

// The size and alignment of a large page.
inline constexpr std::size_t kLargePageSize = std::size_t{1} << 21;

// Blocks of at least this many bytes go to large pages; smaller ones to the ordinary allocator.
inline constexpr std::size_t kLargeBlockSize = kLargePageSize / 2;

// Returns a block of at least `size` bytes (at least kLargeBlockSize), aligned to a large page
// and backed by large pages where the system has them, or nullptr when there is no memory for
// it. Freed with std::free.
void* AllocateLargeBlock(std::size_t size);

// Returns `size` bytes of zeroes that cost nothing until touched, aligned to a large page; throws
// std::bad_alloc when there is no memory for them. Given back with UnmapZeroedBlock with the
// same size. They stay on small pages until PreferLargePages asks otherwise, so a table of which
// a small picture uses a corner touches only that corner.
void* MapZeroedBlock(std::size_t size);
void UnmapZeroedBlock(void* block, std::size_t size);

// Asks for large pages under the first `used` bytes of a block of MapZeroedBlock of `size`
// bytes: each large page of the block that those bytes fill at least a quarter gets one, the rest
// stays on small pages. Harmless where the system has none.
void PreferLargePages(void* block, std::size_t size, std::size_t used);

// Gives the pages of freed ordinary blocks back to the system where the allocator keeps them
// (glibc's malloc_trim), so that a step which held many small blocks for a while (the fewest
// layout's window models) leaves them neither under the next step's large blocks nor in the
// run's peak. Harmless elsewhere; a block touched afterwards costs its faults again.
void GiveBackFreedMemory();

}  // namespace tilemond
