#pragma once

// What the store's undo log is kept in. A bulk edit logs millions of changed
// records in one scope, a one-person edit a handful; both grow by appending
// and are read once, at the end. So the log grows in blocks that never move
// (growing copies nothing and touches no page twice), and the records
// already copied are marked in a table of address bits (no allocation per
// record).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kestrin {

// Elements appended in blocks that never move, so an element stays where it
// was put until Clear. Appending after Reserve cannot fail.
template <class T> class ChunkedLog
{
  public:
    ChunkedLog() = default;
    ChunkedLog(const ChunkedLog&) = delete;
    ChunkedLog& operator=(const ChunkedLog&) = delete;

    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Room for more appends. Throws std::bad_alloc, leaving the log as it
    // was.
    void Reserve(size_t more)
    {
        size_t room = 0;
        for (size_t b = current_; b < blocks_.size() && room < more; ++b)
            room += blocks_[b].capacity() - blocks_[b].size();
        if (room >= more)
            return;
        // Blocks double up to a size that keeps the last one's unused part
        // small beside the whole.
        const size_t next = std::max(more - room, std::min(MaxBlock, std::max<size_t>(16, size_)));
        std::vector<T> block;
        block.reserve(next);
        blocks_.push_back(std::move(block));
    }

    // Appends a copy or a move of value; a copy that throws appends nothing.
    // Without room reserved, it may throw std::bad_alloc.
    template <class V> T& PushBack(V&& value)
    {
        size_t at = current_;
        while (at < blocks_.size() && blocks_[at].size() == blocks_[at].capacity())
            ++at;
        if (at == blocks_.size())
            Reserve(1);
        current_ = at;
        T& put = blocks_[current_].emplace_back(std::forward<V>(value));
        ++size_;
        return put;
    }
    // Takes back the last element appended.
    void PopBack() noexcept
    {
        while (blocks_[current_].empty())
            --current_;
        blocks_[current_].pop_back();
        --size_;
    }

    // Calls visit(element) oldest first, or newest first.
    template <class Visit> void ForEach(Visit visit)
    {
        for (auto& block : blocks_)
            for (T& element : block)
                visit(element);
    }
    template <class Visit> void ForEachNewestFirst(Visit visit)
    {
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block)
            for (auto element = block->rbegin(); element != block->rend(); ++element)
                visit(*element);
    }

    // Empties the log and gives its memory back.
    void Clear() noexcept
    {
        std::vector<std::vector<T>>().swap(blocks_);
        current_ = 0;
        size_ = 0;
    }

  private:
    static constexpr size_t MaxBlock = 4096;
    std::vector<std::vector<T>> blocks_;
    size_t current_ = 0; // the first block with room, or one before it
    size_t size_ = 0;
};

// A set of addresses kept as one bit per 8 bytes of each 4 KiB page that
// holds any, the pages in an open-addressed table (linear probing, at most
// half full). Records changed one after another in a walk share pages, so a
// million of them take a few megabytes and their look-ups stay in the cache.
class AddressSet
{
  public:
    AddressSet() = default;
    AddressSet(const AddressSet&) = delete;
    AddressSet& operator=(const AddressSet&) = delete;

    // Room for one more page, so that Insert cannot fail. Throws
    // std::bad_alloc, leaving the set as it was.
    void ReserveOne()
    {
        if (2 * (pages_ + 1) > capacity_)
            Grow(capacity_ == 0 ? 8 : 2 * capacity_);
    }
    bool Contains(const void* p) const
    {
        if (capacity_ == 0)
            return false;
        const Page& page = Find(Number(p));
        return page.Number != 0 && (page.Bits[Word(p)] & Bit(p)) != 0;
    }
    // Adds p (8-byte aligned); ReserveOne first.
    void Insert(const void* p) noexcept
    {
        Page& page = Find(Number(p));
        if (page.Number == 0) {
            page.Number = Number(p);
            ++pages_;
        }
        page.Bits[Word(p)] |= Bit(p);
    }

    void Clear() noexcept
    {
        slots_.reset();
        capacity_ = 0;
        pages_ = 0;
    }

  private:
    struct Page
    {
        uintptr_t Number = 0; // the page's number plus one; 0: empty
        uint64_t Bits[8] = {};
    };

    static uintptr_t Number(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 12) + 1; }
    static size_t Word(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 9) & 7; }
    static uint64_t Bit(const void* p)
    {
        return uint64_t{1} << ((reinterpret_cast<uintptr_t>(p) >> 3) & 63);
    }
    Page& Find(uintptr_t number) const
    {
        size_t at = static_cast<size_t>((number * 0x9E3779B97F4A7C15ULL) >> 32) & (capacity_ - 1);
        while (slots_[at].Number != 0 && slots_[at].Number != number)
            at = (at + 1) & (capacity_ - 1);
        return slots_[at];
    }
    void Grow(size_t capacity)
    {
        std::unique_ptr<Page[]> old = std::exchange(slots_, std::make_unique<Page[]>(capacity));
        const size_t oldCapacity = std::exchange(capacity_, capacity);
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].Number != 0)
                Find(old[i].Number) = old[i];
        }
    }

    std::unique_ptr<Page[]> slots_;
    size_t capacity_ = 0; // a power of two
    size_t pages_ = 0;
};

} // namespace kestrin
