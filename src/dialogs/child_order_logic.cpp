/*
 * Compares and stores a family's child links, and keeps a list of children that can be sorted and
 * moved before its order is saved. The sorts and moves rearrange Children in memory only, without
 * touching the links. Each move that takes place, and the birth sort, sets changed_. WriteOrder
 * then turns the list positions into Ordinal values, and changed_ decides whether that counts as
 * the user's edit.
 */
#include "dialogs/child_order_logic.h"

#include <algorithm>

namespace kestrin {

bool ChildLinkIsChanged(const GenChild& link, const GenChild& shown)
{
    return link.Parent1Relation.Type != shown.Parent1Relation.Type ||
           link.Parent2Relation.Type != shown.Parent2Relation.Type || link.NoteID != shown.NoteID ||
           link.SourceID != shown.SourceID || link.ID != shown.ID || link.Flags != shown.Flags ||
           link.Ordinal != shown.Ordinal;
}

void WriteChildLink(Database& db, GenChild& link, int32_t relation1, int32_t relation2,
                    RecordId noteId, RecordId sourceId)
{
    // Identity is tested by address, not by content: a copy of a stored link counts as not stored
    // and is only filled in. To change the database, the caller must pass the store's own object,
    // with its FamilyID intact, since just that family's links are searched.
    bool stored = false;
    for (const auto& [key, candidate] : db.Store().ChildLinks.Range(link.FamilyID))
        stored = stored || &candidate == &link;
    if (!stored) {
        link.Parent1Relation.Type = relation1;
        link.Parent2Relation.Type = relation2;
        link.NoteID = noteId;
        link.SourceID = sourceId;
        return;
    }
    const bool same = link.Parent1Relation.Type == relation1 &&
                      link.Parent2Relation.Type == relation2 && link.NoteID == noteId &&
                      link.SourceID == sourceId;
    // Leaving before the scope is opened keeps an unchanged link from producing an edit.
    if (same)
        return;
    EditScope scope(db);
    RecordStore& store = scope.Store();
    // The parent ids are passed back as they are; only the relation types are new.
    store.SetChildLinkParents(link, {link.Parent1Relation.ParentID, relation1},
                              {link.Parent2Relation.ParentID, relation2});
    store.SetNoteId(link, noteId);
    store.SetSourceId(link, sourceId);
}

void ChildOrder::SortByOrder()
{
    // Links numbered from 1 follow children without a link: 2, none, 1 becomes none, 1, 2.
    // changed_ stays as it was, since this only restores the saved order.
    std::stable_sort(Children.begin(), Children.end(), [](const ChildInfo& a, const ChildInfo& b) {
        return (a.Link != nullptr ? a.Link->Ordinal : 0) <
               (b.Link != nullptr ? b.Link->Ordinal : 0);
    });
}

void ChildOrder::SortByBirth()
{
    std::stable_sort(Children.begin(), Children.end(), [](const ChildInfo& a, const ChildInfo& b) {
        return a.BirthDate.GetSortValue() < b.BirthDate.GetSortValue();
    });
    // Set even when the children already stood in birth order.
    changed_ = true;
}

int ChildOrder::MoveUp(int position)
{
    if (!Valid(position) || position < 1)
        return position;
    std::swap(Children[position], Children[position - 1]);
    changed_ = true;
    return position - 1;
}

int ChildOrder::MoveDown(int position)
{
    // Valid has to come first: it rejects negative positions, which the cast to size_t would turn
    // into huge numbers.
    if (!Valid(position) || static_cast<size_t>(position) + 1 >= Children.size())
        return position;
    std::swap(Children[position], Children[position + 1]);
    changed_ = true;
    return position + 1;
}

int ChildOrder::MakeFirst(int position)
{
    if (!Valid(position) || position < 1)
        return position;
    // Rotating, unlike a swap, keeps the order of the children passed over: position 2 in A B C D
    // gives C A B D.
    std::rotate(Children.begin(), Children.begin() + position, Children.begin() + position + 1);
    changed_ = true;
    return 0;
}

int ChildOrder::MakeLast(int position)
{
    if (!Valid(position) || static_cast<size_t>(position) + 1 >= Children.size())
        return position;
    // The mirror of MakeFirst: position 1 in A B C D gives A C D B.
    std::rotate(Children.begin() + position, Children.begin() + position + 1, Children.end());
    changed_ = true;
    return static_cast<int>(Children.size()) - 1;
}

void ChildOrder::WriteOrder(Database& db) const
{
    // Renumbering alone is housekeeping: the order the user sees is the
    // order the links had.
    EditScope scope(db, changed_ ? EditScope::UserEdit : EditScope::Housekeeping);
    // Links that already have the right number are not edited. Of three children with the second
    // lacking a link, the others get 1 and 3.
    for (size_t i = 0; i < Children.size(); ++i) {
        const GenChild* link = Children[i].Link;
        if (link != nullptr && link->Ordinal != static_cast<int32_t>(i) + 1)
            scope.Edit(*link).Ordinal = static_cast<int32_t>(i) + 1;
    }
    if (changed_)
        db.SetModified(true);
}

} // namespace kestrin
