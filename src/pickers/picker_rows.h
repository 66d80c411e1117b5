#pragma once

// The rows of one show of a name pick list, shared by the people, family and
// name pickers: every candidate row in building order, the sorted order, the
// rows the filter lets through in that order, the distinct names the filter
// tests (indexed at the first filter) and the text ranks of the columns
// sorted so far.
//
// The ranks are the costly part of a sort (a million names made and
// compared): when the rows are every record of the kind, in the store's
// order, and the builder names the store's revision, they are kept from one
// show to the next until the store changes.
//
// Derived supplies Passes(entry), SortKey(entry, column, ascending),
// IndexNames(entry) and the SortText(entry, column) of its text
// columns.

#include "pickers/name_filter.h"
#include "pickers/picker_sort.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {

class RecordStore;

template <class Derived, class Entry, int Columns> class PickerRowTable
{
  public:
    static constexpr int ColumnCount = Columns;

    size_t Count() const { return shown.size(); }
    const Entry& Row(size_t row) const { return entries[shown[row]]; }
    // The records of the store the rows come from: the indicator's total.
    size_t Total() const { return total; }

    // Shows the rows that pass; the verdicts are worked out once per
    // distinct surname and given name. False when the matcher broke its limits.
    bool Filter(const PickListNameFilter& filter, int kind)
    {
        if (!namesIndexed) {
            for (Entry& entry : entries)
                Self().IndexNames(entry);
            namesIndexed = true;
        }
        const bool evaluated = filter.Evaluate(names, kind, verdicts);
        if (!evaluated)
            verdicts = NameFilterVerdicts{};
        ShowPassing();
        return evaluated;
    }

    // Sorts every row (shown or not) and shows the passing ones in that order.
    void Sort(int column, bool ascending)
    {
        order.Sort(entries.size(), column, ascending,
                   [this](size_t i, int c, bool a) { return Self().SortKey(entries[i], c, a); });
        ShowPassing();
    }

    // Drops the rows of the show; ranks kept for the store stay.
    void Clear()
    {
        entries.clear();
        entries.shrink_to_fit();
        order.Clear();
        shown.clear();
        shown.shrink_to_fit();
        names.Clear();
        namesIndexed = false;
        verdicts = NameFilterVerdicts{};
        total = 0;
    }

    // Drops the kept ranks too.
    void Forget()
    {
        Clear();
        DropRanks();
    }

  protected:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    // After the entries are made: building order, everything shown that
    // passes. The store and its revision (0 when unknown), and the
    // translated texts the sort texts use, say whether the ranks of an
    // earlier show still hold.
    void FinishBuild(const RecordStore* store = nullptr, uint64_t revision = 0,
                     std::string translations = {})
    {
        RankStamp now{store, revision, entries.size(), std::move(translations)};
        const bool keepable = revision != 0 && entries.size() == total;
        if (!keepable || !(now == rankStamp))
            DropRanks();
        rankStamp = keepable ? std::move(now) : RankStamp{};
        order.Reset(entries.size());
        ShowPassing();
    }

    void DropRanks()
    {
        for (auto& r : ranks) {
            r.clear();
            r.shrink_to_fit();
        }
        rankStamp = RankStamp{};
    }

    void ShowPassing()
    {
        shown.clear();
        shown.reserve(entries.size());
        for (uint32_t i : order.Positions()) {
            if (Self().Passes(entries[i]))
                shown.push_back(i);
        }
    }

    // The ranks of a text column by building position, worked out on its
    // first sort in a show and never inside a comparison.
    const std::vector<uint32_t>& Ranks(int column)
    {
        std::vector<uint32_t>& columnRanks = ranks[static_cast<size_t>(column)];
        if (columnRanks.size() != entries.size()) {
            std::vector<std::string> texts(entries.size());
            for (size_t i = 0; i < entries.size(); ++i)
                texts[i] = Self().SortText(entries[i], column);
            columnRanks = RankTexts(texts);
        }
        return columnRanks;
    }
    uint32_t RankAt(const Entry& entry, int column) { return Ranks(column)[Position(entry)]; }
    size_t Position(const Entry& entry) const
    {
        return static_cast<size_t>(&entry - entries.data());
    }

    std::vector<Entry> entries; // in building order
    KeyedOrder order;
    std::vector<uint32_t> shown;
    NameTextIndex names;
    NameFilterVerdicts verdicts;
    bool namesIndexed = false;
    std::array<std::vector<uint32_t>, Columns> ranks;
    size_t total = 0;

  private:
    // What the ranks were made for.
    struct RankStamp
    {
        const RecordStore* Store = nullptr;
        uint64_t Revision = 0;
        size_t Rows = 0;
        std::string Translations;
        bool operator==(const RankStamp&) const = default;
    };
    RankStamp rankStamp;
};

} // namespace kestrin
