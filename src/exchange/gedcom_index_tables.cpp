/*
 * Maps record labels and 64-bit pair keys to 32-bit numbers through open-addressed hash tables,
 * with a shortcut for labels that carry a small number. A label goes first to the entry of a
 * directly indexed table that its digits pick; when it yields no such number, or another label
 * holds that entry, it goes to the hash slots. Insertion and lookup must take the same path, so
 * the size of the numbered table is fixed before the first hashed label. Both hash tables share
 * one rehash and stay at most half full, which is what ends their probe loops.
 */
#include "exchange/gedcom_index_tables.h"

#include <bit>
#include <cstring>

namespace kestrin {

namespace {

// Spreads every bit of x over the low bits, which are the ones a table's mask keeps. Zero stays
// zero.
uint64_t Mix(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

uint64_t HashLabel(std::string_view label)
{
    // The length is part of the seed because the tail is padded with zero bytes: without it, a
    // label and the same label followed by a zero byte could hash alike.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ label.size();
    size_t i = 0;
    for (; i + 8 <= label.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, label.data() + i, 8);
        h = Mix(h ^ word);
    }
    if (i < label.size()) {
        uint64_t word = 0;
        std::memcpy(&word, label.data() + i, label.size() - i);
        h = Mix(h ^ word);
    }
    return h;
}

// Moves the used slots of a table into slotCount new ones (a power of two)
// by linear probing from each slot's hash.
template <class Slot, class IsFree, class HashOf>
void RehashSlots(LargeArray<Slot>& slots, size_t& mask, size_t used, size_t slotCount,
                 IsFree isFree, HashOf hashOf)
{
    LargeArray<Slot> old;
    old.Swap(slots);
    // An unallocated table has mask 0, so mask + 1 would claim one slot that does not exist; a
    // used count of 0 skips the copying.
    const size_t oldCount = used == 0 ? 0 : mask + 1;
    slots.Allocate(slotCount);
    mask = slotCount - 1;
    for (size_t k = 0; k < oldCount; ++k) {
        const Slot& slot = old[k];
        if (isFree(slot))
            continue;
        // Hashes are masked anew because the slot depends on the table's size. The probe needs
        // slotCount to be above the number of used slots, or it would not end.
        size_t i = hashOf(slot) & mask;
        while (!isFree(slots[i]))
            i = (i + 1) & mask;
        slots[i] = slot;
    }
}

// A power of two at least twice count, so that the table is at most half
// full and probe runs stay short.
size_t SlotCountFor(size_t count)
{
    // For example, 5 entries get 16 slots, and 20 get 64 (40 rounded up).
    return std::bit_ceil(std::max<size_t>(16, count * 2));
}

} // namespace

// LabelIndex

size_t LabelIndex::DirectNumber(std::string_view label) const
{
    if (label.size() > DirectBytes || directCount_ == 0)
        return NoNumber;
    size_t n = 0;
    bool digits = false;
    for (const char c : label) {
        // Other characters are skipped, so "I12", "F12" and "I012" all give 12; callers must still
        // compare the whole label.
        if (c < '0' || c > '9')
            continue;
        digits = true;
        n = n * 10 + size_t(c - '0');
        // Leaving at the first value out of range also keeps n from overflowing on a long row of
        // digits.
        if (n >= directCount_)
            return NoNumber;
    }
    return digits ? n : NoNumber;
}

void LabelIndex::Reserve(size_t count)
{
    // Only before the first label: one stored in the hash slots while the
    // numbered table did not exist would be looked for in the wrong place.
    if (directCount_ == 0 && size_ == 0 && count > 0) {
        // The spare room takes numbers somewhat above the count: 1000 labels give 1314 entries,
        // for the numbers 0 to 1313.
        direct_.Allocate(count + count / 4 + 64);
        directCount_ = count + count / 4 + 64;
    }
    if (SlotCountFor(count) > mask_ + 1)
        Rehash(SlotCountFor(count));
}

// Answers the label's slot or the free one where it would go. The table must be allocated and have
// a free slot.
size_t LabelIndex::SlotOf(uint64_t hash, std::string_view label) const
{
    const size_t mask = mask_;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.Length == 0 || (slot.Hash == hash && slot.Label() == label))
            return i;
    }
}

uint32_t LabelIndex::Find(std::string_view label) const
{
    if (label.empty())
        return emptyLabel_;
    if (const size_t n = DirectNumber(label); n != NoNumber) {
        const Direct& d = direct_[n];
        // A free entry: no label with this number was ever stored, for the
        // first one would have taken it.
        if (d.Value == 0)
            return None;
        if (std::string_view(d.Text, d.Length) == label)
            return d.Value - 1;
    }
    if (size_ == 0)
        return None;
    // Reached also when another label holds the numbered entry, since Insert then put this one in
    // the hash slots.
    const Slot& slot = slots_[SlotOf(HashLabel(label), label)];
    return slot.Length == 0 ? None : slot.Value;
}

void LabelIndex::Prefetch(std::string_view label) const
{
    if (const size_t n = DirectNumber(label); n != NoNumber) {
        __builtin_prefetch(&direct_[n]);
        return;
    }
    if (size_ != 0 && !label.empty())
        __builtin_prefetch(&slots_[HashLabel(label) & (mask_)]);
}

bool LabelIndex::Insert(std::string_view label, uint32_t index)
{
    // None is Find's answer for a missing label, so it cannot be stored as an index.
    if (index == None)
        return false;
    if (label.empty()) {
        if (emptyLabel_ != None)
            return false;
        emptyLabel_ = index;
        return true;
    }
    if (const size_t n = DirectNumber(label); n != NoNumber) {
        Direct& d = direct_[n];
        if (d.Value == 0) {
            // Stored one higher, so that index 0 differs from a free entry, whose Value is 0.
            d.Value = index + 1;
            d.Length = static_cast<uint8_t>(label.size());
            std::memcpy(d.Text, label.data(), label.size());
            return true;
        }
        if (std::string_view(d.Text, d.Length) == label)
            return false;
    }
    // Grown before the slot is sought, as a rehash would move it. With 16 slots, the ninth label
    // makes the table grow to 32.
    if ((size_ + 1) * 2 > mask_ + 1)
        Rehash(SlotCountFor(size_ + 1));
    const uint64_t hash = HashLabel(label);
    Slot& slot = slots_[SlotOf(hash, label)];
    if (slot.Length != 0)
        return false;
    slot.Hash = hash;
    slot.Value = index;
    slot.Length = static_cast<uint32_t>(label.size());
    // Slots hold their own copy of the text. A deque does not move its strings when it grows at
    // the end, so the pointers to long labels stay good, through a rehash too.
    if (label.size() <= InlineBytes)
        std::memcpy(slot.Inline, label.data(), label.size());
    else
        slot.Text = longLabels_.emplace_back(label).data();
    ++size_;
    return true;
}

void LabelIndex::Rehash(size_t slotCount)
{
    RehashSlots(
        slots_, mask_, size_, slotCount, [](const Slot& slot) { return slot.Length == 0; },
        [](const Slot& slot) { return slot.Hash; });
}

// Resets the counts along with the memory, so a later Reserve can make a numbered table again.
void LabelIndex::Clear()
{
    LargeArray<Slot>().Swap(slots_);
    mask_ = 0;
    size_ = 0;
    emptyLabel_ = None;
    LargeArray<Direct>().Swap(direct_);
    directCount_ = 0;
    std::deque<std::string>().swap(longLabels_);
}

// PairIndex

void PairIndex::Reserve(size_t count)
{
    if (SlotCountFor(count) > mask_ + 1)
        Rehash(SlotCountFor(count));
}

uint32_t PairIndex::Find(uint64_t key) const
{
    // Key 0 marks a free slot and so is never found; the size check keeps an unallocated table
    // from being read.
    if (size_ == 0 || key == 0)
        return None;
    const size_t mask = mask_;
    for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i].Key == key)
            return slots_[i].Value;
        if (slots_[i].Key == 0)
            return None;
    }
}

void PairIndex::Prefetch(uint64_t key) const
{
    if (mask_ != 0)
        __builtin_prefetch(&slots_[Mix(key) & mask_]);
}

// The first value stored for a key stays: with 5 stored, a call with 9 answers 5 and changes
// nothing. A new key answers the value passed in.
uint32_t PairIndex::FindOrInsert(uint64_t key, uint32_t value)
{
    if (key == 0)
        return None;
    if ((size_ + 1) * 2 > mask_ + 1)
        Rehash(SlotCountFor(size_ + 1));
    const size_t mask = mask_;
    for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.Key == key)
            return slot.Value;
        if (slot.Key == 0) {
            slot = {key, value};
            ++size_;
            return value;
        }
    }
}

void PairIndex::Rehash(size_t slotCount)
{
    RehashSlots(
        slots_, mask_, size_, slotCount, [](const Slot& slot) { return slot.Key == 0; },
        [](const Slot& slot) { return Mix(slot.Key); });
}

} // namespace kestrin
