/*
 * Turns stored facts, notes and sources into the texts, colours and marks that both pages display.
 * The family flag picks the matching fact map, label table and user-defined code, which have to be
 * chosen together because the same type number is looked up in a different table for each.
 * Evidence ids count only when their record is found in the store. Nothing here changes the store.
 */
#include "mainwindow/page_view_common.h"

#include "model/birth_sex_colour.h"
#include "model/code_tables.h"
#include "model/fact_types.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

Rgb BirthSexColour(int birthSex)
{
    const BirthSexRgb colour = BirthSexNameColour(birthSex);
    return {colour.Red, colour.Green, colour.Blue};
}

// An id whose note is gone looks the same as no note at all, and the bullet option has no effect
// without an existing record.
EvidenceLook NoteEvidenceLook(const RecordStore& store, RecordId noteId, bool bullets)
{
    const bool exists = noteId != 0 && store.Notes.Contains(noteId);
    return {exists, exists && bullets};
}

EvidenceLook SourceEvidenceLook(const RecordStore& store, RecordId sourceId, bool bullets)
{
    const bool exists = sourceId != 0 && store.Sources.Contains(sourceId);
    return {exists, exists && bullets};
}

bool HasEvidence(const RecordStore& store, RecordId noteId, RecordId sourceId)
{
    return (noteId != 0 && store.Notes.Contains(noteId)) ||
           (sourceId != 0 && store.Sources.Contains(sourceId));
}

// A place "Leeds" with the detail "farmer" gives "Leeds / farmer". A type listed as undated gives
// the detail alone even if a place is stored.
std::string PlaceDetailText(const GenFact& fact, bool family)
{
    const int32_t userDefined = family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
    const std::string detail = fact.Type == userDefined ? fact.GetDetailText() : fact.Detail;
    // Whether a fact has a date and place is a property of its type; a fact
    // loaded from a file has no run-time marks to tell.
    const auto& undated = family ? UndatedFamilyFactTypes : UndatedPersonFactTypes;
    if (undated.contains(fact.Type) || fact.Place.empty())
        return detail;
    if (detail.empty())
        return fact.Place;
    return fact.Place + " / " + detail;
}

std::vector<FactRow> FactRows(const RecordStore& store, RecordId ownerId, bool family)
{
    std::vector<FactRow> rows;
    if (ownerId == 0)
        return rows;
    const FACTMULTIMAP& facts = family ? store.FamilyFacts : store.PersonalFacts;
    const CodeTable& types = family ? FamilyFacts() : PersonalFacts();
    const int32_t userDefined = family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
    for (const auto& [owner, fact] : facts.Range(ownerId)) {
        FactRow row;
        // The row keeps the address of the stored fact, which works because the loop binds to the
        // store's own elements and not to copies.
        row.Fact = &fact;
        row.EvidenceMark = HasEvidence(store, fact.NoteID, fact.SourceID);
        row.UserDefined = fact.Type == userDefined;
        row.FactText = types.Label(fact.Type);
        // The fact's own type name replaces the table label only when it is not empty, so a
        // user-defined fact without one still shows a text.
        if (row.UserDefined) {
            std::string userType = fact.GetUserType();
            if (!userType.empty())
                row.FactText = std::move(userType);
        }
        row.Date = fact.Date.GetText();
        row.PlaceDetail = PlaceDetailText(fact, family);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A notice for everything lists no certain removals, so it has to count as one; otherwise a page
// could go on using pointers to erased records.
bool MayHaveRemovedRecords(const ChangeNotice& notice)
{
    return notice.Everything ||
           std::any_of(notice.Changes.begin(), notice.Changes.end(),
                       [](const RecordChange& c) { return c.Change == ChangeKind::Removed; });
}

std::string StatusPanel(const std::string& word, const std::string& value)
{
    return word + ": " + (value.empty() ? std::string("---") : value);
}

std::string IdStatusPanel(const std::string& word, RecordId id)
{
    if (id == 0)
        return GetMsgStr("MSG_F1_HELP") + " ";
    return word + ": " + std::to_string(id) + " ";
}

} // namespace kestrin
