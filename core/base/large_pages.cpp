#include "core/base/large_pages.h"

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tilemond {

namespace {

std::size_t RoundUp(std::size_t size) {
  return (size + kLargePageSize - 1) & ~(kLargePageSize - 1);
}

// Transparent huge pages in their "madvise" mode serve exactly the ranges advised so.
void AdviseLarge(void* start, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  if (size != 0) ::madvise(start, size, MADV_HUGEPAGE);
#else
  (void)start;
  (void)size;
#endif
}

}  // namespace

void* AllocateLargeBlock(std::size_t size) {
  if constexpr (kOrdinaryBlocksOnly) return std::malloc(size);
  // Whole large pages, so the last one holds no other block that the advice would touch.
  const std::size_t rounded = RoundUp(size);
  if (rounded < size) return nullptr;
  void* block = nullptr;
  if (::posix_memalign(&block, kLargePageSize, rounded) != 0) return nullptr;
  AdviseLarge(block, rounded);
  return block;
}

void* MapZeroedBlock(std::size_t size) {
  if constexpr (kOrdinaryBlocksOnly) {
    void* block = std::calloc(size, 1);
    if (!block) throw std::bad_alloc();
    return block;
  }
  const std::size_t rounded = RoundUp(size);
  if (rounded < size || rounded + kLargePageSize < rounded) throw std::bad_alloc();
  // The system aligns a mapping only to a small page: map a large page more and give back what
  // lies before and after the aligned block.
  const std::size_t mapped = rounded + kLargePageSize;
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const std::size_t lead =
      (kLargePageSize - reinterpret_cast<std::uintptr_t>(area) % kLargePageSize) % kLargePageSize;
  char* const aligned = static_cast<char*>(area) + lead;
  if (lead != 0) ::munmap(area, lead);
  const std::size_t after = mapped - lead - rounded;
  if (after != 0) ::munmap(aligned + rounded, after);
  return aligned;
}

void UnmapZeroedBlock(void* block, std::size_t size) {
  if (!block) return;
  if constexpr (kOrdinaryBlocksOnly) {
    std::free(block);
  } else {
    ::munmap(block, RoundUp(size));
  }
}

void PreferLargePages(void* block, std::size_t size, std::size_t used) {
  if constexpr (kOrdinaryBlocksOnly) return;
  const std::size_t pages = (std::min(used, size) + 3 * kLargePageSize / 4) / kLargePageSize;
  AdviseLarge(block, std::min(pages * kLargePageSize, RoundUp(size)));
}

void GiveBackFreedMemory() {
  if constexpr (kOrdinaryBlocksOnly) return;
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace tilemond
