#include "core/base/large_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/tables.h"

namespace tilemond {
namespace {

bool LargePageAligned(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) % kLargePageSize == 0;
}

// The flags of the mapping that holds `address`, as /proc/self/smaps lists them ("hg": advised
// for huge pages).
std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

bool SystemHasHugePages() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(enabled, modes);
  return modes.find("[never]") == std::string::npos && !modes.empty();
}

bool AdvisedHuge(const void* address) {
  return MappingFlags(address).find(" hg") != std::string::npos;
}

// The programs' operator new: every block from kLargeBlockSize up starts a large page, whatever
// form of new asked for it, and each holds all its bytes.
TEST(LargePagesTest, LargeBlocksOfEveryFormOfNewStartALargePage) {
  if (kOrdinaryBlocksOnly) GTEST_SKIP() << "the sanitizer's own operator new serves every block";
  for (const std::size_t size : {kLargeBlockSize, kLargePageSize + 1, 9 * kLargePageSize / 2}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> list(size, 7);
    EXPECT_TRUE(LargePageAligned(list.data()));
    EXPECT_EQ(list.back(), 7);
    const auto array = std::make_unique<std::uint32_t[]>(size / 4);
    EXPECT_TRUE(LargePageAligned(array.get()));
    const std::unique_ptr<char[]> spare(new (std::nothrow) char[size]);
    EXPECT_TRUE(LargePageAligned(spare.get()));
  }
  if (!SystemHasHugePages()) GTEST_SKIP() << "the system has no transparent huge pages to ask";
  const std::vector<std::uint8_t> picture(4 * kLargePageSize);
  EXPECT_TRUE(AdvisedHuge(picture.data()));
}

// The layout's cell tables: zeroes that are never written, of which a small picture keeps to
// small pages (it touches only its corner) and a large one gets large pages.
TEST(LargePagesTest, ZeroedCellsGetLargePagesOnlyWhereARunFillsThem) {
  ZeroedCells<std::uint16_t> cells;
  cells.make(7 * kLargePageSize / 4);  // three and a half large pages
  EXPECT_TRUE(std::all_of(cells.data(), cells.data() + cells.size(),
                          [](std::uint16_t cell) { return cell == 0; }));
  if (kOrdinaryBlocksOnly) GTEST_SKIP() << "under a sanitizer every block is an ordinary one";
  if (!SystemHasHugePages()) GTEST_SKIP() << "the system has no transparent huge pages";
  EXPECT_TRUE(LargePageAligned(cells.data()));
  cells.prepare(kLargePageSize / 16);
  EXPECT_FALSE(AdvisedHuge(cells.data())) << "a corner stays on small pages";
  cells.prepare(kLargePageSize / 8);
  EXPECT_TRUE(AdvisedHuge(cells.data())) << "a quarter of a large page filled";
  EXPECT_FALSE(AdvisedHuge(cells.data() + kLargePageSize / 2)) << "the next is not";
  cells.prepare(cells.size());
  EXPECT_TRUE(AdvisedHuge(cells.data() + cells.size() - 1));
}

TEST(LargePagesTest, ZeroedCellsCopyEveryCellAndMoveTheirBlock) {
  ZeroedCells<std::int32_t> cells;
  cells.make(kLargePageSize);
  cells[5] = -3;
  cells[kLargePageSize - 1] = 9;
  const ZeroedCells<std::int32_t> copy = cells;
  EXPECT_EQ(copy, cells);
  EXPECT_NE(copy.data(), cells.data());
  const std::int32_t* block = cells.data();
  ZeroedCells<std::int32_t> moved = std::move(cells);
  EXPECT_EQ(moved.data(), block);
  EXPECT_TRUE(cells.empty());  // NOLINT(bugprone-use-after-move): moved-from state is the point
  moved = copy;
  EXPECT_EQ(moved[kLargePageSize - 1], 9);
  moved = ZeroedCells<std::int32_t>();
  EXPECT_TRUE(moved.empty());
}

// The pages the process holds in memory now, from /proc/self/statm.
std::int64_t ResidentPages() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident;
}

// 32 MB of small blocks freed below one still held (so the allocator cannot simply give back
// the top of its heap): GiveBackFreedMemory returns at least a quarter of their pages (about
// half here; glibc gives some back on its own as the blocks merge).
TEST(LargePagesTest, FreedSmallBlocksGoBackToTheSystem) {
  if (kOrdinaryBlocksOnly) GTEST_SKIP() << "a sanitizer keeps freed blocks in its own quarantine";
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc's allocator is asked to give pages back";
#endif
  constexpr std::size_t kBlock = 16 * 1024;
  constexpr std::size_t kBlocks = 2048;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::fill_n(static_cast<unsigned char*>(block), kBlock, static_cast<unsigned char>(i));
    blocks.push_back(block);
  }
  void* held = std::malloc(kBlock);
  for (void* block : blocks) std::free(block);
  const std::int64_t before = ResidentPages();
  GiveBackFreedMemory();
  const std::int64_t after = ResidentPages();
  std::free(held);
  const std::int64_t page = 4096;
  EXPECT_LE(after, before - static_cast<std::int64_t>(kBlock * kBlocks / 4) / page)
      << "resident pages before " << before << ", after " << after;
}

}  // namespace
}  // namespace tilemond
