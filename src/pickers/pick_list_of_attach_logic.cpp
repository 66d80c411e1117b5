/*
 * Turns the stored attachments into sortable rows and supplies the text and colour of each cell.
 * Collect gathers rows that point into the RecordStore, Sort reorders them by one column, and the
 * cell functions read the row at an index, so the store must stay in place while the rows are
 * used. The owner id column is compared as a number; the other columns use the text made by
 * AttachmentTextKey. CompareAttachments builds such keys for a single pair and Sort once per row,
 * and the two must agree on the order. ListSortClicks works out the column and direction from
 * header clicks.
 */
#include "pickers/pick_list_of_attach_logic.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/file_utils.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <numeric>

namespace kestrin {

namespace {

// The name options of the list's owner column: the plain name in the
// order the user chose.
constexpr uint16_t OwnerNameOptions = 6;

std::string Undefined()
{
    return GetGeneralStr("STR_UNDEFINED");
}

// A CR LF pair already there is left alone: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it
// is.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

void ListSortClicks::Click(int column)
{
    // Must run before LastClickedColumn is overwritten. Clicks on columns 2, 2, 3 give ascending,
    // descending, ascending; the starting value -1 is no real column, so the first click sorts
    // ascending.
    SortAscending = column != LastClickedColumn ? true : !SortAscending;
    LastClickedColumn = column;
    SortColumnIndex = column;
}

int CompareTextKeys(std::string_view a, std::string_view b, bool ascending)
{
    static constexpr std::string_view last = "\xFF\xFF\xFF";
    std::string_view first = a, second = b;
    // Ascending replaces an empty key with three 0xFF bytes, which never occur in UTF-8 text and
    // so come last. Descending swaps the operands and needs no replacement: an empty a becomes the
    // second, shorter text, the result is 1, and it is last again.
    if (ascending) {
        if (first.empty())
            first = last;
        if (second.empty())
            second = last;
    } else {
        std::swap(first, second);
    }
    const size_t shorter = std::min(first.size(), second.size());
    for (size_t i = 0; i < shorter; ++i) {
        // Compared as unsigned, because where char is signed the bytes from 0x80 up would be
        // negative and come before the ASCII letters.
        const auto x = static_cast<unsigned char>(AsciiUpper(first[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(second[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return first.size() == second.size() ? 0 : (first.size() < second.size() ? -1 : 1);
}

// Family 5 gets 5 + 1073741823 = 1073741828. The id is widened to 64 bits before the sum so that a
// large 32-bit id cannot overflow it.
int64_t OwnerSortKey(const AttachmentRef& row)
{
    return static_cast<int64_t>(row.Attachment->ReferenceID) +
           (row.IsFamily ? FamilyOwnerOffset : 0);
}

std::string OwnerNameKey(const RecordStore& store, const DisplaySettings& display, RecordId ownerId,
                         bool family)
{
    if (!family)
        return GetPersonName(&store.Names, ownerId, display);
    // A family that is not found leaves both parts empty and yields the undefined text twice. A
    // family's key is therefore never empty; only a person's can be, and such a row sorts last.
    const GenFamily* found = FindFamilyById(store.Families, ownerId);
    std::string prime =
        found ? GetPersonName(&store.Names, found->PrimeID, display) : std::string();
    std::string partner =
        found ? GetPersonName(&store.Names, found->PartnerID, display) : std::string();
    return (prime.empty() ? Undefined() : prime) + " & " +
           (partner.empty() ? Undefined() : partner);
}

// AttachOwnerIdColumn has no text key and falls to the empty default, so callers must deal with
// that column first, as CompareAttachments and Sort do.
std::string AttachmentTextKey(const RecordStore& store, const DisplaySettings& display,
                              const AttachmentRef& row, int column)
{
    const GenAttach& attachment = *row.Attachment;
    switch (column) {
    case AttachOwnerColumn:
        return OwnerNameKey(store, display, attachment.ReferenceID, row.IsFamily);
    case AttachFileColumn:
        return FileNamePart(attachment.Filename);
    case AttachTypeColumn:
        return attachment.GetFileType();
    case AttachDetailColumn:
        return attachment.Detail;
    default:
        return {};
    }
}

int CompareAttachments(const RecordStore& store, const DisplaySettings& display,
                       const AttachmentRef& a, const AttachmentRef& b, int column, bool ascending)
{
    if (column == AttachOwnerIdColumn) {
        const int64_t difference = OwnerSortKey(a) - OwnerSortKey(b);
        const int64_t signedDifference = ascending ? difference : -difference;
        // Reduced to -1, 0 or 1 because a 64-bit difference need not fit the int result.
        return signedDifference < 0 ? -1 : (signedDifference > 0 ? 1 : 0);
    }
    return CompareTextKeys(AttachmentTextKey(store, display, a, column),
                           AttachmentTextKey(store, display, b, column), ascending);
}

int CompareMissing(const RecordStore& store, const DisplaySettings& display, const AttachmentRef& a,
                   const AttachmentRef& b, int column, bool ascending)
{
    // These column numbers are the locator's own, not AttachListColumn values, so 2 and 3 are
    // mapped to the owner columns here.
    switch (column) {
    case 0:
        return CompareTextKeys(FileNamePart(a.Attachment->Filename),
                               FileNamePart(b.Attachment->Filename), ascending);
    case 1:
        return CompareTextKeys(FolderPart(a.Attachment->Filename),
                               FolderPart(b.Attachment->Filename), ascending);
    case 2:
        return CompareAttachments(store, display, a, b, AttachOwnerIdColumn, ascending);
    default:
        return CompareAttachments(store, display, a, b, AttachOwnerColumn, ascending);
    }
}

// The rows keep pointers to the elements of the store's containers, not copies. After attachments
// are removed or moved there, the rows must be collected again.
void AttachmentListRows::Collect(const RecordStore& store)
{
    rows_.clear();
    rows_.reserve(store.PersonalAttachments.size() + store.FamilyAttachments.size());
    for (const auto& [owner, attachment] : store.PersonalAttachments)
        rows_.push_back({&attachment, false});
    for (const auto& [owner, attachment] : store.FamilyAttachments)
        rows_.push_back({&attachment, true});
}

void AttachmentListRows::Sort(const RecordStore& store, const DisplaySettings& display, int column,
                              bool ascending)
{
    if (column == AttachOwnerIdColumn) {
        // Descending swaps the operands instead of negating the result: equal rows must yield
        // false both ways, or the ordering would not be strict.
        std::stable_sort(rows_.begin(), rows_.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? OwnerSortKey(a) < OwnerSortKey(b)
                             : OwnerSortKey(b) < OwnerSortKey(a);
        });
        return;
    }
    // One key per row, folded once: a comparison must not look names up or
    // fold letters again. Comparing folded keys byte by byte is what
    // CompareTextKeys does.
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The owners' names are looked up in owner order: neighbouring look-ups
    // then walk the same parts of the store's trees (bench/attachments_bench:
    // 365 ms of CPU for 200,000 rows against 460-620 ms in row order).
    if (column == AttachOwnerColumn) {
        // This sets only the order of the look-ups, so ties may fall either way; each key is
        // stored under its row's index.
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return OwnerSortKey(rows_[a]) < OwnerSortKey(rows_[b]);
        });
    }
    std::vector<std::string> keys(rows_.size());
    for (const size_t index : order) {
        std::string key = AttachmentTextKey(store, display, rows_[index], column);
        for (char& c : key)
            c = AsciiUpper(c);
        keys[index] = std::move(key);
    }
    // Back to row order before the real sort: stable_sort keeps ties in the order it starts from,
    // and rows with the same name would otherwise end up in owner order.
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::string& first = keys[ascending ? a : b];
        const std::string& second = keys[ascending ? b : a];
        // An empty key goes last when ascending, and two empty keys yield false as equals.
        // Descending needs no such case, since with swapped operands the empty key already falls
        // behind.
        if (ascending && (first.empty() || second.empty()))
            return !first.empty() && second.empty();
        // std::string compares as unsigned bytes.
        return first < second;
    });
    // A second vector is needed because order refers to positions in the old rows_.
    std::vector<AttachmentRef> sorted;
    sorted.reserve(rows_.size());
    for (const size_t index : order)
        sorted.push_back(rows_[index]);
    rows_ = std::move(sorted);
}

// Matches by address, so a copy of an attachment with the same contents is not found.
long AttachmentListRows::RowOf(const GenAttach* attachment) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [attachment](const auto& row) {
        return row.Attachment == attachment;
    });
    return found == rows_.end() ? -1 : static_cast<long>(found - rows_.begin());
}

std::string AttachmentOwnerText(const RecordStore& store, RecordId ownerId, bool family)
{
    if (family) {
        // Tested first, so that FormatFamilyName is called only for a family that exists.
        if (FindFamilyById(store.Families, ownerId) == nullptr)
            return Undefined();
        return FormatFamilyName(store, ownerId, MarkupPlain, OwnerNameOptions);
    }
    std::string name = GetPersonNameStyled(&store.Names, ownerId, OwnerNameOptions);
    return name.empty() ? Undefined() : name;
}

std::string AttachmentListRows::CellText(const RecordStore& store, size_t index, int column) const
{
    const AttachmentRef& row = rows_[index];
    const GenAttach& attachment = *row.Attachment;
    switch (column) {
    case AttachOwnerIdColumn:
        // Shown without FamilyOwnerOffset: person 5 and family 5 both read "5", although they sort
        // far apart.
        return std::to_string(attachment.ReferenceID);
    case AttachOwnerColumn:
        return AttachmentOwnerText(store, attachment.ReferenceID, row.IsFamily);
    case AttachFileColumn:
        return FileNamePart(attachment.Filename);
    case AttachTypeColumn:
        return attachment.GetFileType();
    case AttachDetailColumn:
        // Only the display is shortened; AttachmentTextKey sorts by the whole detail text.
        return MakeTextPreview(attachment.Detail, 150);
    default:
        return {};
    }
}

RgbColour AttachmentListRows::CellColour(const RecordStore& store, size_t index, int column) const
{
    const AttachmentRef& row = rows_[index];
    // Family rows must leave before the look-up below: their ReferenceID is a family's id, and a
    // person with the same number would lend the cell a wrong colour.
    if (column != AttachOwnerColumn || row.IsFamily)
        return {};
    const GenPerson* owner = FindPersonById(store.People, row.Attachment->ReferenceID);
    return owner == nullptr ? RgbColour{} : SexColour(owner->BirthSex);
}

bool AttachmentListRows::Tagged(size_t index) const
{
    // The tag counts wherever it stands in Fileinfo, whatever other text surrounds it.
    return rows_[index].Attachment->Fileinfo.find(ReportTag) != std::string::npos;
}

std::string AttachmentSourceLine(const RecordStore& store, const GenAttach& attachment)
{
    // Id 0 stands for no source; an id the store does not know gives the same empty text below.
    if (attachment.SourceID == 0)
        return {};
    const GenSource* source = store.Sources.Find(attachment.SourceID);
    if (source == nullptr)
        return {};
    return "[" + GetGeneralStr("STR_GENERICID") + " " + std::to_string(attachment.SourceID) + "] " +
           WithCrLf(source->SourceTitle);
}

std::string AttachmentCountText(size_t count)
{
    return std::to_string(count) + " " +
           ToLowerText(GetGeneralStr(count == 1 ? "STR_ATTACHMENT" : "STR_ATTACHMENT_PLURAL"));
}

} // namespace kestrin
