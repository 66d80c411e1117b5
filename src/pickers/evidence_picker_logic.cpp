/*
 * Holds the logic shared by the note, source and repository pickers, with the picker kind
 * selecting the record type at each step. EvidencePickerRows collects references to the stored
 * records, sorts them by a key per row and supplies cell texts. Separate functions fill the
 * details pane and word the labels and questions. The operations at the end delete records inside
 * an EditScope. Rows refer to records in the store, so they have to be collected again after a
 * deletion before they are read.
 */
#include "pickers/evidence_picker_logic.h"

#include "model/database.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <numeric>

namespace kestrin {

namespace {

// Sources without a repository sort as this id.
constexpr int64_t NoHolderSortId = 2147483647;

// Text beyond this length does not affect sorting: two notes that first differ after it compare as
// equal and stay in id order.
constexpr size_t TextKeyLength = 40;
constexpr int NotePreviewLength = 150;
constexpr int HolderPreviewLength = 250;

// The rows hold only records of the list's own kind.
const GenNote& AsNote(const RecordRef& record)
{
    // The result is dereferenced without a check, so the record must be set and of this type. The
    // same holds for the two functions below.
    return *record.As<GenNote>();
}
const GenSource& AsSource(const RecordRef& record)
{
    return *record.As<GenSource>();
}
const GenHolder& AsHolder(const RecordRef& record)
{
    return *record.As<GenHolder>();
}

// Texts a against b ascending, b against a descending.
int CompareTexts(std::string_view a, std::string_view b, bool ascending)
{
    return ascending ? CompareText(a, b) : CompareText(b, a);
}

// The same with empty texts after all others in both directions.
int CompareTextsEmptyLast(std::string_view a, std::string_view b, bool ascending)
{
    // Descending order needs no special case: an empty text is the smallest, so swapping the
    // arguments already puts it last. "", "A", "B" becomes "B", "A", "".
    return ascending ? CompareTextEmptyLast(a, b) : CompareText(b, a);
}

std::string Preview(std::string_view text, int length)
{
    // Blanks are stripped first so that they do not use up the preview's length, and again
    // afterwards so that the result does not start with any.
    return StripLeading(MakeTextPreview(StripLeading(text), length));
}

std::string OrDashes(std::string text)
{
    return text.empty() ? std::string("---") : text;
}

// One row's key for the sort column: a text or a number.
struct RowKey
{
    // A key fills only the member that suits its column. The choice made in NoteKey, SourceKey and
    // HolderKey must match IsTextColumn; otherwise CompareKeys would compare members left at their
    // defaults and treat all rows as equal.
    std::string Text;
    int64_t Number = 0;
};

RowKey NoteKey(const GenNote& note, int column)
{
    if (column == 1)
        return {EvidenceTextKey(note.Detail), 0};
    return {{}, note.ID};
}

RowKey SourceKey(const GenSource& source, int column)
{
    switch (column) {
    case SourceTitleColumn:
        return {StripLeading(source.SourceTitle), 0};
    case SourceLocationColumn:
        return {StripLeading(source.SourceLocation), 0};
    case SourceAuthorColumn:
        return {StripLeading(source.SourceAuthor), 0};
    case SourceDetailColumn:
        return {EvidenceTextKey(source.Detail), 0};
    case SourceHolderColumn:
        return {{}, source.HolderID == 0 ? NoHolderSortId : source.HolderID};
    default:
        // Column 0 and unknown columns sort by id.
        return {{}, source.ID};
    }
}

RowKey HolderKey(const GenHolder& holder, int column)
{
    if (column == 1)
        return {StripLeading(holder.Name), 0};
    return {{}, holder.ID};
}

RowKey KeyOf(EvidencePickerKind kind, const RecordRef& record, int column)
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        return NoteKey(AsNote(record), column);
    case EvidencePickerKind::Sources:
        return SourceKey(AsSource(record), column);
    case EvidencePickerKind::Repositories:
        return HolderKey(AsHolder(record), column);
    }
    return {};
}

// Text keys of notes get no special treatment when empty; those of sources
// and repositories come last in both directions.
bool IsTextColumn(EvidencePickerKind kind, int column)
{
    // The range test relies on the four text columns having consecutive numbers with the
    // repository column outside them.
    if (kind == EvidencePickerKind::Sources)
        return column >= SourceTitleColumn && column <= SourceDetailColumn;
    return column == 1;
}

// Descending order swaps the operands, so equal keys give 0 in both directions and a stable sort
// keeps their order.
int CompareKeys(EvidencePickerKind kind, const RowKey& a, const RowKey& b, const SortState& sort)
{
    const bool ascending = sort.SortAscending;
    if (!IsTextColumn(kind, sort.SortColumnIndex))
        return ascending ? ThreeWay(a.Number, b.Number) : ThreeWay(b.Number, a.Number);
    if (kind == EvidencePickerKind::Notes)
        return CompareTexts(a.Text, b.Text, ascending);
    return CompareTextsEmptyLast(a.Text, b.Text, ascending);
}

} // namespace

// The entries are picked by the enum's value, so they must stand in the order notes, sources,
// repositories. The returned reference stays valid because the array is static.
const ListFormLayout& EvidencePickerLayout(EvidencePickerKind kind)
{
    static const ListFormLayout layouts[] = {
        {"PickNoteForm", 450, 520, 480, {"NBColW0", "NBColW1"}, {40, 410}},
        {"PickSrceForm",
         468,
         520,
         480,
         {"SrcColW0", "SrcColW1", "SrcColW2", "SrcColW3", "SrcColW4", "SrcColW5"},
         {40, 100, 70, 100, 140, 0}},
        {"PickReposForm", 460, 520, 480, {"RepColW0", "RepColW1"}, {40, 410}},
    };
    return layouts[static_cast<size_t>(kind)];
}

const ListFormLayout& EvidenceListLayout()
{
    static const ListFormLayout layout{
        "PickEvidForm", 195, 467, 280, {"EvidColW0", "EvidColW1", "EvidColW2"}, {110, 55, 235}};
    return layout;
}

std::string StripLeading(std::string_view text)
{
    return TrimLeft(text);
}

// The sort key of a long text: its beginning, without leading blanks and without bold, italic and
// underline tags in either letter case. "  <b>Will</b> of 1820" becomes "Will of 1820".
std::string EvidenceTextKey(std::string_view text)
{
    static constexpr std::string_view tags[] = {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"};
    // The cut comes before the tags are removed, so tags count towards the length, and a tag split
    // by the cut stays in the key as plain text.
    const std::string cut = LeftChars(StripLeading(text), TextKeyLength);
    std::string key;
    key.reserve(cut.size());
    for (size_t i = 0; i < cut.size();) {
        const auto tag = std::find_if(std::begin(tags), std::end(tags), [&](std::string_view t) {
            return MatchesAsciiNoCaseAt(cut, i, t);
        });
        // Each pass moves on by a whole tag or by one byte, so the loop ends. Bytes outside a tag
        // are copied unchanged, which keeps multi-byte characters whole.
        if (tag != std::end(tags)) {
            i += tag->size();
        } else {
            key += cut[i];
            ++i;
        }
    }
    // Removing a tag can bring a blank to the front: "<i> Letter" leaves " Letter".
    return StripLeading(key);
}

// Compares two notes outside a row list. It returns 0 for equal keys without falling back to the
// id, and builds both keys on each call, whereas EvidencePickerRows::Sort builds each key once.
// The next two functions work the same way.
int CompareNotes(const GenNote& a, const GenNote& b, const SortState& sort)
{
    const int column = sort.SortColumnIndex;
    return CompareKeys(EvidencePickerKind::Notes, NoteKey(a, column), NoteKey(b, column), sort);
}

int CompareSources(const GenSource& a, const GenSource& b, const SortState& sort)
{
    const int column = sort.SortColumnIndex;
    return CompareKeys(EvidencePickerKind::Sources, SourceKey(a, column), SourceKey(b, column),
                       sort);
}

int CompareRepositories(const GenHolder& a, const GenHolder& b, const SortState& sort)
{
    const int column = sort.SortColumnIndex;
    return CompareKeys(EvidencePickerKind::Repositories, HolderKey(a, column), HolderKey(b, column),
                       sort);
}

// ---- Rows -------------------------------------------------------------------

void EvidencePickerRows::Collect(const RecordStore& store, const SortState& sort)
{
    // Collecting replaces the earlier rows, so calling it again does not double them.
    rows.clear();
    switch (kind) {
    case EvidencePickerKind::Notes:
        rows.reserve(store.Notes.size());
        // Bound by reference because the row keeps the address; the address of a loop copy would
        // be invalid after the pass.
        for (const auto& [id, note] : store.Notes)
            rows.push_back({NoteRecord, &note});
        break;
    case EvidencePickerKind::Sources:
        rows.reserve(store.Sources.size());
        for (const auto& [id, source] : store.Sources)
            rows.push_back({SourceRecord, &source});
        break;
    case EvidencePickerKind::Repositories:
        rows.reserve(store.Repositories.size());
        for (const auto& [id, holder] : store.Repositories)
            rows.push_back({RepositoryRecord, &holder});
        break;
    }
    Sort(sort);
}

// Reorders the rows by the chosen column, with ties in ascending id order in both directions.
// Titles B, A, A for ids 1, 2, 3 give 2, 3, 1 ascending and 1, 2, 3 descending.
void EvidencePickerRows::Sort(const SortState& sort)
{
    // Back to id order first, so that equal keys keep it.
    std::sort(rows.begin(), rows.end(),
              [this](const RecordRef& a, const RecordRef& b) { return IdOf(a) < IdOf(b); });
    // Keys are built once per row instead of in each comparison, since a text key means trimming,
    // cutting and tag removal. keys[i] belongs to rows[i], so rows must not move until the new
    // order is complete.
    std::vector<RowKey> keys;
    keys.reserve(rows.size());
    for (const RecordRef& record : rows)
        keys.push_back(KeyOf(kind, record, sort.SortColumnIndex));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Row indexes are sorted rather than rows, so that the keys need not move along. The sort has
    // to be stable, or the id order made above would be lost among equal keys.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareKeys(kind, keys[a], keys[b], sort) < 0;
    });
    // The new order goes into a second vector, because writing in place would overwrite rows that
    // are still to be read.
    std::vector<RecordRef> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(rows[i]);
    rows.swap(sorted);
}

RecordId EvidencePickerRows::IdOf(const RecordRef& record) const
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        return AsNote(record).ID;
    case EvidencePickerKind::Sources:
        return AsSource(record).ID;
    case EvidencePickerKind::Repositories:
        return AsHolder(record).ID;
    }
    return 0;
}

// The row must be below the number of rows; the index is not checked.
RecordId EvidencePickerRows::IdAt(size_t row) const
{
    return IdOf(rows[row]);
}

// Searches the rows one by one. A row number is good only until the next Collect or Sort, so a
// selection is better kept as an id and looked up again here. Id 0 means no selection and finds
// nothing.
std::optional<size_t> EvidencePickerRows::RowOf(RecordId id) const
{
    if (id == 0)
        return std::nullopt;
    for (size_t i = 0; i < rows.size(); ++i)
        if (IdOf(rows[i]) == id)
            return i;
    return std::nullopt;
}

// The text of one cell. The row must exist, while an unknown column gives an empty text. Titles,
// locations and authors are shown in full, but notes, source details and repository names are
// shortened to a preview.
std::string EvidencePickerRows::Cell(size_t row, int column) const
{
    const RecordRef& record = rows[row];
    if (column == 0)
        return std::to_string(IdOf(record));
    switch (kind) {
    case EvidencePickerKind::Notes:
        return column == 1 ? Preview(AsNote(record).Detail, NotePreviewLength) : std::string();
    case EvidencePickerKind::Sources: {
        const GenSource& source = AsSource(record);
        switch (column) {
        case SourceTitleColumn:
            return StripLeading(source.SourceTitle);
        case SourceLocationColumn:
            return StripLeading(source.SourceLocation);
        case SourceAuthorColumn:
            return StripLeading(source.SourceAuthor);
        case SourceDetailColumn:
            return Preview(source.Detail, NotePreviewLength);
        case SourceHolderColumn:
            // No repository is shown as an empty cell, not as 0.
            return source.HolderID == 0 ? std::string() : std::to_string(source.HolderID);
        default:
            return {};
        }
    }
    case EvidencePickerKind::Repositories:
        return column == 1 ? Preview(AsHolder(record).Name, HolderPreviewLength) : std::string();
    }
    return {};
}

// ---- Details and texts ------------------------------------------------------

EvidenceDetails NoteDetails(const GenNote& note)
{
    EvidenceDetails details;
    details.Date = OrDashes(note.Date.GetText());
    details.Id = std::to_string(note.ID);
    // Passed on as stored: unlike the other fields, an empty text does not become dashes.
    details.Text = note.Detail;
    return details;
}

EvidenceDetails SourceDetails(const GenSource& source)
{
    EvidenceDetails details;
    details.Title = OrDashes(source.SourceTitle);
    details.Location = OrDashes(source.SourceLocation);
    details.Author = OrDashes(source.SourceAuthor);
    details.Date = OrDashes(source.Date.GetText());
    details.Id = std::to_string(source.ID);
    details.Text = source.Detail;
    // A flag of its own, so that callers need not compare HolderId with the dashes.
    details.HolderLinked = source.HolderID != 0;
    details.HolderId = details.HolderLinked ? std::to_string(source.HolderID) : "---";
    return details;
}

EvidenceDetails HolderDetails(const GenHolder& holder)
{
    EvidenceDetails details;
    details.Name = OrDashes(holder.Name);
    details.Abbreviation = OrDashes(holder.Abbreviation);
    details.Address = OrDashes(holder.GetAddressText(false));
    details.Id = std::to_string(holder.ID);
    details.Text = holder.Detail;
    return details;
}

std::string EvidenceCountLabel(EvidencePickerKind kind, size_t count)
{
    static constexpr std::string_view singular[] = {"STR_NOTE", "STR_SOURCE", "STR_HOLDER"};
    static constexpr std::string_view plural[] = {"STR_NOTE_PLURAL", "STR_SOURCE_PLURAL",
                                                  "STR_HOLDER_PLURAL"};
    // The index into both tables, which must keep the order of the enum. Only a count of 1 takes
    // the singular, so 0 records reads as a plural.
    const size_t k = static_cast<size_t>(kind);
    return std::to_string(count) + " " +
           ToLowerText(GetGeneralStr(count == 1 ? singular[k] : plural[k]));
}

std::string NewQuestion(EvidencePickerKind kind)
{
    static constexpr std::string_view keys[] = {"MSG_ADDNEWNOTE", "MSG_ADDNEWSRCE",
                                                "MSG_ADDNEWREPO"};
    return GetMsgStr(keys[static_cast<size_t>(kind)]);
}

std::string CleanupQuestion(EvidencePickerKind kind)
{
    static constexpr std::string_view keys[] = {"MSG_CLEANUPNOTE", "MSG_CLEANUPSRCE",
                                                "MSG_CLEANUPREPO"};
    return GetMsgStr(keys[static_cast<size_t>(kind)]);
}

std::string DeleteQuestion(EvidencePickerKind kind, const RecordRef& record)
{
    std::string summary;
    RecordId id = 0;
    std::string_view key;
    switch (kind) {
    case EvidencePickerKind::Notes:
        summary = Preview(AsNote(record).Detail, 50);
        id = AsNote(record).ID;
        key = "MSG_DELETENOTE";
        break;
    case EvidencePickerKind::Sources:
        summary = Preview(AsSource(record).SourceTitle, 50);
        id = AsSource(record).ID;
        key = "MSG_DELETESRCE";
        break;
    case EvidencePickerKind::Repositories:
        summary = Preview(AsHolder(record).Name, 40);
        id = AsHolder(record).ID;
        key = "MSG_DELETEREPO";
        break;
    }
    // The message gets a blank in place of an empty summary, so a record without text is still
    // asked about, by its id.
    if (summary.empty())
        summary = " ";
    return FormatStr(TextTable::Msg, key, id, summary);
}

// ---- Operations -------------------------------------------------------------

int UnusedEvidenceKind(EvidencePickerKind kind)
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        return UnusedNotes;
    case EvidencePickerKind::Sources:
        return UnusedSources;
    case EvidencePickerKind::Repositories:
        return UnusedRepositories;
    }
    return 0;
}

// Computed from the current state of the store on each call, so a set obtained earlier may no
// longer fit after an edit.
GENIDSET CollectUnusedIds(Database& database, EvidencePickerKind kind)
{
    GENIDSET set;
    CollectUnusedEvidence(database.Store(), set, UnusedEvidenceKind(kind));
    return set;
}

namespace {

bool Stores(const RecordStore& store, EvidencePickerKind kind, RecordId id)
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        return store.Notes.Contains(id);
    case EvidencePickerKind::Sources:
        return store.Sources.Contains(id);
    case EvidencePickerKind::Repositories:
        return store.Repositories.Contains(id);
    }
    return false;
}

// Removes the record alone and leaves references to it as they are. Callers must make sure there
// are none: DeleteUnusedRecords picks unused records, and DeleteEvidenceRecord clears the
// references first.
void DeleteStored(RecordStore& store, EvidencePickerKind kind, RecordId id)
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        DeleteNote(store.Notes, id);
        break;
    case EvidencePickerKind::Sources:
        DeleteSource(store.Sources, id);
        break;
    case EvidencePickerKind::Repositories:
        DeleteRepository(store.Repositories, id);
        break;
    }
}

} // namespace

// Deletes the records of this kind that nothing uses and returns how many there were. The ids are
// gathered and checked against the store before anything is changed, so the deletions do not
// disturb the search.
size_t DeleteUnusedRecords(Database& database, EvidencePickerKind kind)
{
    std::vector<RecordId> stored;
    for (RecordId id : CollectUnusedIds(database, kind))
        if (Stores(database.Store(), kind, id))
            stored.push_back(id);
    // Returning before the EditScope means that no edit is opened when there is nothing to delete.
    if (stored.empty())
        return 0;
    // One scope covers all the deletions, so they belong to a single edit.
    EditScope scope(database);
    for (RecordId id : stored)
        DeleteStored(scope.Store(), kind, id);
    return stored.size();
}

// Deletes a record even if it is in use, by first setting the references to it to 0, the value for
// no link. An id that is not stored leaves the database untouched.
void DeleteEvidenceRecord(Database& database, EvidencePickerKind kind, RecordId id)
{
    if (!Stores(database.Store(), kind, id))
        return;
    EditScope scope(database);
    RecordStore& store = scope.Store();
    switch (kind) {
    case EvidencePickerKind::Notes:
        ReplaceNoteReferences(store, id, 0);
        break;
    case EvidencePickerKind::Sources:
        ReplaceSourceReferences(store, id, 0);
        break;
    case EvidencePickerKind::Repositories:
        ReplaceRepositoryReferences(store, id, 0);
        break;
    }
    // Comes after the references are cleared and within the same scope; in between, no link points
    // to a missing record.
    DeleteStored(store, kind, id);
}

// Each kind has its own container and numbering, so the same id can belong to a note, a source and
// a repository. An id is therefore only meaningful together with its kind.
RecordId NextEvidenceId(const RecordStore& store, EvidencePickerKind kind)
{
    switch (kind) {
    case EvidencePickerKind::Notes:
        return store.Notes.NextFreeId();
    case EvidencePickerKind::Sources:
        return store.Sources.NextFreeId();
    case EvidencePickerKind::Repositories:
        return store.Repositories.NextFreeId();
    }
    return 0;
}

} // namespace kestrin
