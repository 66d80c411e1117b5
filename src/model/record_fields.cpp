/*
 * Builds the two lists of field names by record kind, once each, from RecordFieldRows, and checks
 * at compile time that the table's order fits the masks.
 */
#include "model/record_fields.h"

#include <array>

namespace kestrin {

namespace {

// A row's field is its place in the table, so FieldBit's index and the
// lists' order cannot drift apart.
constexpr bool RowsFollowFields()
{
    for (size_t i = 0; i < std::size(RecordFieldRows); ++i) {
        if (static_cast<size_t>(RecordFieldRows[i].Field) != i)
            return false;
        // MakeFieldBits restarts at bit 0 when the kind changes, so a kind split into two runs
        // would use the same bits twice.
        if (i > 0 && RecordFieldRows[i].Kind < RecordFieldRows[i - 1].Kind)
            return false;
    }
    return true;
}
static_assert(RowsFollowFields());

// In FieldKind order, since MakeList pairs them by index.
constexpr std::array<std::string_view, FieldKindCount> KindKeys{
    "STR_NAME_PLURAL",   "STR_FACT_PLURAL",       "STR_NOTE_PLURAL",
    "STR_SOURCE_PLURAL", "STR_ATTACHMENT_PLURAL", "STR_HOLDER_PLURAL",
};

std::array<KindFields, FieldKindCount> MakeList(FieldList list)
{
    std::array<KindFields, FieldKindCount> kinds;
    for (size_t k = 0; k < kinds.size(); ++k)
        kinds[k].Header = KindKeys[k];
    for (const RecordFieldRow& row : RecordFieldRows) {
        // Left-out rows leave no gap: the edit list for attachments holds just STR_DETAIL, which
        // is bit 0 there.
        if (list == FieldList::Search || row.Editable)
            kinds[static_cast<size_t>(row.Kind)].Fields.push_back(row.Key);
    }
    return kinds;
}

} // namespace

std::span<const KindFields> KindFieldList(FieldList list)
{
    // Static, so the returned spans stay valid.
    static const std::array<KindFields, FieldKindCount> search = MakeList(FieldList::Search);
    static const std::array<KindFields, FieldKindCount> edit = MakeList(FieldList::Edit);
    return list == FieldList::Search ? search : edit;
}

} // namespace kestrin
