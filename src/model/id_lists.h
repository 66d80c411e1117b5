#pragma once

// A short list of record pointers for each id: the store's indexes from a
// person to the child links and families they take part in. Ids are dense in
// practice (they are handed out from 1 up), so the lists of ids up to a few
// times the number of listed ids sit in one array indexed by id; any other
// id's list goes in a hash map. A list of one pointer is kept in place, a
// longer one in an array of its own.

#include "model/large_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrin {

template <class T> class IdLists
{
  public:
    using Key = uint32_t;

    IdLists() = default;
    IdLists(const IdLists&) = delete;
    IdLists& operator=(const IdLists&) = delete;
    IdLists(IdLists&& other) noexcept { swap(other); }
    IdLists& operator=(IdLists&& other) noexcept
    {
        IdLists gone;
        gone.swap(other);
        swap(gone);
        return *this;
    }
    ~IdLists()
    {
        for (List& list : dense_)
            list.Free();
        for (auto& [key, list] : sparse_)
            list.Free();
    }

    void swap(IdLists& other) noexcept
    {
        dense_.swap(other.dense_);
        sparse_.swap(other.sparse_);
        std::swap(sparseLowest_, other.sparseLowest_);
        std::swap(keys_, other.keys_);
    }

    // The list of an id, empty when it has none.
    std::span<T* const> Find(Key key) const
    {
        if (key < dense_.size())
            return dense_[key].Items();
        if (sparse_.empty())
            return {};
        auto it = sparse_.find(key);
        return it != sparse_.end() ? it->second.Items() : std::span<T* const>{};
    }

    // Starts loading the slot of an id's list, for a caller about to add to
    // it: building an index of a large store reads slots all over memory.
    void Prefetch(Key key) const
    {
        if (key < dense_.capacity())
            __builtin_prefetch(dense_.data() + key, 1);
    }

    // Adds a pointer at a position in an id's list (at most its length).
    // Throws std::bad_alloc, changing nothing, when memory runs out.
    void Insert(Key key, size_t at, T* item) { InsertInto(ListOf(key), at, item); }
    void Append(Key key, T* item)
    {
        List& list = ListOf(key);
        InsertInto(list, list.Size, item);
    }

    // Removes the first occurrence of the pointer from an id's list.
    void Remove(Key key, const T* item)
    {
        List* list = nullptr;
        typename std::unordered_map<Key, List>::iterator sparse;
        if (key < dense_.size()) {
            list = &dense_[key];
        } else {
            sparse = sparse_.find(key);
            if (sparse == sparse_.end())
                return;
            list = &sparse->second;
        }
        if (!list->Remove(item) || list->Size != 0)
            return;
        --keys_;
        list->Free();
        if (key >= dense_.size())
            sparse_.erase(sparse);
    }

    // How many ids have a list.
    size_t size() const { return keys_; }

    // Room for the lists of ids up to count without growing the array.
    void Reserve(size_t count) { dense_.reserve(std::max(dense_.size(), count + 1)); }

    // The same ids with the same lists, however they are kept.
    friend bool operator==(const IdLists& a, const IdLists& b)
    {
        if (a.keys_ != b.keys_)
            return false;
        bool same = true;
        a.ForEach([&](Key key, std::span<T* const> list) {
            const std::span<T* const> other = b.Find(key);
            same = same && std::equal(list.begin(), list.end(), other.begin(), other.end());
        });
        return same;
    }

    // Calls visit(key, list) for every id with a list.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (size_t key = 0; key < dense_.size(); ++key) {
            if (dense_[key].Size != 0)
                visit(static_cast<Key>(key), dense_[key].Items());
        }
        for (const auto& [key, list] : sparse_) {
            if (list.Size != 0) // one whose first insertion ran out of memory
                visit(key, list.Items());
        }
    }

  private:
    // One pointer in place, or an array of Capacity pointers.
    struct List
    {
        union {
            T* One;
            T** Many;
        };
        uint32_t Size = 0;
        uint32_t Capacity = 0; // 0 while the pointers are in place

        List() : One(nullptr) {}
        List(List&& other) noexcept : One(other.One), Size(other.Size), Capacity(other.Capacity)
        {
            other.Size = other.Capacity = 0;
            other.One = nullptr;
        }
        List& operator=(List&& other) noexcept
        {
            std::swap(One, other.One);
            std::swap(Size, other.Size);
            std::swap(Capacity, other.Capacity);
            return *this;
        }
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        ~List() = default; // the owner frees: lists move inside the array

        T** Data() { return Capacity == 0 ? &One : Many; }
        std::span<T* const> Items() const { return {Capacity == 0 ? &One : Many, Size}; }

        void Insert(size_t at, T* item)
        {
            const uint32_t room = Capacity == 0 ? 1 : Capacity;
            if (Size == room) {
                const uint32_t grown = std::max<uint32_t>(2, room * 2);
                T** bigger = new T*[grown];
                std::copy(Data(), Data() + Size, bigger);
                if (Capacity != 0)
                    delete[] Many;
                Many = bigger;
                Capacity = grown;
            }
            T** items = Data();
            std::copy_backward(items + at, items + Size, items + Size + 1);
            items[at] = item;
            ++Size;
        }

        bool Remove(const T* item)
        {
            T** items = Data();
            T** found = std::find(items, items + Size, item);
            if (found == items + Size)
                return false;
            std::copy(found + 1, items + Size, found);
            --Size;
            return true;
        }

        void Free()
        {
            if (Capacity != 0)
                delete[] Many;
            One = nullptr;
            Size = Capacity = 0;
        }
    };

    void InsertInto(List& list, size_t at, T* item)
    {
        const bool fresh = list.Size == 0;
        list.Insert(at, item);
        if (fresh)
            ++keys_;
    }

    // The list of an id, made empty when it has none.
    List& ListOf(Key key)
    {
        if (key < dense_.size())
            return dense_[key];
        // The array pays while it holds more than a quarter as many lists
        // as slots: a list in the hash map costs about four slots. Room
        // reserved for it was judged so by the caller.
        if (key < dense_.capacity() || key <= 4 * (keys_ + 1) + 1024) {
            Grow(size_t{key} + 1);
            return dense_[key];
        }
        List& list = sparse_[key];
        sparseLowest_ = std::min(sparseLowest_, key);
        return list;
    }

    // The array reaches size slots; lists of the hash map that now fall
    // within it move in. Its room grows by half again, but slots are made
    // only up to the id: room not yet used is never touched, so it costs no
    // memory.
    void Grow(size_t size)
    {
        if (size > dense_.capacity())
            dense_.reserve(std::max(size, dense_.capacity() + dense_.capacity() / 2));
        dense_.resize(size);
        if (size <= sparseLowest_)
            return;
        sparseLowest_ = NoKey;
        for (auto it = sparse_.begin(); it != sparse_.end();) {
            if (it->first < size) {
                dense_[it->first] = std::move(it->second);
                it = sparse_.erase(it);
            } else {
                sparseLowest_ = std::min(sparseLowest_, it->first);
                ++it;
            }
        }
    }

    static constexpr Key NoKey = ~Key{0};

    std::vector<List, RecordBlockAllocator<List>> dense_;
    std::unordered_map<Key, List> sparse_;
    Key sparseLowest_ = NoKey; // no id below it is in the hash map
    size_t keys_ = 0;
};

} // namespace kestrin
