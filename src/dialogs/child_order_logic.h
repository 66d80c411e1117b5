#pragma once

// What the child link and child order dialogs decide without a screen:
// when a link counts as changed, how an edited link is written, and the
// order of a family's children with the moves and the birth sort.

#include "model/database.h"
#include "model/family_lists.h"

namespace kestrin {

// Either relation, the note or source id, the own id, the flag word or the
// order number differ.
bool ChildLinkIsChanged(const GenChild& link, const GenChild& shown);

// Gives the link the relations and evidence. A link of the store changes
// through the store (its parents and evidence are indexed) in one edit
// scope, and only when something differs; a link not stored yet is
// written as a value.
void WriteChildLink(Database& db, GenChild& link, int32_t relation1, int32_t relation2,
                    RecordId noteId, RecordId sourceId);

// A family's children in the order the order dialog shows them.
class ChildOrder
{
  public:
    ChildInfoList Children;

    // By the links' order numbers (a missing link counts 0); equal numbers
    // keep their places.
    void SortByOrder();
    // By birth date, undated children first; counts as a change.
    void SortByBirth();

    // Each move returns the child's new position; a move that cannot be
    // made (the first child up, the last down) changes nothing and does not
    // count.
    int MoveUp(int position);
    int MoveDown(int position);
    int MakeFirst(int position);
    int MakeLast(int position);

    bool Changed() const { return changed_; }
    void ResetChanged() { changed_ = false; }

    // Writes the order numbers 1 to n into the links there are (a child
    // without a link keeps its place in the count). The database is marked
    // modified only after a move or a sort.
    void WriteOrder(Database& db) const;

  private:
    bool Valid(int position) const
    {
        return position >= 0 && static_cast<size_t>(position) < Children.size();
    }
    bool changed_ = false;
};

} // namespace kestrin
