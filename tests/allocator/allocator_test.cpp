// The program's allocator as the programs are built: mimalloc with the
// program's own operator new. Built without the sanitizers, which bring an
// allocator of their own.

#include "model/large_memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Sizes the compiler cannot see through.
volatile std::size_t impossible = std::size_t{1} << 50;

TEST(Allocator, ImpossibleRequestThrowsBadAlloc)
{
    EXPECT_THROW(static_cast<void>(std::make_unique<char[]>(impossible)), std::bad_alloc);
    std::string text;
    EXPECT_THROW(text.reserve(impossible), std::bad_alloc);
    EXPECT_EQ(new (std::nothrow) char[impossible], nullptr);
    // Memory is still there afterwards.
    text.assign(1000, 'x');
    EXPECT_EQ(text.size(), 1000u);
}

// While alive, the process may map little more address space than it has.
class AddressSpaceLimit
{
  public:
    explicit AddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool Ok() const { return ok_; }

  private:
    rlimit old_{};
    bool ok_ = false;
};

std::size_t MappedBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Pages freed in a run are kept a moment for the run to take again; a
// finished load hands most of them back at once.
TEST(Allocator, FreedMemoryGoesBackWhenAsked)
{
    constexpr std::size_t blockSize = 1000;
    constexpr int blockCount = 100000; // 100 MB
    const std::size_t before = ResidentBytes();
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(blockCount);
        for (int i = 0; i < blockCount; ++i) {
            blocks.emplace_back(new char[blockSize]);
            std::memset(blocks.back().get(), 1, blockSize);
        }
        ASSERT_GT(ResidentBytes(), before + (std::size_t{75} << 20));
    }
    kestrin::ReturnFreeMemory();
    EXPECT_LT(ResidentBytes(), before + (std::size_t{50} << 20));
}

TEST(Allocator, RunningOutOfMemoryThrowsBadAlloc)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(100000);
    bool threw = false;
    {
        AddressSpaceLimit limit(MappedBytes() + (std::size_t{256} << 20));
        ASSERT_TRUE(limit.Ok());
        try {
            for (int i = 0; i < 100000; ++i) {
                // Left untouched: address space runs out, not the machine's memory.
                blocks.emplace_back(new char[std::size_t{1} << 20]);
            }
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        blocks.clear();
    }
    EXPECT_TRUE(threw);
}

} // namespace
