#pragma once

// Open-addressing tables for the look-ups an import makes millions of times:
// record labels (@I12@) to staging indexes, and (person, family) pairs to
// child links. A large file's pointers name records all over the file, so
// every look-up lands somewhere new in memory; these tables keep a key and
// its value in one slot, where a node-based map takes three or four cache
// misses to get there.

#include "model/large_memory.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kestrin {

// Labels to indexes. The table keeps its own copy of every label.
class LabelIndex
{
  public:
    static constexpr uint32_t None = UINT32_MAX;

    // Room for count labels without growing; called before the first label,
    // it also sets up the table of numbered labels.
    void Reserve(size_t count);
    // The index stored for label, or None.
    uint32_t Find(std::string_view label) const;
    // Starts loading the memory that Find(label) will read, so that a look-up
    // made a little later finds it in the cache.
    void Prefetch(std::string_view label) const;
    // Stores index under label; false (and nothing stored) when the label is
    // already there. The empty label is a label like any other.
    bool Insert(std::string_view label, uint32_t index);
    void Clear();

  private:
    // Files mostly number their records (@I1@, @I2@ ...): a label of up to
    // eleven bytes whose digits read as a number below the reserved count is
    // kept by that number, in entries half the size of the hash slots and
    // with no probing. The hash slots take the rest: other labels, and a
    // label whose number another label took first.
    static constexpr size_t DirectBytes = 11;
    static constexpr size_t NoNumber = SIZE_MAX;
    struct Direct
    {
        uint32_t Value = 0; // index + 1; 0 marks a free entry
        uint8_t Length = 0;
        char Text[DirectBytes] = {};
    };
    static_assert(sizeof(Direct) == 16);
    size_t DirectNumber(std::string_view label) const;

    static constexpr size_t InlineBytes = 16;
    struct Slot
    {
        uint64_t Hash = 0;
        uint32_t Value = 0;
        uint32_t Length = 0; // 0 marks a free slot
        union {
            char Inline[InlineBytes];
            const char* Text;
        };
        Slot() : Inline{} {}
        std::string_view Label() const
        {
            return Length <= InlineBytes ? std::string_view(Inline, Length)
                                         : std::string_view(Text, Length);
        }
    };
    static_assert(sizeof(Slot) == 32);

    void Rehash(size_t slotCount);
    size_t SlotOf(uint64_t hash, std::string_view label) const;

    // Zeroed memory is a table of free slots: a fresh mapping is one.
    LargeArray<Slot> slots_;
    size_t mask_ = 0;            // slot count - 1; the count is a power of two
    size_t size_ = 0;            // labels in the hash slots
    uint32_t emptyLabel_ = None; // slots cannot hold it: length 0 marks a free one
    LargeArray<Direct> direct_;
    size_t directCount_ = 0;
    // The labels too long for a slot, copied: the index outlives the parts
    // of the file text that the reader gives back as it goes.
    std::deque<std::string> longLabels_;
};

// Non-zero 64-bit keys to 32-bit values.
class PairIndex
{
  public:
    static constexpr uint32_t None = UINT32_MAX;

    void Reserve(size_t count);
    uint32_t Find(uint64_t key) const;
    // Starts loading the slot where a look-up of key begins.
    void Prefetch(uint64_t key) const;
    // Stores value under key unless the key is there already; returns the
    // value the key has afterwards. Key 0 is never stored (None comes back).
    uint32_t FindOrInsert(uint64_t key, uint32_t value);
    size_t Size() const { return size_; }

  private:
    struct Slot
    {
        uint64_t Key = 0; // 0 marks a free slot
        uint32_t Value = 0;
    };

    void Rehash(size_t slotCount);

    LargeArray<Slot> slots_;
    size_t mask_ = 0; // slot count - 1; the count is a power of two
    size_t size_ = 0;
};

} // namespace kestrin
