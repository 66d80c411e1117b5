#pragma once

// What the store's undo log is kept in. A bulk edit logs millions of changed
// records in one scope, a one-person edit a handful; both grow by appending
// and are read once, at the end. So the log grows in blocks that never move
// (growing copies nothing and touches no page twice), and the records
// already copied are found in an open-addressed table of addresses (one
// array, no allocation per record).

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

// Marks by address, in one open-addressed table (linear probing, at most
// half full): which records the undo log holds an old copy of, whole or by
// text field.
class RecordMarks
{
  public:
    struct Slot
    {
        const void* Key = nullptr; // null: empty
        uint64_t Marks = 0;
    };

    RecordMarks() = default;
    RecordMarks(const RecordMarks&) = delete;
    RecordMarks& operator=(const RecordMarks&) = delete;

    size_t Size() const { return size_; }

    // Room for one more address, so that the slot Find answers stays valid
    // until it is filled. Throws std::bad_alloc, leaving the table as it was.
    void ReserveOne()
    {
        if (2 * (size_ + 1) > capacity_)
            Grow(capacity_ == 0 ? 16 : 2 * capacity_);
    }
    // The slot of p, or the empty one where it goes (ReserveOne first).
    Slot& Find(const void* p)
    {
        size_t at = Home(p);
        while (slots_[at].Key != nullptr && slots_[at].Key != p)
            at = (at + 1) & (capacity_ - 1);
        return slots_[at];
    }
    // Adds marks to p's slot, taking it when it is empty.
    void Mark(Slot& slot, const void* p, uint64_t marks) noexcept
    {
        if (slot.Key == nullptr) {
            slot.Key = p;
            ++size_;
        }
        slot.Marks |= marks;
    }

    void Clear() noexcept
    {
        slots_.reset();
        capacity_ = 0;
        size_ = 0;
    }

  private:
    size_t Home(const void* p) const
    {
        // The page spread over the table by a multiply, the place within
        // the page kept: records changed one after another in a walk sit
        // side by side, and so do their slots.
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        const uint64_t page = static_cast<uint64_t>(a >> 12) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>((page >> 32) + ((a >> 3) & 511)) & (capacity_ - 1);
    }
    void Grow(size_t capacity)
    {
        std::unique_ptr<Slot[]> old = std::exchange(slots_, std::make_unique<Slot[]>(capacity));
        const size_t oldCapacity = std::exchange(capacity_, capacity);
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].Key != nullptr)
                Find(old[i].Key) = old[i];
        }
    }

    std::unique_ptr<Slot[]> slots_;
    size_t capacity_ = 0; // a power of two
    size_t size_ = 0;
};

} // namespace kestrin
