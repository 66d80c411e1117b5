/*
 * Prepares the sorted list of people for the relationship calculator, works out how two of them
 * are related, and lays the result out as a rich text report. BuildCalcPeople gathers all dates,
 * then attaches names and dates to each person and sorts; GroupBySurname relies on that order to
 * form its runs. The entries hold pointers into the store and the date arrays, so both must
 * outlive them unchanged. The report works out no relationship itself: it prints the lines and the
 * sentence that a callback supplies when the run starts.
 */
#include "maintenance/relationship_calc.h"

#include "model/clock.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/preferred_names.h"
#include "model/relationship_text.h"
#include "model/services.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Serves both as the sort prefix and as the group text, so people without a surname sort near the
// front and share a heading.
constexpr std::string_view NoSurnameGroup = "...";
constexpr uint16_t ReportHeadNameOptions = 23;

// Folds A-Z only. Other bytes stay as they are, so accented capitals and small letters still sort
// apart.
std::string FoldAz(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

// "Reference: name" and "Relative: name" above the sentence.
std::string PersonLine(const RecordStore& store, std::string_view label, const GenPerson* person,
                       uint16_t nameOptions)
{
    // FormatPersonName already returns rich text here, so the name is not escaped again below;
    // only the label is. Without a person the label stands alone.
    const std::string name =
        person != nullptr ? FormatPersonName(&store.Names, person->ID, MarkupRtf, nameOptions)
                          : std::string();
    return "\\ltrpar\\fs20{\\b " + TextToRtf(label) + ":\\b0}{ " + name +
           "}\\par \\pard\\plain\\fs18\n";
}

// Units are twips, twenty to a point: 28 is a padding of 1.4 points on each side.
constexpr std::string_view RowPadding = "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3"
                                        "\\trpaddb28\\trpaddfr3\\trpaddr28\n";

// The \cellx values are right edges measured from the left margin, not widths: 3185, 4815, 8000
// and 9630 give columns of 3185, 1630, 3185 and 1630 twips. DataRow repeats the same edges, and
// the two must change together or the columns no longer line up. \trhdr repeats the row at the top
// of each page the table runs on to.
std::string HeaderRow()
{
    const std::string borders = "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10"
                                "\\brdrcf8\\clcbpat11";
    const std::string reference = TextToRtf(GetGeneralStr("STR_REFERENCE"));
    const std::string born = TextToRtf(GetGeneralStr("STR_BORN"));
    const std::string relative = TextToRtf(GetKinStr("REL_RELATE"));
    return "\\trowd\\trhdr" + std::string(RowPadding) + borders + "\\cellx3185\n" + borders +
           "\\clpadfr3\\clpadr142\\cellx4815\n" + borders + "\\cellx8000\n" + borders +
           "\\clpadfr3\\clpadr142\\cellx9630\n"
           "\\pard\\intbl\\fs18 {\\b " +
           reference +
           "\\b0}\\cell\n"
           "\\pard\\intbl\\fs18 \\qr{\\b " +
           born +
           "\\b0}\\cell\n"
           "\\pard\\intbl\\fs18 {\\b " +
           relative +
           "\\b0}\\cell\n"
           "\\pard\\intbl\\fs18 \\qr{\\b " +
           born + "\\b0}\\cell\n\\row\n";
}

struct LineCells
{
    std::string Name;
    std::string Born;
};

// The name and birth date of entry row of a line, escaped; the name bold in
// row 0. Marks when the date is a substitute.
LineCells CellsOf(const RecordStore& store, const RelationshipReportInput& input,
                  const PersonList& line, size_t row, uint16_t nameOptions, bool& substituted)
{
    LineCells cells;
    // The shorter line runs out first. Empty texts then give blank cells, and the row still has
    // its four.
    if (row >= line.size() || line[row] == nullptr)
        return cells;
    const RecordId id = line[row]->ID;
    cells.Name = TextToRtf(GetPersonNameStyled(&store.Names, id, nameOptions));
    // Added after escaping, as TextToRtf would otherwise turn the control words into visible text.
    if (row == 0)
        cells.Name = "\\b " + cells.Name + "\\b0 ";
    if (input.BirthDates != nullptr)
        if (const GenDate* birth = input.BirthDates->Find(id)) {
            cells.Born = TextToRtf(birth->GetText());
            // Only ever switched on: one flag gathers over all rows and both lines, and decides on
            // the footnote after the table.
            substituted = substituted || (birth->Flags & GenDate::SubstituteFlag) != 0;
        }
    return cells;
}

// Expects texts that are already escaped, as CellsOf makes them, and puts them in unchanged.
std::string DataRow(const LineCells& reference, const LineCells& relative)
{
    const std::string border = "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8";
    return "\\trowd" + std::string(RowPadding) + border + "\\cellx3185\n" + border +
           "\\clpadfr3\\clpadr142\\cellx4815\n" + border + "\\cellx8000\n" + border +
           "\\clpadfr3\\clpadr142\\cellx9630\n"
           "\\pard\\intbl\\fs18 \\ql{" +
           reference.Name + "}\\cell\n\\pard\\intbl\\fs18 \\qr{" + reference.Born +
           "}\\cell\n\\pard\\intbl\\fs18 \\ql{" + relative.Name +
           "}\\cell\n\\pard\\intbl\\fs18 \\qr{" + relative.Born + "}\\cell\n\\row\n";
}

} // namespace

// The two arrays run in parallel, the date at a position belonging to the id at the same position.
// Adding may move the dates in memory, so pointers from Find hold only once the last date is in.
void PersonDates::Add(RecordId personId, const GenDate& date)
{
    ids_.push_back(personId);
    dates_.push_back(date);
}

const GenDate* PersonDates::Find(RecordId personId) const
{
    // Finds the first id not below the one sought. With ids 3, 7 and 9, looking for 7 gives
    // position 1, while looking for 5 also stops at 7, which differs, so the answer is null.
    const auto found = std::lower_bound(ids_.begin(), ids_.end(), personId);
    if (found == ids_.end() || *found != personId)
        return nullptr;
    return &dates_[static_cast<size_t>(found - ids_.begin())];
}

const GenDate* CalcPeople::BirthOf(RecordId personId) const
{
    return BirthDates.Find(personId);
}

// A person without a name gets the empty key and so sorts before everybody else. A name without
// surname whose text is "Anna" gives "...anna".
std::string CalcPersonSortKey(const CalcPerson& entry, uint16_t nameOptions)
{
    if (entry.Name == nullptr)
        return {};
    std::string key = entry.Name->GetText(nameOptions);
    if (entry.Name->Surname.empty())
        key.insert(0, NoSurnameGroup);
    return FoldAz(std::move(key));
}

CalcPeople BuildCalcPeople(const RecordStore& store, const DisplaySettings& display)
{
    CalcPeople people;
    people.NameOptions = display.NameOptions(name_options::Default);
    // The dates BuildBirthDeathMaps would give, in one pass, without a map.
    VisitBirthDeathDates(store.PersonalFacts,
                         [&people](RecordId id, const GenDate& birth, const GenDate& death) {
                             // Unset dates are not stored, so a null from Find means there is no
                             // date. The walk must come in ascending id order, as Add requires.
                             if (birth.IsSet())
                                 people.BirthDates.Add(id, birth);
                             if (death.IsSet())
                                 people.DeathDates.Add(id, death);
                         });
    const PreferredNames names(store.Names);
    // Each key is made once and sorted beside its entry; the id order of
    // the walk breaks ties.
    struct Keyed
    {
        std::string Key;
        CalcPerson Entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(store.People.size());
    for (const auto& [id, person] : store.People) {
        Keyed& item = keyed.emplace_back();
        item.Entry.Person = &person;
        item.Entry.Name = names.Of(id);
        // Both date arrays are complete by now; a date added after this point could leave these
        // pointers dangling.
        item.Entry.Birth = people.BirthDates.Find(id);
        item.Entry.Death = people.DeathDates.Find(id);
        item.Key = CalcPersonSortKey(item.Entry, people.NameOptions);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int order = a.Key.compare(b.Key); order != 0)
            return order < 0;
        // Ids are unique, so no two entries compare equal, and the order is the same on every run
        // although std::sort is not stable.
        return a.Entry.Person->ID < b.Entry.Person->ID;
    });
    people.Entries.reserve(keyed.size());
    for (const Keyed& item : keyed)
        people.Entries.push_back(item.Entry);
    // Moving the vectors inside hands over their memory as it is, so the entries' date pointers
    // stay good in the caller's object.
    return people;
}

// Takes one pass and compares each entry with the last group only. Group texts are compared with
// their case while sort keys are folded, so neighbours Hill, Hill, HILL, Hill give three groups:
// Hill from 0 with 2, HILL from 2 with 1, Hill from 3 with 1. First is an index into these entries
// and goes stale when they are sorted again.
std::vector<SurnameGroup> GroupBySurname(const std::vector<CalcPerson>& entries)
{
    std::vector<SurnameGroup> groups;
    for (size_t i = 0; i < entries.size(); ++i) {
        const GenName* name = entries[i].Name;
        const std::string_view text = name == nullptr || name->Surname.empty()
                                          ? NoSurnameGroup
                                          : std::string_view(name->Surname);
        // A new group starts with count 0, because the line below counts its first entry like any
        // other.
        if (groups.empty() || groups.back().Text != text)
            groups.push_back({std::string(text), i, 0});
        ++groups.back().Count;
    }
    return groups;
}

std::string CalcPersonText(const CalcPerson& entry, uint16_t nameOptions)
{
    std::string text =
        entry.Name != nullptr ? entry.Name->GetText(nameOptions) : GetGeneralStr("STR_UNNAMED");
    // Either pointer may be null; an unset GenDate then takes the place of the missing date.
    const std::string dates = FormatLifeDates(entry.Birth != nullptr ? *entry.Birth : GenDate{},
                                              entry.Death != nullptr ? *entry.Death : GenDate{}, 1);
    if (!dates.empty())
        text += "  - " + dates;
    return text;
}

RelationshipCalculation CalculateRelationship(const RecordStore& store, const GenPerson* reference,
                                              const GenPerson* relative,
                                              const DisplaySettings& display, Progress& progress,
                                              const Services& services)
{
    RelationshipCalculation calculation;
    calculation.Relation = FindRelationshipPaths(
        store, reference, relative, &calculation.ReferenceLine, &calculation.RelativeLine, progress,
        services.Time(), services.Messages());
    // A walk that was cut short may have filled the lines in part, so they are emptied. Relation
    // is kept, and its Status still tells the caller how the walk ended.
    if (calculation.Relation.Status != WalkStatus::Complete) {
        calculation.Complete = false;
        calculation.ReferenceLine.clear();
        calculation.RelativeLine.clear();
        return calculation;
    }
    calculation.SentenceRtf =
        FormatRelationshipText(store, calculation.Relation, MarkupRtf, display);
    return calculation;
}

ReportDocument BuildRelationshipReport(ReportContext& context, const RelationshipReportInput& input)
{
    const RecordStore& store = context.Store;
    const uint16_t headNames = context.Display.NameOptions(ReportHeadNameOptions);
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_RELNCALC_TITLE"));
    writer.Raw(PersonLine(store, GetGeneralStr("STR_REFERENCE"), input.Reference, headNames));
    writer.Raw(PersonLine(store, GetKinStr("REL_RELATE"), input.Relative, headNames));

    std::string sentence = input.SentenceText;
    // A line end written as CR LF thus reaches TextToRtf as a single LF.
    std::erase(sentence, '\r');
    writer.Raw("\\par " + TextToRtf(sentence) + "\\par ");
    writer.Raw("\\par \\ltrpar\\fs18{\\b " + TextToRtf(GetMsgStr("MSG_RELNCALC_LOD")) +
               "\\b0}\\par \\pard\\plain\\fs18\n\\pard\\plain\\fs18\n");

    writer.Raw(HeaderRow());
    bool substituted = false;
    const uint16_t nameOptions = context.Display.NameOptions(name_options::Default);
    // The longer line sets the number of rows: lines of 3 and 5 people give 5 rows, the last two
    // with blank cells on the left.
    const size_t rows = std::max(input.ReferenceLine.size(), input.RelativeLine.size());
    for (size_t row = 0; row < rows; ++row) {
        const LineCells reference =
            CellsOf(store, input, input.ReferenceLine, row, nameOptions, substituted);
        const LineCells relative =
            CellsOf(store, input, input.RelativeLine, row, nameOptions, substituted);
        writer.Raw(DataRow(reference, relative));
    }
    writer.Raw("\\pard\\plain\\fs20\n");
    // The footnote is written only when at least one date printed in the table was a substitute.
    if (substituted) {
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_BASIC"));
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_BIRTH"));
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    writer.Raw("\\par ");
    // Finishing needs the writer with its text still inside, so Take comes last.
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

// The source is kept and called at every run, not at registration, so each report shows the
// calculator as it stands then. Whatever the source refers to must live as long as the
// registration, and the people and dates its input points to must last until the report is built.
void RegisterRelationshipReport(ReportGeneratorRegistry& registry,
                                std::function<RelationshipReportInput()> source)
{
    registry.Register(RelationshipReportId,
                      [source = std::move(source)](ReportContext& context, const ReportArgs&) {
                          return BuildRelationshipReport(context, source());
                      });
}

} // namespace kestrin
