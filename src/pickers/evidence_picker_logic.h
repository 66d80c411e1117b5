#pragma once

// The plain logic of the note, source and repository pick lists: their rows
// and sort orders, the detail texts, the count label, the questions, and the
// three operations that change the store (insert a new record, delete one
// with every reference to it, delete every unused one).

#include "model/family_lists.h"
#include "model/go_to_kinds.h"
#include "model/record_store.h"
#include "pickers/picker_settings.h"
#include "pickers/picker_sort.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class Database;

enum class EvidencePickerKind { Notes, Sources, Repositories };

// Columns of the source list; the repository-id column is switched on and off.
enum SourceColumns : int {
    SourceIdColumn = 0,
    SourceTitleColumn = 1,
    SourceLocationColumn = 2,
    SourceAuthorColumn = 3,
    SourceDetailColumn = 4,
    SourceHolderColumn = 5,
};
// The width the repository-id column gets when it is switched on.
inline constexpr int HolderIdSwitchWidth = 60;

// The settings sections of the three pickers and of the evidence-use list.
const ListFormLayout& EvidencePickerLayout(EvidencePickerKind kind);
const ListFormLayout& EvidenceListLayout();

// A text with its leading spaces and control characters removed.
std::string StripLeading(std::string_view text);
// The sort key of a note or source text: its first 40 characters without the
// bold, italic and underline tags.
std::string EvidenceTextKey(std::string_view text);

// Three-way comparisons under a sort state (negative: a first).
int CompareNotes(const GenNote& a, const GenNote& b, const SortState& sort);
int CompareSources(const GenSource& a, const GenSource& b, const SortState& sort);
int CompareRepositories(const GenHolder& a, const GenHolder& b, const SortState& sort);

// The records of one kind as rows: collected in id order, sorted with their
// keys worked out once per sort; rows with equal keys stay in id order.
class EvidencePickerRows
{
  public:
    explicit EvidencePickerRows(EvidencePickerKind kind) : kind(kind) {}

    EvidencePickerKind Kind() const { return kind; }
    void Collect(const RecordStore& store, const SortState& sort);
    void Sort(const SortState& sort);
    void Clear() { rows.clear(); }

    size_t Size() const { return rows.size(); }
    const RecordRef& RecordAt(size_t row) const { return rows[row]; }
    RecordId IdAt(size_t row) const;
    std::optional<size_t> RowOf(RecordId id) const;
    // The text of a cell; the source list's column 5 is the repository id.
    std::string Cell(size_t row, int column) const;

  private:
    RecordId IdOf(const RecordRef& record) const;

    EvidencePickerKind kind;
    std::vector<RecordRef> rows;
};

// The texts of the detail area; "---" stands for an empty field.
struct EvidenceDetails
{
    std::string Date;
    std::string Id;
    std::string Text; // inline markup for the text pane
    // Sources.
    std::string Title;
    std::string Location;
    std::string Author;
    std::string HolderId; // "---" without a repository
    bool HolderLinked = false;
    // Repositories.
    std::string Name;
    std::string Abbreviation;
    std::string Address;
};
EvidenceDetails NoteDetails(const GenNote& note);
EvidenceDetails SourceDetails(const GenSource& source);
EvidenceDetails HolderDetails(const GenHolder& holder);

// "1 note", "0 notes", "37 sources".
std::string EvidenceCountLabel(EvidencePickerKind kind, size_t count);

// The questions asked before New, Delete and Cleanup.
std::string NewQuestion(EvidencePickerKind kind);
std::string CleanupQuestion(EvidencePickerKind kind);
std::string DeleteQuestion(EvidencePickerKind kind, const RecordRef& record);

// Kind of CollectUnusedEvidence for a picker.
int UnusedEvidenceKind(EvidencePickerKind kind);
// The ids that nothing refers to (and dangling references), for highlighting.
GENIDSET CollectUnusedIds(Database& database, EvidencePickerKind kind);
// Deletes every stored record that nothing refers to; the number deleted.
// Nothing changes (the modified flag included) when there is none.
size_t DeleteUnusedRecords(Database& database, EvidencePickerKind kind);
// Re-points every reference to the record to none, then deletes it.
void DeleteEvidenceRecord(Database& database, EvidencePickerKind kind, RecordId id);

// The next free id of the kind, for a record the editor fills before it is
// inserted.
RecordId NextEvidenceId(const RecordStore& store, EvidencePickerKind kind);

} // namespace kestrin
