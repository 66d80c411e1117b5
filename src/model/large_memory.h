#pragma once

// Memory for the readers' large buffers. A big database or GEDCOM file makes
// a text and arrays of hundreds of megabytes, written once from start to end.
// They stay on ordinary pages: asking for transparent huge pages made a
// million-person import a fifth slower here, the kernel zeroing and
// compacting huge pages at each first touch.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace kestrin {

// An anonymous mapping of at least bytes bytes (mapped tells how many were
// mapped); throws std::bad_alloc when there is none.
void* MapLargeMemory(size_t bytes, size_t& mapped);
// Grows a mapping to at least bytes bytes, keeping its content; it may move,
// but its pages are moved, not copied. Throws std::bad_alloc when there is no
// room, and the old mapping stays as it was.
void* RemapLargeMemory(void* data, size_t oldMapped, size_t bytes, size_t& mapped);
// Cuts a mapping down to at least bytes bytes where it stands; answers its
// new size.
size_t ShrinkLargeMemory(void* data, size_t mapped, size_t bytes);
void UnmapLargeMemory(void* data, size_t mapped);
// Gives the whole pages within [begin, begin + bytes) back to the system;
// the memory stays the caller's and reads as zeros from then on.
void ReleaseLargeMemoryPages(void* begin, size_t bytes);

// Makes the whole pages within [begin, begin + bytes) present at once, for
// a buffer about to be written through: one call instead of a page fault
// for each page, which costs several times more on a virtual machine. The
// content stays as it was; where the system cannot, nothing happens.
void PrefaultLargeMemory(void* begin, size_t bytes);
// The same, and one byte of each page is read as well: on some virtual
// machines a page's first touch costs several microseconds even once it is
// present, a cost that threads touching parts of a buffer share out.
void PrefaultAndTouchLargeMemory(void* begin, size_t bytes);
// The same on up to threads threads, the calling one among them, each
// taking a part of at least 4 MiB.
void PrefaultAndTouchLargeMemory(void* begin, size_t bytes, size_t threads);

// Hands the memory the allocator holds free back to the system. The
// program's allocator keeps pages freed in a run for a moment, so that the
// run takes them again instead of fresh ones; a load or import calls this
// when it has finished. Does nothing unless a program says how.
void ReturnFreeMemory();
void SetFreeMemoryReturner(void (*returner)());

// Calls ReturnFreeMemory when it goes out of scope: for a long run that makes
// and drops large buffers (the pages of a web site), which reuses the pages
// the allocator keeps while it lasts and hands them back when it ends.
class ReturnFreeMemoryAtEnd
{
  public:
    ReturnFreeMemoryAtEnd() = default;
    ~ReturnFreeMemoryAtEnd() { ReturnFreeMemory(); }
    ReturnFreeMemoryAtEnd(const ReturnFreeMemoryAtEnd&) = delete;
    ReturnFreeMemoryAtEnd& operator=(const ReturnFreeMemoryAtEnd&) = delete;
};

// Memory for the blocks of a large store's records, which are written once,
// whole, and mostly live as long as the store: carved one after another from
// regions backed by the system's huge pages where it has them. Touching a
// million people's records page by page for the first time is a large part
// of a load or an import on this kind of virtual machine. On huge pages a
// load took a quarter less time when another run had just freed the memory,
// and an eighth less from memory the system had not handed out for some
// seconds; an import a little less; the peak stayed the same. Blocks below
// MinRecordBlockBytes are not served (nullptr): the caller takes ordinary
// memory. A region goes back to the system when its last block does.
constexpr size_t MinRecordBlockBytes = size_t{128} << 10;
// Blocks start on a multiple of this.
constexpr size_t RecordBlockAlignment = 64;
void* TakeRecordBlock(size_t bytes);
// Gives back a block TakeRecordBlock made; false, doing nothing, for any
// other memory.
bool GiveRecordBlock(void* block);
// How many regions hold blocks now (for the tests).
size_t RecordBlockRegions();

// A mapping from MapLargeMemory lent to the record blocks by a reader that
// fills it first and then gives it up piece by piece as it goes (a GEDCOM
// file's lines): the pages given up with RecycleLargeMemoryPages carry
// record blocks next, with no page handed back to the system and no fresh
// one taken for those blocks: a million-person import spent a second less
// in the system and took a sixth less time. UnmapLentLargeMemory ends the
// loan: the pages no block holds go back at once, and the mapping goes with
// its last block.
void LendLargeMemory(void* data, size_t mapped);
// The whole pages within [begin, begin + bytes), whose content is of no
// more use: within a lent mapping, blocks may be carved from them; elsewhere
// they go back to the system (see ReleaseLargeMemoryPages).
void RecycleLargeMemoryPages(void* begin, size_t bytes);
void UnmapLentLargeMemory(void* data, size_t mapped);
// The same for a large string's bytes: the string is kept, unchanged, until
// EndLargeStringLoan takes it back, and then freed with the last block.
void LendLargeString(std::string& text);
void EndLargeStringLoan(std::string&& text);

// An allocator for a large array of a store that is read and written all
// over, such as an index by id: a large one lies on a record block, and so on
// huge pages, which spare a walk through the page tables at nearly every
// access; a small one is ordinary memory.
template <class T> struct RecordBlockAllocator
{
    using value_type = T;
    static_assert(alignof(T) <= RecordBlockAlignment);

    RecordBlockAllocator() = default;
    template <class U> RecordBlockAllocator(const RecordBlockAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (void* block = TakeRecordBlock(count * sizeof(T)))
            return static_cast<T*>(block);
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* items, size_t) noexcept
    {
        if (!GiveRecordBlock(items))
            ::operator delete(items);
    }
    friend bool operator==(const RecordBlockAllocator&, const RecordBlockAllocator&)
    {
        return true;
    }
};

// An empty string with room for capacity bytes.
std::string ReserveLargeString(size_t capacity);

// An array of trivially copyable elements in its own mapping. Only the pages written are ever
// touched, so a generous capacity costs address space, not memory; when it runs out, the mapping
// grows.
template <class T> class LargeArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    LargeArray() = default;
    ~LargeArray() { Release(); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    // Room for capacity elements; the old content is dropped. Throws
    // std::bad_alloc when the memory cannot be had.
    void Allocate(size_t capacity)
    {
        Release();
        data_ = static_cast<T*>(MapLargeMemory(capacity * sizeof(T), bytes_));
        capacity_ = bytes_ / sizeof(T);
    }

    // Lends the array's mapping to the record blocks (see LendLargeMemory);
    // it no longer grows or shrinks.
    void Lend()
    {
        if (data_ != nullptr && !lent_)
            LendLargeMemory(data_, bytes_);
        lent_ = data_ != nullptr;
    }
    // Elements [from, from + count) are of no more use (see
    // RecycleLargeMemoryPages).
    void Recycle(size_t from, size_t count)
    {
        if (lent_)
            RecycleLargeMemoryPages(data_ + from, count * sizeof(T));
        else
            ReleaseLargeMemoryPages(data_ + from, count * sizeof(T));
    }

    void Swap(LargeArray& other)
    {
        std::swap(lent_, other.lent_);
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(present_, other.present_);
        std::swap(capacity_, other.capacity_);
        std::swap(bytes_, other.bytes_);
    }

    // Gives back the pages after the last element.
    void ShrinkToFit()
    {
        if (data_ && !lent_)
            bytes_ = ShrinkLargeMemory(data_, bytes_, size_ * sizeof(T));
        capacity_ = bytes_ / sizeof(T);
        present_ = std::min(present_, capacity_);
    }

    // Appends, growing the array when it is full.
    void PushBack(const T& value)
    {
        if (size_ == present_)
            MakePresent();
        data_[size_++] = value;
    }

    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }
    // The elements, for a writer that fills the room in an order of its own
    // and then says with Written how many from the start hold values.
    T* Data() { return data_; }
    void Written(size_t size)
    {
        size_ = size;
        present_ = std::max(present_, size);
    }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }

  private:
    // The next pages that pushing back writes are made present at once
    // rather than faulted one by one (see PrefaultLargeMemory).
    void MakePresent()
    {
        if (size_ == capacity_)
            Grow();
        constexpr size_t step = std::max<size_t>((size_t{2} << 20) / sizeof(T), 1);
        const size_t upTo = std::min(capacity_, size_ + step);
        PrefaultLargeMemory(data_ + size_, (upTo - size_) * sizeof(T));
        present_ = upTo;
    }

    void Grow()
    {
        assert(!lent_);
        const size_t capacity = capacity_ < 1024 ? 1024 : capacity_ * 2;
        if (!data_) {
            data_ = static_cast<T*>(MapLargeMemory(capacity * sizeof(T), bytes_));
        } else {
            size_t bytes = 0;
            data_ = static_cast<T*>(RemapLargeMemory(data_, bytes_, capacity * sizeof(T), bytes));
            bytes_ = bytes;
        }
        capacity_ = bytes_ / sizeof(T);
    }

    void Release()
    {
        if (data_ && lent_)
            UnmapLentLargeMemory(data_, bytes_);
        else if (data_)
            UnmapLargeMemory(data_, bytes_);
        lent_ = false;
        data_ = nullptr;
        size_ = capacity_ = bytes_ = present_ = 0;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t bytes_ = 0;
    size_t present_ = 0; // elements up to here are on pages made present
    bool lent_ = false;
};

} // namespace kestrin
