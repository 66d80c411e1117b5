#pragma once

// The container behind each of the store's record kinds: records by a key,
// ascending by key and, among records of one key, in the order they were
// inserted (as std::multimap keeps them). A million people are several
// million records, so the layout is chosen for that:
//   - records live in blocks of storage that never move, a few hundred to a
//     block, so a pointer or reference to a record stays valid until that
//     record is erased (lists handed to windows hold such pointers);
//   - the order is a list of short sorted runs of (key, record) pairs: a
//     look-up is two binary searches over dense arrays, and an insertion or
//     erasure shifts at most one run.
// With Unique, a key holds one record at most (as std::map): adding a record
// under a key that is taken adds nothing.
// Unlike std::multimap's, iterators are positions: inserting or erasing
// invalidates iterators (never pointers to records). Walks that erase collect
// the records first.

#include "model/large_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace kestrin {

template <class T, bool Unique = false> class KeyedRecords
{
  public:
    using key_type = uint32_t;
    using mapped_type = T;
    using value_type = std::pair<const key_type, T>;
    using size_type = size_t;

  private:
    // Records of one run, their keys beside them so that searching touches
    // no record.
    struct Run
    {
        std::vector<key_type> Keys;
        std::vector<value_type*> Entries;
    };

  public:
    template <bool Const> class Iterator
    {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = KeyedRecords::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        Iterator() = default;
        // A const iterator from a plain one.
        template <bool Other>
        requires(Const && !Other) Iterator(const Iterator<Other>& other)
            : owner_(other.owner_), run_(other.run_), at_(other.at_)
        {
        }

        reference operator*() const { return *owner_->runs_[run_].Entries[at_]; }
        pointer operator->() const { return owner_->runs_[run_].Entries[at_]; }
        Iterator& operator++()
        {
            if (++at_ == owner_->runs_[run_].Entries.size()) {
                ++run_;
                at_ = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--()
        {
            if (at_ == 0) {
                --run_;
                at_ = owner_->runs_[run_].Entries.size() - 1;
            } else {
                --at_;
            }
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b)
        {
            return a.run_ == b.run_ && a.at_ == b.at_;
        }

      private:
        friend class KeyedRecords;
        template <bool> friend class Iterator;
        Iterator(const KeyedRecords* owner, size_t run, size_t at)
            : owner_(owner), run_(run), at_(at)
        {
        }

        const KeyedRecords* owner_ = nullptr;
        size_t run_ = 0;
        size_t at_ = 0;
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    KeyedRecords() = default;
    KeyedRecords(const KeyedRecords&) = delete;
    KeyedRecords& operator=(const KeyedRecords&) = delete;
    KeyedRecords(KeyedRecords&& other) noexcept { swap(other); }
    KeyedRecords& operator=(KeyedRecords&& other) noexcept
    {
        KeyedRecords gone;
        gone.swap(other);
        swap(gone);
        return *this;
    }
    ~KeyedRecords() { clear(); }

    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, runs_.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, runs_.size(), 0}; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The first record whose key is not below key, and the first whose key
    // is above it.
    iterator lower_bound(key_type key) { return Mutable(std::as_const(*this).lower_bound(key)); }
    iterator upper_bound(key_type key) { return Mutable(std::as_const(*this).upper_bound(key)); }
    const_iterator lower_bound(key_type key) const
    {
        return Bound(key, [](auto first, auto last, key_type k) {
            return std::lower_bound(first, last, k);
        });
    }
    const_iterator upper_bound(key_type key) const
    {
        return Bound(key, [](auto first, auto last, key_type k) {
            return std::upper_bound(first, last, k);
        });
    }
    std::pair<iterator, iterator> equal_range(key_type key)
    {
        return {lower_bound(key), upper_bound(key)};
    }
    std::pair<const_iterator, const_iterator> equal_range(key_type key) const
    {
        return {lower_bound(key), upper_bound(key)};
    }
    // The first record of the key, or end().
    iterator find(key_type key) { return Mutable(std::as_const(*this).find(key)); }
    const_iterator find(key_type key) const
    {
        const const_iterator at = lower_bound(key);
        return at != end() && at->first == key ? at : end();
    }
    bool contains(key_type key) const { return find(key) != end(); }
    size_t count(key_type key) const
    {
        size_t n = 0;
        for (auto [at, last] = equal_range(key); at != last; ++at)
            ++n;
        return n;
    }

    // Adds a record after those of its key (with Unique, only when the key is
    // free; otherwise the result is the record already there). Records added
    // in ascending order of key (as loaders do) go on at the end without
    // searching. Throws std::bad_alloc, and then nothing is added, when
    // memory runs out.
    template <class... Args> iterator emplace(key_type key, Args&&... args)
    {
        if (Unique && !runs_.empty() && key <= lastKeys_.back()) {
            if (const iterator at = find(key); at != end())
                return at;
        }
        value_type* entry = storage_.Take();
        try {
            ::new (static_cast<void*>(entry))
                value_type(std::piecewise_construct, std::forward_as_tuple(key),
                           std::forward_as_tuple(std::forward<Args>(args)...));
        } catch (...) {
            storage_.Give(entry);
            throw;
        }
        try {
            return Attach(entry);
        } catch (...) {
            std::destroy_at(entry);
            storage_.Give(entry);
            throw;
        }
    }

    // Records are always added after those of their key: the hint is not
    // needed.
    template <class... Args> iterator emplace_hint(const_iterator, key_type key, Args&&... args)
    {
        return emplace(key, std::forward<Args>(args)...);
    }

    // The record of a key, added as T() when there is none.
    T& operator[](key_type key) requires Unique
    {
        const iterator at = find(key);
        return at != end() ? at->second : emplace(key)->second;
    }

    // Removes the record at the position; the result is the position of the
    // record after it.
    iterator erase(const_iterator at)
    {
        value_type* entry = runs_[at.run_].Entries[at.at_];
        const iterator next = Detach(at);
        std::destroy_at(entry);
        storage_.Give(entry);
        return next;
    }

    // For an undo log: takes the record at the position out of the order but
    // keeps it alive at its address; put_back returns it after the records
    // of its key, dispose destroys it. reserve_one makes room for one more
    // record in the order, so that the next put_back of a record taken since
    // needs no memory unless runs were filled meanwhile; a put_back that
    // finds room in a run takes none either.
    value_type* take(const_iterator at)
    {
        value_type* entry = runs_[at.run_].Entries[at.at_];
        Detach(at);
        return entry;
    }
    void put_back(value_type* entry)
    {
        if (TakesSpare(entry->first))
            ReserveForAttach();
        AttachReserved(entry);
    }
    void dispose(value_type* entry) noexcept
    {
        std::destroy_at(entry);
        storage_.Give(entry);
    }
    void reserve_one() { ReserveForAttach(); }

    // For an undo log: puts the records of a key back in an order kept
    // before (their entries, as equal_range gave them). Scratch has room for
    // as many, made when the order was kept, so nothing is allocated. False,
    // changing nothing, when the key's records are not those of the order.
    bool restore_order(key_type key, std::span<void* const> order,
                       std::vector<void*>& scratch) noexcept
    {
        if (scratch.capacity() < order.size())
            return false;
        scratch.assign(order.begin(), order.end());
        std::sort(scratch.begin(), scratch.end());
        size_t count = 0;
        for (auto [at, last] = equal_range(key); at != last; ++at, ++count) {
            void* entry = &*at;
            if (!std::binary_search(scratch.begin(), scratch.end(), entry))
                return false;
        }
        if (count != order.size())
            return false;
        // The same records at the same positions, now in the kept order.
        auto at = lower_bound(key);
        for (void* entry : order) {
            runs_[at.run_].Entries[at.at_] = static_cast<value_type*>(entry);
            ++at;
        }
        return true;
    }

    // Removes every record of the key; the result is how many there were.
    size_t erase(key_type key)
    {
        size_t n = 0;
        for (auto at = lower_bound(key); at != end() && at->first == key; ++n)
            at = erase(at);
        return n;
    }

    // Gives the record at the position a new key, keeping its address; it
    // goes after the records that already have that key.
    iterator rekey(const_iterator at, key_type key)
    {
        value_type* entry = runs_[at.run_].Entries[at.at_];
        // So that the record cannot be lost half-way. Without a run to make
        // (the record's own run stays, the new place has room) nothing is
        // allocated: an undo moves records back this way.
        if (runs_[at.run_].Entries.size() == 1 || TakesSpare(key))
            ReserveForAttach();
        Detach(at);
        T record = std::move(entry->second);
        std::destroy_at(entry);
        ::new (static_cast<void*>(entry)) value_type(key, std::move(record));
        return AttachReserved(entry);
    }

    // Takes the records of a key out of the order and puts back those of
    // `order` that were among them, in that order, then the rest in their old
    // order. Records keep their addresses.
    template <class Order> void reorder(key_type key, const Order& order)
    {
        std::vector<value_type*> taken;
        for (auto [at, last] = equal_range(key); at != last; ++at)
            taken.push_back(&*at);
        if (taken.empty())
            return;
        std::vector<value_type*> sorted;
        sorted.reserve(taken.size());
        std::vector<bool> placed(taken.size());
        // Each listed record once, found by address among the key's records.
        std::vector<std::pair<const T*, size_t>> byAddress;
        byAddress.reserve(taken.size());
        for (size_t i = 0; i < taken.size(); ++i)
            byAddress.emplace_back(&taken[i]->second, i);
        std::sort(byAddress.begin(), byAddress.end());
        for (const T* wanted : order) {
            auto found = std::lower_bound(byAddress.begin(), byAddress.end(),
                                          std::pair<const T*, size_t>(wanted, 0));
            if (found == byAddress.end() || found->first != wanted || placed[found->second])
                continue;
            placed[found->second] = true;
            sorted.push_back(taken[found->second]);
        }
        for (size_t i = 0; i < taken.size(); ++i) {
            if (!placed[i])
                sorted.push_back(taken[i]);
        }
        // The same number of records at the same positions: overwrite them.
        auto at = lower_bound(key);
        for (value_type* entry : sorted) {
            runs_[at.run_].Entries[at.at_] = entry;
            ++at;
        }
    }

    // Moves every record of source in after this container's records of the
    // same key (as std::multimap::merge; with Unique, only those whose key is
    // not taken here), calling arrived(record) on each record that arrived.
    // Records keep their addresses. Source is left empty; records that did
    // not arrive are destroyed. False when one did not. When memory runs out
    // or arrived throws, the records that arrived stay and the rest go.
    template <class Arrived> bool merge(KeyedRecords& source, Arrived arrived)
    {
        if (&source == this)
            return true;
        if (empty()) {
            swap(source);
            for (auto& entry : *this)
                arrived(entry.second);
            return true;
        }
        if (source.empty())
            return true;
        if (Unique ? source.runs_.front().Keys.front() > lastKeys_.back()
                   : source.runs_.front().Keys.front() >= lastKeys_.back()) {
            AppendRuns(source, arrived);
            return true;
        }
        std::vector<value_type*> entries;
        entries.reserve(source.size_);
        storage_.Adopt(source.storage_);
        for (Run& run : source.runs_)
            entries.insert(entries.end(), run.Entries.begin(), run.Entries.end());
        source.runs_.clear();
        source.lastKeys_.clear();
        source.size_ = 0;
        bool all = true;
        size_t next = 0; // the first entry neither placed nor destroyed
        try {
            for (; next < entries.size();) {
                value_type* entry = entries[next];
                if (Unique && contains(entry->first)) {
                    all = false;
                    ++next;
                    std::destroy_at(entry);
                    storage_.Give(entry);
                    continue;
                }
                Attach(entry);
                ++next;
                arrived(entry->second);
            }
        } catch (...) {
            for (; next < entries.size(); ++next) {
                std::destroy_at(entries[next]);
                storage_.Give(entries[next]);
            }
            throw;
        }
        return all;
    }
    void merge(KeyedRecords& source)
    {
        merge(source, [](T&) {});
    }

    // Room for count more records in one piece of storage, for a container
    // about to take that many: no slot is left over to hold memory. With
    // more than one thread, they touch its pages at once (see
    // PrefaultAndTouchLargeMemory).
    void reserve(size_t count, size_t touchThreads = 1) { storage_.Reserve(count, touchThreads); }

    void swap(KeyedRecords& other) noexcept
    {
        runs_.swap(other.runs_);
        lastKeys_.swap(other.lastKeys_);
        std::swap(size_, other.size_);
        storage_.Swap(other.storage_);
    }

    void clear()
    {
        for (Run& run : runs_) {
            for (value_type* entry : run.Entries)
                std::destroy_at(entry);
        }
        runs_.clear();
        lastKeys_.clear();
        size_ = 0;
        storage_.Release();
    }

  private:
    // Longest run: an insertion shifts at most this many pairs.
    static constexpr size_t MaxRun = 512;
    // A block of storage at least this large has its pages made present at
    // once.
    static constexpr size_t PrefaultBytes = size_t{64} << 10;

    // Blocks of storage for records, handed out one slot at a time; a slot
    // given back is handed out again before a new one. A free slot holds the
    // link to the next free one, so giving back never allocates.
    class Storage
    {
      public:
        Storage() = default;
        Storage(const Storage&) = delete;
        Storage& operator=(const Storage&) = delete;
        ~Storage() { Release(); }

        value_type* Take()
        {
            if (free_ != nullptr) {
                value_type* slot = free_;
                free_ = std::launder(reinterpret_cast<FreeSlot*>(slot))->Next;
                return slot;
            }
            if (used_ == capacity_) {
                // Blocks grow with the container, so that the many small
                // stores of a session stay small and a large one takes few.
                const size_t count =
                    std::min<size_t>(size_t{16} << std::min<size_t>(blocks_.size(), 6), 1024);
                NewBlock(count);
            }
            return reinterpret_cast<value_type*>(blocks_.back() + used_++);
        }

        void Reserve(size_t count, size_t touchThreads = 1)
        {
            if (capacity_ - used_ >= count)
                return;
            NewBlock(count, touchThreads);
        }

        void NewBlock(size_t count, size_t touchThreads = 1)
        {
            GrowFor(blocks_);
            const size_t bytes = count * sizeof(Slot);
            void* block = TakeRecordBlock(bytes);
            if (block == nullptr)
                block = ::operator new(bytes, std::align_val_t(alignof(Slot)));
            blocks_.push_back(static_cast<Slot*>(block));
            used_ = 0;
            capacity_ = count;
            // A large store fills its blocks one after another: their pages
            // are made present in one call rather than faulted one by one.
            if (bytes >= PrefaultBytes && touchThreads > 1)
                PrefaultAndTouchLargeMemory(blocks_.back(), bytes, touchThreads);
            else if (bytes >= PrefaultBytes)
                PrefaultLargeMemory(blocks_.back(), bytes);
        }

        // A slot whose record was destroyed.
        void Give(value_type* slot) noexcept
        {
            ::new (static_cast<void*>(slot)) FreeSlot{free_};
            free_ = slot;
        }

        // Takes over another's blocks (their records stay where they are).
        void Adopt(Storage& other)
        {
            if (other.blocks_.empty())
                return;
            blocks_.reserve(blocks_.size() + other.blocks_.size());
            // Ours stays the last block, so that fresh slots come from it.
            blocks_.insert(blocks_.begin(), other.blocks_.begin(), other.blocks_.end());
            for (size_t i = other.used_; i < other.capacity_; ++i)
                Give(reinterpret_cast<value_type*>(other.blocks_.back() + i));
            for (value_type* slot = other.free_; slot != nullptr;) {
                value_type* next = std::launder(reinterpret_cast<FreeSlot*>(slot))->Next;
                Give(slot);
                slot = next;
            }
            other.blocks_.clear();
            other.free_ = nullptr;
            other.used_ = other.capacity_ = 0;
        }

        void Swap(Storage& other) noexcept
        {
            blocks_.swap(other.blocks_);
            std::swap(free_, other.free_);
            std::swap(used_, other.used_);
            std::swap(capacity_, other.capacity_);
        }

        // Frees every block; the records in them must have been destroyed.
        void Release() noexcept
        {
            for (Slot* block : blocks_) {
                if (!GiveRecordBlock(block))
                    ::operator delete(block, std::align_val_t(alignof(Slot)));
            }
            blocks_.clear();
            blocks_.shrink_to_fit();
            free_ = nullptr;
            used_ = capacity_ = 0;
        }

      private:
        struct FreeSlot
        {
            value_type* Next;
        };
        // Room for a record or, while it is free, a link.
        union Slot {
            alignas(value_type) std::byte Record[sizeof(value_type)];
            FreeSlot Free;
        };
        static_assert(alignof(Slot) <= RecordBlockAlignment);

        std::vector<Slot*> blocks_;
        value_type* free_ = nullptr;
        size_t used_ = 0;
        size_t capacity_ = 0;
    };

    // Room for one more element, growing by half again, so that adding one
    // at a time stays linear overall.
    template <class Vector> static void GrowFor(Vector& items)
    {
        if (items.size() == items.capacity())
            items.reserve(std::max<size_t>(16, items.size() + items.size() / 2));
    }

    // Makes room for one more record in the order: afterwards Attach cannot
    // fail.
    void ReserveForAttach()
    {
        GrowFor(runs_);
        GrowFor(lastKeys_);
        if (spare_.Keys.capacity() < MaxRun) {
            spare_.Keys.reserve(MaxRun);
            spare_.Entries.reserve(MaxRun);
        }
    }

    // Whether attaching a record of the key makes a run (at the end, or by
    // splitting a full one): only then does it need room in the list of
    // runs and the spare.
    bool TakesSpare(key_type key) const
    {
        if (runs_.empty() || key >= lastKeys_.back())
            return runs_.empty() || runs_.back().Entries.size() >= MaxRun;
        return runs_[upper_bound(key).run_].Entries.size() >= MaxRun;
    }

    // An empty run with room for MaxRun pairs, from the spare.
    Run TakeSpare()
    {
        Run run = std::move(spare_);
        spare_ = Run{};
        return run;
    }

    iterator Mutable(const_iterator at) { return {this, at.run_, at.at_}; }

    // The position that search (std::lower_bound or std::upper_bound) finds:
    // first the run by its last key, then the place within it.
    template <class Search> const_iterator Bound(key_type key, Search search) const
    {
        const auto run = static_cast<size_t>(search(lastKeys_.begin(), lastKeys_.end(), key) -
                                             lastKeys_.begin());
        if (run == runs_.size())
            return end();
        const auto& keys = runs_[run].Keys;
        return {this, run,
                static_cast<size_t>(search(keys.begin(), keys.end(), key) - keys.begin())};
    }

    // Puts a constructed record into the order after the records of its key.
    // Throws std::bad_alloc before changing anything when memory runs out.
    iterator Attach(value_type* entry)
    {
        ReserveForAttach();
        return AttachReserved(entry);
    }

    // Attach after ReserveForAttach: allocates nothing, so cannot fail.
    iterator AttachReserved(value_type* entry) noexcept
    {
        const key_type key = entry->first;
        if (runs_.empty() || key >= lastKeys_.back()) {
            // At the end: a full last run starts another rather than split,
            // so that a loader's runs are full.
            if (runs_.empty() || runs_.back().Entries.size() >= MaxRun) {
                runs_.push_back(TakeSpare());
                lastKeys_.push_back(key);
            }
            Run& run = runs_.back();
            run.Keys.push_back(key);
            run.Entries.push_back(entry);
            lastKeys_.back() = key;
            ++size_;
            return {this, runs_.size() - 1, run.Entries.size() - 1};
        }
        const iterator at = upper_bound(key); // not end(): some key is larger
        size_t runIndex = at.run_;
        size_t pos = at.at_;
        if (runs_[runIndex].Entries.size() >= MaxRun) {
            // A full run is split in two halves first.
            const size_t half = MaxRun / 2;
            Run second = TakeSpare();
            Run& first = runs_[runIndex];
            second.Keys.assign(first.Keys.begin() + half, first.Keys.end());
            second.Entries.assign(first.Entries.begin() + half, first.Entries.end());
            first.Keys.resize(half);
            first.Entries.resize(half);
            lastKeys_[runIndex] = first.Keys.back();
            const key_type secondLast = second.Keys.back();
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(runIndex) + 1,
                         std::move(second));
            lastKeys_.insert(lastKeys_.begin() + static_cast<std::ptrdiff_t>(runIndex) + 1,
                             secondLast);
            if (pos > half) {
                ++runIndex;
                pos -= half;
            }
        }
        // Every run has room for MaxRun pairs: it was made from the spare.
        Run& run = runs_[runIndex];
        run.Keys.insert(run.Keys.begin() + static_cast<std::ptrdiff_t>(pos), key);
        run.Entries.insert(run.Entries.begin() + static_cast<std::ptrdiff_t>(pos), entry);
        lastKeys_[runIndex] = run.Keys.back();
        ++size_;
        return {this, runIndex, pos};
    }

    // Merges a source whose records all go after this container's: its runs
    // move over whole, with no record looked at but by arrived. When memory
    // runs out or arrived throws, the records that arrived stay and the rest
    // go.
    template <class Arrived> void AppendRuns(KeyedRecords& source, Arrived arrived)
    {
        const size_t firstRun = runs_.size();
        const size_t runs = firstRun + source.runs_.size();
        if (runs > runs_.capacity())
            runs_.reserve(std::max(runs, runs_.capacity() + runs_.capacity() / 2));
        if (runs > lastKeys_.capacity())
            lastKeys_.reserve(std::max(runs, lastKeys_.capacity() + lastKeys_.capacity() / 2));
        storage_.Adopt(source.storage_);
        for (size_t i = 0; i < source.runs_.size(); ++i) {
            runs_.push_back(std::move(source.runs_[i]));
            lastKeys_.push_back(source.lastKeys_[i]);
        }
        const size_t before = size_;
        size_ += source.size_;
        source.runs_.clear();
        source.lastKeys_.clear();
        source.size_ = 0;
        size_t done = before;
        try {
            for (auto at = iterator(this, firstRun, 0); done < size_; ++done, ++at)
                arrived(at->second);
        } catch (...) {
            // The record that threw arrived; those after it go.
            while (size_ > done + 1)
                erase(std::prev(end()));
            throw;
        }
    }

    // Takes the record at the position out of the order (it is neither
    // destroyed nor freed); the result is the position of the next record.
    iterator Detach(const_iterator at)
    {
        Run& run = runs_[at.run_];
        run.Keys.erase(run.Keys.begin() + static_cast<std::ptrdiff_t>(at.at_));
        run.Entries.erase(run.Entries.begin() + static_cast<std::ptrdiff_t>(at.at_));
        --size_;
        if (run.Entries.empty()) {
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(at.run_));
            lastKeys_.erase(lastKeys_.begin() + static_cast<std::ptrdiff_t>(at.run_));
            return {this, at.run_, 0};
        }
        lastKeys_[at.run_] = run.Keys.back();
        if (at.at_ == run.Entries.size())
            return {this, at.run_ + 1, 0};
        return {this, at.run_, at.at_};
    }

    std::vector<Run> runs_;
    std::vector<key_type> lastKeys_; // the last key of each run
    Run spare_;                      // a run with room, for the next one made
    size_t size_ = 0;
    Storage storage_;
};

} // namespace kestrin
