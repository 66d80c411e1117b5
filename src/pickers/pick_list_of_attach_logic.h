#pragma once

// The list of every attachment of the database without a screen: its rows
// (personal attachments first, then family ones), their sort keys and
// order, the texts and colours of their cells, the details of the selected
// attachment and the count label.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "pickers/attach_locate_logic.h"
#include "pickers/pick_list_of_people_logic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

// Added to a family's id in the owner column so that family attachments
// follow personal ones when ascending.
inline constexpr int64_t FamilyOwnerOffset = 1073741823;

// The sort state of a list: kept for the program's run, never saved.
struct ListSortClicks
{
    int SortColumnIndex = 0;
    bool SortAscending = true;
    int LastClickedColumn = -1;
    // A click on a column header: a new column sorts ascending, the same
    // column again flips the direction.
    void Click(int column);
};

// The text key compare of the lists: a-z folded to A-Z, byte by byte; empty
// keys last in both directions. Negative when a goes first.
int CompareTextKeys(std::string_view a, std::string_view b, bool ascending);
// The owner key: the owner id, plus FamilyOwnerOffset for a family.
int64_t OwnerSortKey(const AttachmentRef& row);
// The name key: the person's name, or the couple's names joined by " & "
// with "Undefined" for each empty part; the ids as the display settings show
// them.
std::string OwnerNameKey(const RecordStore& store, const DisplaySettings& display, RecordId ownerId,
                         bool family);

enum AttachListColumn {
    AttachOwnerIdColumn,
    AttachOwnerColumn,
    AttachFileColumn,
    AttachTypeColumn,
    AttachDetailColumn,
    AttachColumnCount
};

// The text key of a column (columns 1 to 4).
std::string AttachmentTextKey(const RecordStore& store, const DisplaySettings& display,
                              const AttachmentRef& row, int column);
// Compares two rows by the column's key: negative when a goes first.
int CompareAttachments(const RecordStore& store, const DisplaySettings& display,
                       const AttachmentRef& a, const AttachmentRef& b, int column, bool ascending);

// The locator's missing list: column 0 the file name part, 1 the folder
// part, 2 the owner key, 3 the owner's name.
int CompareMissing(const RecordStore& store, const DisplaySettings& display, const AttachmentRef& a,
                   const AttachmentRef& b, int column, bool ascending);

class AttachmentListRows
{
  public:
    // Every personal attachment, then every family attachment, each in
    // container order.
    void Collect(const RecordStore& store);
    void Clear() { rows_.clear(); }
    // Sorts by the column (the keys are made once per row, not per
    // comparison); rows with equal keys keep their order.
    void Sort(const RecordStore& store, const DisplaySettings& display, int column, bool ascending);

    size_t Count() const { return rows_.size(); }
    const AttachmentRef& Row(size_t index) const { return rows_[index]; }
    // The row of the attachment, or -1.
    long RowOf(const GenAttach* attachment) const;

    std::string CellText(const RecordStore& store, size_t index, int column) const;
    // Black, except the owner cell of a person who exists: the sex colour.
    RgbColour CellColour(const RecordStore& store, size_t index, int column) const;
    bool Tagged(size_t index) const;

  private:
    std::vector<AttachmentRef> rows_;
};

// "[ID 12] Title" of the attachment's source, line breaks as CR LF; "" when
// it names no source of the store.
std::string AttachmentSourceLine(const RecordStore& store, const GenAttach& attachment);
// "1 attachment", "0 attachments".
std::string AttachmentCountText(size_t count);
// The row's owner name: the person's styled name or the family's name,
// "Undefined" when there is none.
std::string AttachmentOwnerText(const RecordStore& store, RecordId ownerId, bool family);

} // namespace kestrin
