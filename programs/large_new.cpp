// The programs' operator new: blocks of kLargeBlockSize bytes and more on large pages
// (large_pages.h), the smaller ones from malloc as the standard library's own operator new
// takes them. Every block is given back with free, which is what the standard library's
// operator delete does, so delete and the other forms of new (array, nothrow) stay its own: they
// end here or in free. Linked into the programs, not into the core library.

#include <cstdlib>
#include <new>

#include "core/base/large_pages.h"

// Under AddressSanitizer its own operator new stays, which checks new against delete.
#if !TILEMOND_ORDINARY_BLOCKS_ONLY

void* operator new(std::size_t size) {
  for (;;) {
    void* block = size >= tilemond::kLargeBlockSize ? tilemond::AllocateLargeBlock(size)
                                                    : std::malloc(size == 0 ? 1 : size);
    if (block) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

#endif
