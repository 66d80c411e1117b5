/*
 * Builds the index reports of people, families and names, and offers the row helpers of the person
 * index to other code. The person and family reports collect entries in id order, merge in their
 * dates and only then sort, since the merge depends on that order. The name report compares
 * neighbours before it sorts, for a similar reason. Rows go to an RtfWriter in a loop that can be
 * stopped, and footnotes follow the last row. Entries point into the record store, which must stay
 * unchanged while they are in use.
 */
#include "reports/person/index_lists.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

namespace kestrin {

namespace {

// An undated row sorts after every date.
constexpr int32_t NoDateKey = std::numeric_limits<int32_t>::max();

// Gives the largest int32_t for an unset date, so the undated rows need no special case in the
// sort.
int32_t DateKey(const GenDate& date)
{
    return date.IsSet() ? date.GetSortValue() : NoDateKey;
}

// A missing name gives an empty key, which sorts before any other text, so nameless entries come
// first.
std::string NameKey(const GenName* name)
{
    return name != nullptr ? TextSortKey(name->GetText(6)) : std::string();
}

// The first character (one UTF-8 sequence) of a text.
std::string FirstLetterOf(std::string_view text)
{
    if (text.empty())
        return {};
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte tells the length: C3 starts two bytes, E2 three and F0 four. The tests run
    // from the highest value down because each one only checks a lower bound.
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // The minimum guards against a text that ends in the middle of a sequence.
    return std::string(text.substr(0, std::min(length, text.size())));
}

// Sorts items by a key made once per item; equal keys keep their order.
template <class Item, class Key, class MakeKey>
void SortByKey(std::vector<Item>& items, MakeKey makeKey)
{
    // Making a key can be costly for names, so it is done once per item and not in each
    // comparison. The index beside the key remembers where the item came from.
    std::vector<std::pair<Key, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(makeKey(items[i]), i);
    // Only the key is compared and the sort is stable. Keys b, a, b at places 0, 1, 2 come out as
    // places 1, 0, 2, so the two equal items keep their order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    // Each index occurs once, so no item is moved twice. The old vector holds moved-from items
    // until it is replaced below.
    for (const auto& key : keys)
        sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

std::string OrderLabel(std::string_view key)
{
    return GetGeneralStr(key);
}

} // namespace

// Returns the people in id order, with their preferred names and dates. An empty keep function
// lets everyone through; otherwise a person is left out when it returns false. Name is null for a
// person without a preferred name.
std::vector<PersonIndexEntry>
CollectPersonIndexEntries(const RecordStore& store,
                          const std::function<bool(const GenPerson&)>& keep)
{
    std::vector<PersonIndexEntry> entries;
    for (const auto& [id, person] : store.People.Items()) {
        if (keep && !keep(person))
            continue;
        entries.push_back({&person, GetPreferredName(store.Names, id), {}, {}});
    }
    // Both lists are in id order: one merge gives every entry its dates.
    size_t at = 0;
    // The position only moves forward, so this must run before any sorting. With entries 2, 5 and
    // 9, owner 5 steps past 2 and matches. Owner 7, left out by keep, moves on to 9 and changes
    // nothing. Entries without a visited owner keep their unset dates.
    VisitBirthDeathDates(store.PersonalFacts,
                         [&](RecordId owner, const GenDate& birth, const GenDate& death) {
                             while (at < entries.size() && entries[at].Person->ID < owner)
                                 ++at;
                             if (at < entries.size() && entries[at].Person->ID == owner) {
                                 entries[at].Birth = birth;
                                 entries[at].Death = death;
                             }
                         });
    return entries;
}

// People with equal name keys stay in the order they came in, which is id order straight after
// collecting.
void SortPersonEntriesByName(std::vector<PersonIndexEntry>& entries)
{
    SortByKey<PersonIndexEntry, std::string>(
        entries, [](const PersonIndexEntry& entry) { return NameKey(entry.Name); });
}

// Gives a question mark when the code has no abbreviation. The letter is plain text, not RTF.
std::string SexLetter(uint8_t birthSex)
{
    const std::string_view key = BirthSexAbbreviationKey(birthSex);
    return key.empty() ? "?" : FirstLetterOf(GetGeneralStr(key));
}

// Makes the cell texts of one row; a missing name or date leaves its text empty. NameRtf is
// already RTF, while the other texts are plain, and the caller must tell the writer which is
// which.
PersonRowTexts MakePersonRowTexts(const PersonIndexEntry& entry, uint16_t nameOptions,
                                  SubstitutedDates& notes)
{
    PersonRowTexts texts;
    texts.Id = std::to_string(entry.Person->ID);
    if (entry.Name != nullptr)
        texts.NameRtf = FormatNameText(*entry.Name, 1, nameOptions);
    texts.Sex = SexLetter(entry.Person->BirthSex);
    if (entry.Birth.IsSet()) {
        texts.Birth = entry.Birth.GetText();
        // The flag is only ever switched on, so one notes object passed through all rows tells at
        // the end whether any printed date was a substitute.
        notes.Birth = notes.Birth || IsSubstitute(entry.Birth);
    }
    if (entry.Death.IsSet()) {
        texts.Death = entry.Death.GetText();
        notes.Death = notes.Death || IsSubstitute(entry.Death);
    }
    return texts;
}

// To be called after the last row, when the flags are complete. The spacing paragraph is written
// only if there was a footnote.
void WriteSubstituteNotes(RtfWriter& writer, const SubstitutedDates& notes)
{
    writer.NotesStart();
    if (WriteSubstituteFootnote(writer, notes))
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
}

// An order that matches none of the cases leaves the entries in id order under the numeric label.
ReportDocument BuildPersonIndexReport(ReportContext& context, int order)
{
    std::vector<PersonIndexEntry> entries = CollectPersonIndexEntries(context.Store);
    std::string_view labelKey = "STR_NUMERIC";
    switch (order) {
    case PersonIndexAlphabetic:
        labelKey = "STR_ALPHABETIC";
        SortPersonEntriesByName(entries);
        break;
    case PersonIndexBirthDate:
    case PersonIndexDeathDate: {
        const bool birth = order == PersonIndexBirthDate;
        labelKey = birth ? "STR_BIRTHDATE" : "STR_DEATHDATE";
        // The pair compares the date first and the name second. People with the same date are
        // therefore in name order, and so are the undated ones, who share one key at the end. If
        // the names are equal too, id order remains.
        SortByKey<PersonIndexEntry, std::pair<int32_t, std::string>>(
            entries, [birth](const PersonIndexEntry& entry) {
                return std::make_pair(DateKey(birth ? entry.Birth : entry.Death),
                                      NameKey(entry.Name));
            });
        break;
    }
    default:
        break; // collected in id order
    }

    RtfWriter writer = context.StartDocument(
        RtfPortrait, FormatStr(TextTable::Msg, "MSG_PINDX_TITLE", OrderLabel(labelKey)));
    const std::string headers[] = {GetGeneralStr("STR_PIDABBREV"), GetGeneralStr("STR_NAMEOF_PER"),
                                   GetGeneralStr("STR_SEX"),       GetGeneralStr("STR_BIRTHDATE"),
                                   GetGeneralStr("STR_DEATHDATE"), GetKinStr("REL_P_PLURAL")};
    // The header has six cells but the data rows have seven. The last heading runs from 8160 to
    // 9630 and covers two columns of 735 each, the father's id up to 8895 and the mother's up to
    // 9630.
    const RtfCell header[] = {{headers[0], 600},
                              {headers[1], 4300, RtfAlign::Left},
                              {headers[2], 4900, RtfAlign::Centre},
                              {headers[3], 6530, RtfAlign::Right},
                              {headers[4], 8160, RtfAlign::Right},
                              {headers[5], 9630, RtfAlign::Centre}};
    writer.ListHeaderRow(header);
    writer.StartListRows();

    // The ids have columns of their own, so the names go without them
    // whatever Report Setup says.
    const uint16_t nameOptions = 7;
    SubstitutedDates notes;
    ReportLoop loop(context.Progress, entries.size(), PersonIndexProgressThreshold,
                    "MSG_NUMBERPINDX", "MSG_PRGRSPINDX");
    for (const PersonIndexEntry& entry : entries) {
        if (!loop.Next())
            break;
        const PersonRowTexts texts = MakePersonRowTexts(entry, nameOptions, notes);
        // A parent who is not found comes back as null and leaves the cell empty.
        const BirthParents parents = GetBirthParents(context.Store, entry.Person->ID);
        const std::string father = parents.Father ? std::to_string(parents.Father->ID) : "";
        const std::string mother = parents.Mother ? std::to_string(parents.Mother->ID) : "";
        // The fourth value marks the name as RTF already; the other cells hold plain text.
        const RtfCell cells[] = {{texts.Id, 600},
                                 {texts.NameRtf, 4300, RtfAlign::Left, true},
                                 {texts.Sex, 4900, RtfAlign::Centre},
                                 {texts.Birth, 6530, RtfAlign::Right},
                                 {texts.Death, 8160, RtfAlign::Right},
                                 {father, 8895, RtfAlign::Right},
                                 {mother, 9630, RtfAlign::Right}};
        writer.ListDataRow(cells);
    }
    // The flags were set while rows were written, so after an abort the footnote reflects only the
    // rows that are in the report.
    WriteSubstituteNotes(writer, notes);
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

namespace {

// One row of the family index. First and Second are in display order, not in record order, and are
// null for an undefined partner or one missing from the store; a name can be null even when its
// person is not.
struct FamilyIndexEntry
{
    RecordId Family = 0;
    const GenPerson* First = nullptr;
    const GenPerson* Second = nullptr;
    const GenName* FirstName = nullptr;
    const GenName* SecondName = nullptr;
    GenDate Union;
};

std::vector<FamilyIndexEntry> CollectFamilyIndexEntries(const RecordStore& store)
{
    std::vector<FamilyIndexEntry> entries;
    entries.reserve(store.Families.Items().size());
    for (const auto& [id, family] : store.Families.Items()) {
        FamilyIndexEntry entry;
        entry.Family = id;
        entry.First = family.PrimeID != 0 ? store.People.Find(family.PrimeID) : nullptr;
        entry.Second = family.PartnerID != 0 ? store.People.Find(family.PartnerID) : nullptr;
        // A man first and a woman second; a couple of one sex always
        // changes places.
        if (SwapsForManFirst(entry.First, entry.Second))
            std::swap(entry.First, entry.Second);
        // The names are looked up after the swap, so that each one belongs to the person now in
        // its place.
        if (entry.First != nullptr)
            entry.FirstName = GetPreferredName(store.Names, entry.First->ID);
        if (entry.Second != nullptr)
            entry.SecondName = GetPreferredName(store.Names, entry.Second->ID);
        entries.push_back(entry);
    }
    size_t at = 0;
    // The same forward merge as for people, with the family id as the key. Only the first of the
    // two dates is kept; a family that is not visited has an unset union date.
    VisitUnionDates(store.FamilyFacts, [&](RecordId owner, const GenDate& start, const GenDate&) {
        while (at < entries.size() && entries[at].Family < owner)
            ++at;
        if (at < entries.size() && entries[at].Family == owner)
            entries[at].Union = start;
    });
    return entries;
}

} // namespace

// Besides sorting, it scans all entries before the header is written, because the headings depend
// on what the whole list contains.
ReportDocument BuildFamilyIndexReport(ReportContext& context, int order)
{
    std::vector<FamilyIndexEntry> entries = CollectFamilyIndexEntries(context.Store);
    switch (order) {
    case FamilyIndexFirstPartner:
    case FamilyIndexSecondPartner: {
        const bool first = order == FamilyIndexFirstPartner;
        // The key follows the partners as displayed, after any swap. Families without a name on
        // that side come first, in id order.
        SortByKey<FamilyIndexEntry, std::string>(entries, [first](const FamilyIndexEntry& entry) {
            return NameKey(first ? entry.FirstName : entry.SecondName);
        });
        break;
    }
    case FamilyIndexUnionDate:
        // Collected in id order, so equal dates stay in id order.
        SortByKey<FamilyIndexEntry, int32_t>(
            entries, [](const FamilyIndexEntry& entry) { return DateKey(entry.Union); });
        break;
    default:
        break;
    }

    bool sameSex = false;
    bool substitutedUnion = false;
    for (const FamilyIndexEntry& entry : entries) {
        const int firstSex = entry.First != nullptr ? entry.First->BirthSex : 0;
        const int secondSex = entry.Second != nullptr ? entry.Second->BirthSex : 0;
        // A single couple with equal codes switches both headings to numbered partners for the
        // whole report. A missing partner counts as 0, so a family with neither partner has this
        // effect as well.
        sameSex = sameSex || firstSex == secondSex;
        substitutedUnion = substitutedUnion || IsSubstitute(entry.Union);
    }
    const std::string firstHeading = sameSex ? FormatStr(TextTable::General, "STR_PARTNER_NUM", 1)
                                             : GetGeneralStr("STR_PARTNERMALE");
    const std::string secondHeading = sameSex ? FormatStr(TextTable::General, "STR_PARTNER_NUM", 2)
                                              : GetGeneralStr("STR_PARTNERFEMALE");
    std::string label = GetGeneralStr("STR_NUMERIC");
    // The title reuses the column heading, so a report sorted by the first partner names it in the
    // same words as the column. This is why the headings are made first.
    if (order == FamilyIndexFirstPartner)
        label = firstHeading;
    else if (order == FamilyIndexSecondPartner)
        label = secondHeading;
    else if (order == FamilyIndexUnionDate)
        label = GetGeneralStr("STR_MARRYDATE");

    RtfWriter writer =
        context.StartDocument(RtfPortrait, FormatStr(TextTable::Msg, "MSG_FINDX_TITLE", label));
    const std::string idHeading = GetGeneralStr("STR_FIDABBREV");
    const std::string pidHeading = GetGeneralStr("STR_PIDABBREV");
    // The raised star ties the column to the footnote below the list. As this string contains RTF
    // codes, the text part is escaped here and the header cell is marked as RTF.
    const std::string dateHeading =
        substitutedUnion ? TextToRtf(GetGeneralStr("STR_UNIONDATE")) + "{\\super{\\~*}}"
                         : TextToRtf(GetGeneralStr("STR_MARRYDATE"));
    const RtfCell header[] = {{idHeading, 600},   {firstHeading, 3700},
                              {pidHeading, 4300}, {secondHeading, 7400},
                              {pidHeading, 8000}, {dateHeading, 9630, RtfAlign::Right, true}};
    writer.ListHeaderRow(header);
    writer.StartListRows();

    // The ids have columns of their own, so the names go without them
    // whatever Report Setup says.
    const uint16_t nameOptions = 7;
    ReportLoop loop(context.Progress, entries.size(), FamilyIndexProgressThreshold,
                    "MSG_NUMBERFINDX", "MSG_PRGRSFINDX");
    for (const FamilyIndexEntry& entry : entries) {
        if (!loop.Next())
            break;
        const std::string id = std::to_string(entry.Family);
        const std::string firstName =
            entry.FirstName != nullptr ? FormatNameText(*entry.FirstName, 1, nameOptions) : "";
        // The id depends on the person and not on the name, so a partner without a preferred name
        // still shows an id.
        const std::string firstId = entry.First != nullptr ? std::to_string(entry.First->ID) : "";
        const std::string secondName =
            entry.SecondName != nullptr ? FormatNameText(*entry.SecondName, 1, nameOptions) : "";
        const std::string secondId =
            entry.Second != nullptr ? std::to_string(entry.Second->ID) : "";
        const std::string date = entry.Union.IsSet() ? entry.Union.GetText() : "";
        const RtfCell cells[] = {{id, 600},        {firstName, 3700, RtfAlign::Left, true},
                                 {firstId, 4300},  {secondName, 7400, RtfAlign::Left, true},
                                 {secondId, 8000}, {date, 9630, RtfAlign::Right}};
        writer.ListDataRow(cells);
    }
    writer.NotesStart();
    // This flag comes from the scan of all entries, so the footnote agrees with the star in the
    // heading even if the run was stopped before a substituted date was printed.
    if (WriteSubstituteFootnote(writer, {.Marriage = substitutedUnion}, "RTF_FNEXPLAIN_UNION"))
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

// Lists name records and not people, so a person with three names gets three rows. Any order other
// than alphabetic gives the list by person.
ReportDocument BuildNameIndexReport(ReportContext& context, int order)
{
    std::vector<const GenName*> names;
    names.reserve(context.Store.Names.size());
    for (const auto& entry : context.Store.Names)
        names.push_back(&entry.second);
    // Whether a person has more names than one, known before any row is
    // written: only those people need remembering while rows are written.
    std::unordered_set<const GenName*> sharesPerson;
    // Comparing neighbours is enough as long as the store keeps a person's names together, so this
    // has to come before the sort. For persons 3, 3 and 4, the first comparison adds both names of
    // 3 and the second adds nothing.
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i]->PersonID == names[i - 1]->PersonID) {
            sharesPerson.insert(names[i]);
            sharesPerson.insert(names[i - 1]);
        }
    }
    std::string_view labelKey = "STR_PERSONALID";
    if (order == NameIndexAlphabetic) {
        labelKey = "STR_ALPHABETIC";
        SortByKey<const GenName*, std::string>(names,
                                               [](const GenName* name) { return NameKey(name); });
    }
    // By person, and a person's names by their text.
    else {
        // The id decides first and the name key only within one person, so an alternative name
        // never leaves its owner's group.
        SortByKey<const GenName*, std::pair<RecordId, std::string>>(names, [](const GenName* name) {
            return std::make_pair(name->PersonID, NameKey(name));
        });
    }

    RtfWriter writer = context.StartDocument(
        RtfPortrait, FormatStr(TextTable::Msg, "MSG_NMIDX_BASIC", OrderLabel(labelKey)));
    const std::string headers[] = {
        GetGeneralStr("STR_PIDABBREV"),  GetGeneralStr("STR_NAME"),
        GetGeneralStr("STR_TYPE"),       GetGeneralStr("STR_NAMETITLE"),
        GetGeneralStr("STR_NAMESUFFIX"), GetGeneralStr("STR_NAMEFAMILIAR"),
        GetGeneralStr("STR_DATE")};
    // The header and the data rows share these edges, which keeps the columns aligned. Only the
    // last column, the date, is set to the right.
    const std::array<int, 7> edges = {600, 3200, 4200, 5460, 6860, 8000, 9630};
    std::array<RtfCell, 7> header;
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = {headers[i], edges[i],
                     i + 1 == header.size() ? RtfAlign::Right : RtfAlign::Left};
    writer.ListHeaderRow(header);
    writer.StartListRows();

    const std::string nameless = TextToRtf(GetGeneralStr("STR_NAMELESS"));
    std::unordered_set<RecordId> seen;
    bool severalNames = false;
    ReportLoop loop(context.Progress, names.size(), NameIndexProgressThreshold, "MSG_NMBRNMIDX",
                    "MSG_PRGRSNMIDX");
    for (const GenName* name : names) {
        if (!loop.Next())
            break;
        // The insert fails when the person already has a row. If person 3 has names in rows 1 and
        // 8, row 1 records the id and row 8 sets the flag. A run stopped at row 5 leaves it unset,
        // and the footnote out.
        if (sharesPerson.count(name) != 0 && !seen.insert(name->PersonID).second)
            severalNames = true;
        const std::string id = std::to_string(name->PersonID);
        const std::string text =
            name->Given.empty() && name->Surname.empty() ? nameless : FormatNameText(*name, 1, 1);
        const std::string date = name->Date.IsSet() ? name->Date.GetText() : "";
        // Starting from the header copies its edges and alignment, and then the seven texts are
        // replaced. Cell 1 is set as a whole because it alone holds RTF.
        std::array<RtfCell, 7> cells = header;
        cells[0].Text = id;
        cells[1] = {text, edges[1], RtfAlign::Left, true};
        cells[2].Text = NameTypes().Abbreviation(name->Type);
        cells[3].Text = name->Title;
        cells[4].Text = name->Suffix;
        cells[5].Text = name->Familiar;
        cells[6].Text = date;
        writer.ListDataRow(cells);
    }
    writer.NotesStart();
    if (severalNames) {
        writer.Raw(RtfText("RTF_FNNAMESID_BASIC"));
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
