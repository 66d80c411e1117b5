/*
 * Lists the facts of one chosen type as a table with owner, date, place or detail, and age.
 * CollectChosenFacts filters the store's facts, turns the chosen ones into rows through the family
 * or the person row maker, and sorts them. BuildSelectedFactReport checks the type, collects the
 * rows, and then writes title, heading and data rows to an RTF document. Facts of an undated type
 * get a narrower table without date and age columns, except a cause of death, which borrows the
 * death date.
 */
#include "reports/analysis/selected_fact_report.h"

#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/fact_types.h"
#include "model/preferred_names.h"
#include "model/vital_dates.h"
#include "reports/analysis/report_dates.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <limits>

namespace kestrin {

namespace {

constexpr int32_t CauseOfDeathType = 9;
constexpr int32_t LastPersonalType = 40;
constexpr int32_t LastFamilyType = 14;
constexpr uint16_t PersonNameOptions = 7;
constexpr uint16_t FamilyNameOptions = 8199; // the man first

// "user type: place / detail", each part only when it is there.
std::string MakeFactText(const GenFact& fact, bool isFamily)
{
    // A user-defined fact with type "Award", place "Leeds" and detail "1902" gives "Award: Leeds /
    // 1902"; without a place it gives "Award: 1902". For other types the user type stays empty, so
    // no prefix is written.
    const bool userType =
        fact.Type == (isFamily ? codes::FamilyUserDefined : codes::PersonalUserDefined);
    const std::string type = userType ? fact.GetUserType() : std::string();
    const std::string detail = userType ? fact.GetDetailText() : fact.Detail;
    std::string text = fact.Place;
    if (!detail.empty())
        text = text.empty() ? detail : text + " / " + detail;
    if (type.empty())
        return text;
    return text.empty() ? type : type + ": " + text;
}

// Everybody's preferred name, made once per run in place of a search of
// the name index per row.
struct RowSources
{
    // Holds a reference to the store, not a copy, so the store must outlive this object.
    explicit RowSources(const RecordStore& s) : Store(s), Names(s.Names) {}

    const RecordStore& Store;
    PreferredNames Names;
};

// The name is formatted with the man first and the births come in that same order, so the first
// age belongs to the first name. Changing the order in one of the two would pair ages with the
// wrong partner.
ChosenFact MakeFamilyRow(const RowSources& sources, const GenFact& fact, const GenFamily& family)
{
    ChosenFact row;
    row.OwnerID = fact.ReferenceID;
    row.Date = fact.Date;
    row.NameText = FormatFamilyName(sources.Store, sources.Names, family.ID, 1, FamilyNameOptions);
    row.AgeText = CoupleAgeText(PartnerBirthDatesInNameOrder(sources.Store, family), fact.Date);
    return row;
}

// The owner's birth and death are looked up for each fact, and the fact type then decides which of
// three ways gives the age. When none applies, AgeText stays empty.
ChosenFact MakePersonRow(const RowSources& sources, const GenFact& fact)
{
    ChosenFact row;
    row.OwnerID = fact.ReferenceID;
    row.Date = fact.Date;
    row.NameText = FormatPreferredName(sources.Names.Of(fact.ReferenceID), 1, PersonNameOptions);
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(sources.Store.PersonalFacts, birth, death, fact.ReferenceID);
    // A cause of death has no date of its own, so the row takes the death date. SortChosenFacts
    // then places it by that date too.
    if (fact.Type == CauseOfDeathType) {
        row.Date = death;
        row.AgeText = FormatAgeText(birth, death);
    } else if (DeathFactTypes.contains(fact.Type)) {
        // The age at death, whatever the burial's own date.
        row.AgeText = FormatAgeText(birth, death);
    } else if (fact.Type != codes::PersonalBirth &&
               !((birth.Flags & GenDate::SubstituteFlag) != 0 &&
                 BirthFactTypes.contains(fact.Type))) {
        // A birth gets no age, nor does a fact in BirthFactTypes while the birth date carries
        // SubstituteFlag. Other facts are measured from birth to their own date.
        row.AgeText = AgeAtEventText(birth, fact.Date);
    }
    return row;
}

// An undated row sorts after every date.
int32_t DateKey(const GenDate& date)
{
    return date.IsSet() ? date.GetSortValue() : std::numeric_limits<int32_t>::max();
}

// Sorts the rows in place. Numeric order compares ids directly; otherwise light keys are sorted
// and the heavy rows are moved once afterwards. An order value that is neither numeric nor by date
// sorts by name.
void SortChosenFacts(std::vector<ChosenFact>& rows, int order)
{
    if (order == SelectedFactNumeric) {
        std::stable_sort(rows.begin(), rows.end(), [](const ChosenFact& a, const ChosenFact& b) {
            return a.OwnerID < b.OwnerID;
        });
        return;
    }
    // Keys made once per row; the rows were collected in owner id order,
    // which equal keys keep.
    struct Key
    {
        int32_t Date;
        std::string Name;
        size_t Index;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    // Outside date order every key gets date 0, so the comparison falls through to the name. In
    // date order the name only settles equal dates.
    for (size_t i = 0; i < rows.size(); ++i)
        keys.push_back({order == SelectedFactByDate ? DateKey(rows[i].Date) : 0,
                        TextSortKey(rows[i].NameText), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.Date != b.Date)
            return a.Date < b.Date;
        return a.Name < b.Name;
    });
    // The rows move into their places in turn, without a second list of a
    // million rows: place i takes the row at source[i].
    std::vector<size_t> source;
    source.reserve(keys.size());
    for (const Key& key : keys)
        source.push_back(key.Index);
    // Only the row numbers are needed from here on, so the keys and their name texts are dropped
    // before the rows move.
    keys = {};
    // Each pass follows one closed chain of moves. With source {2, 0, 1}, row 0 is set aside,
    // place 0 takes row 2, place 2 takes row 1, and place 1 gets the row set aside.
    for (size_t start = 0; start < source.size(); ++start) {
        if (source[start] == start)
            continue;
        ChosenFact first = std::move(rows[start]);
        size_t place = start;
        while (source[place] != start) {
            const size_t from = source[place];
            rows[place] = std::move(rows[from]);
            // Marking the place as holding its own row makes the outer loop skip it later;
            // otherwise the chain would be moved a second time.
            source[place] = place;
            place = from;
        }
        rows[place] = std::move(first);
        source[place] = place;
    }
}

// An unknown order gives an empty word, and the title then leaves out the order part.
std::string OrderWord(int order)
{
    switch (order) {
    case SelectedFactAlphabetic:
        return GetGeneralStr("STR_ALPHABETIC");
    case SelectedFactNumeric:
        return GetGeneralStr("STR_NUMERIC");
    case SelectedFactByDate:
        return GetGeneralStr("STR_DATE");
    default:
        return {};
    }
}

} // namespace

std::vector<ChosenFact> CollectChosenFacts(const RecordStore& store, int32_t factType,
                                           bool isFamily, std::string_view placeFilter, int order)
{
    std::vector<ChosenFact> rows;
    // Both the filter and the place are put in upper case, so "leeds" finds "Leeds, Yorkshire".
    // The match may lie anywhere in the place text.
    const std::string filter = ToUpperText(placeFilter);
    const auto placeMatches = [&](const GenFact& fact) {
        return filter.empty() || ToUpperText(fact.Place).find(filter) != std::string::npos;
    };
    // The facts first, so that the rows are made in a list of their own
    // size: a list that doubles as it grows held half as much again of a
    // million rows at its peak.
    std::vector<const GenFact*> chosen;
    for (const auto& [owner, fact] : isFamily ? store.FamilyFacts : store.PersonalFacts) {
        if (fact.Type != factType || !placeMatches(fact))
            continue;
        // Facts whose owner is not in the store are dropped here. The row loop below relies on
        // this when it dereferences the result of Families.Find without a test.
        const bool ownerExists = isFamily ? store.Families.Find(fact.ReferenceID) != nullptr
                                          : store.People.Find(fact.ReferenceID) != nullptr;
        if (ownerExists)
            chosen.push_back(&fact);
    }
    // The pointers in chosen refer to facts inside the store, so the store must stay unchanged
    // until the last row is made.
    const RowSources sources(store);
    rows.reserve(chosen.size());
    for (const GenFact* fact : chosen) {
        ChosenFact row =
            isFamily ? MakeFamilyRow(sources, *fact, *store.Families.Find(fact->ReferenceID))
                     : MakePersonRow(sources, *fact);
        row.FactText = MakeFactText(*fact, isFamily);
        rows.push_back(std::move(row));
    }
    // Rows are still in the order of the fact map at this point, which the stable sorts keep for
    // equal keys.
    SortChosenFacts(rows, order);
    return rows;
}

// The rows are collected before the document is started, so the loop knows its total from the
// outset. Heading and data rows take their layout from the same undated flag and must stay in
// step.
ReportDocument BuildSelectedFactReport(ReportContext& context, const SelectFact& choice)
{
    const int32_t type = choice.FactType;
    // Personal types run from 0 to 40 and family types from 0 to 14. A code outside its range
    // returns before the cursor or the document is touched.
    if (type < 0 || type > (choice.IsFamily ? LastFamilyType : LastPersonalType))
        return ReportDocument();
    WaitCursorGuard cursor(context.Cursor);
    const bool causeOfDeath = !choice.IsFamily && type == CauseOfDeathType;
    // A cause of death is undated itself but shows the death date.
    const bool undated = !causeOfDeath && (choice.IsFamily ? UndatedFamilyFactTypes.contains(type)
                                                           : UndatedPersonFactTypes.contains(type));
    const std::vector<ChosenFact> rows =
        CollectChosenFacts(context.Store, type, choice.IsFamily, choice.Place, choice.Order);

    const CodeTable& table = choice.IsFamily ? FamilyFacts() : PersonalFacts();
    std::string title = ChangeTextCase(
        FormatStr(TextTable::Msg, "MSG_SELFACT_BASIC", table.Label(type)), CaseSentence);
    if (!choice.Place.empty())
        title += " - " + GetGeneralStr("STR_PLACE") + ": " + choice.Place;
    // The word is made once and tested in the same statement, so an unknown order adds no empty
    // brackets to the title.
    if (const std::string word = OrderWord(choice.Order); !word.empty())
        title += " (" + GetGeneralStr("STR_ORDER") + ": " + word + ")";
    RtfWriter writer = context.StartDocument(RtfPortrait, title);

    const std::string idHeading =
        GetGeneralStr(choice.IsFamily ? "STR_FIDABBREV" : "STR_PIDABBREV");
    const std::string nameHeading =
        GetGeneralStr(choice.IsFamily ? "STR_PARTNERFAMILY" : "STR_NAMEOF_PER");
    const std::string ageHeading = GetGeneralStr(choice.IsFamily ? "STR_AGE_PLURAL" : "STR_AGE");
    // RTF control words for a right cell padding of 142 twips, about a tenth of an inch; the 3
    // selects twips as the unit.
    constexpr std::string_view Padded = "\\clpadfr3\\clpadr142";
    writer.TableComment(causeOfDeath ? "Cause of Death Fact Table" : "Person Select Fact Table");
    if (undated) {
        const std::string detailHeading = GetGeneralStr("STR_FACTDETAIL");
        // The column positions 600, 5000 and 9630 are repeated in the data rows below. Change both
        // together, or the columns no longer line up with their headings.
        const RtfCell header[] = {{idHeading, 600},
                                  {nameHeading, 5000, RtfAlign::Left, false, false, Padded},
                                  {detailHeading, 9630}};
        writer.ListHeaderRow(header);
    } else {
        const std::string dateHeading = GetGeneralStr(causeOfDeath ? "STR_DEATHDATE" : "STR_DATE");
        const std::string factHeading =
            causeOfDeath ? GetGeneralStr("STR_DEATHCAUSE")
                         : GetGeneralStr("STR_FACTPLACE") + "/" + GetGeneralStr("STR_DETAIL");
        const RtfCell header[] = {{idHeading, 600},
                                  {nameHeading, 3900},
                                  {dateHeading, 5530, RtfAlign::Right, false, false, Padded},
                                  {factHeading, 8850},
                                  {ageHeading, 9630}};
        // The cause-of-death heading sits closer to the top of its cells.
        if (causeOfDeath)
            writer.SetRowPadding({.Top = 8});
        writer.ListHeaderRow(header);
        // Returns to the default padding, so the tighter cause-of-death setting does not carry
        // over to the data rows.
        writer.SetRowPadding({});
    }
    writer.StartListRows();

    ReportLoop loop(context.Progress, rows.size(), SelectedFactProgressThreshold, "MSG_NMBRSELFACT",
                    "MSG_PRGRSSELFACT");
    for (const ChosenFact& row : rows) {
        // When Next refuses, the rows written so far stay. The document is still finished, and the
        // aborted state is passed on with it.
        if (!loop.Next())
            break;
        const std::string id = std::to_string(row.OwnerID);
        if (undated) {
            const RtfCell cells[] = {{id, 600},
                                     {row.NameText, 5000, RtfAlign::Left, true, false, Padded},
                                     {row.FactText, 9630}};
            writer.ListDataRow(cells);
        } else {
            const std::string date = row.Date.IsSet() ? row.Date.GetText() : std::string();
            // Only the name cell sets the flag after the alignment: its text is already RTF, while
            // the id, date, fact and age are plain.
            const RtfCell cells[] = {{id, 600},
                                     {row.NameText, 3900, RtfAlign::Left, true},
                                     {date, 5530, RtfAlign::Right, false, false, Padded},
                                     {row.FactText, 8850},
                                     {row.AgeText, 9630}};
            writer.ListDataRow(cells);
        }
    }
    // The document must be finished before Take hands over its text.
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
