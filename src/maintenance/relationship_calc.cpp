#include "maintenance/relationship_calc.h"

#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/preferred_names.h"
#include "model/relationship_text.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <numeric>

namespace kestrin {

namespace {

constexpr std::string_view NoSurnameGroup = "...";
constexpr uint16_t ReportHeadNameOptions = 23;

const GenDate* Find(const DateMap& map, RecordId personId)
{
    const auto found = map.find(personId);
    return found == map.end() ? nullptr : &found->second;
}

std::string FoldAz(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

// "Reference: name" and "Relative: name" above the sentence.
std::string PersonLine(const RecordStore& store, std::string_view label, const GenPerson* person)
{
    const std::string name = person != nullptr ? FormatPersonName(&store.Names, person->ID,
                                                                  MarkupRtf, ReportHeadNameOptions)
                                               : std::string();
    return "\\ltrpar\\fs20{\\b " + TextToRtf(label) + ":\\b0}{ " + name +
           "}\\par \\pard\\plain\\fs18\n";
}

constexpr std::string_view RowPadding = "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3"
                                        "\\trpaddb28\\trpaddfr3\\trpaddr28\n";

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
                  const PersonList& line, size_t row, bool& substituted)
{
    LineCells cells;
    if (row >= line.size() || line[row] == nullptr)
        return cells;
    const RecordId id = line[row]->ID;
    cells.Name = TextToRtf(GetPersonName(&store.Names, id));
    if (row == 0)
        cells.Name = "\\b " + cells.Name + "\\b0 ";
    if (input.BirthDates != nullptr)
        if (const GenDate* birth = Find(*input.BirthDates, id)) {
            cells.Born = TextToRtf(birth->GetText());
            substituted = substituted || (birth->Flags & GenDate::SubstituteFlag) != 0;
        }
    return cells;
}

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

const GenDate* CalcPeople::BirthOf(RecordId personId) const
{
    return Find(BirthDates, personId);
}

std::string CalcPersonSortKey(const CalcPerson& entry)
{
    if (entry.Name == nullptr)
        return {};
    std::string key = entry.Name->GetFullText();
    if (entry.Name->Surname.empty())
        key.insert(0, NoSurnameGroup);
    return FoldAz(std::move(key));
}

CalcPeople BuildCalcPeople(const RecordStore& store)
{
    CalcPeople people;
    BuildBirthDeathMaps(store.PersonalFacts, people.BirthDates, people.DeathDates);
    const PreferredNames names(store.Names);
    std::vector<CalcPerson> unsorted;
    unsorted.reserve(store.People.size());
    std::vector<std::string> keys;
    keys.reserve(store.People.size());
    for (const auto& [id, person] : store.People) {
        CalcPerson& entry = unsorted.emplace_back();
        entry.Person = &person;
        entry.Name = names.Of(id);
        entry.Birth = Find(people.BirthDates, id);
        entry.Death = Find(people.DeathDates, id);
        keys.push_back(CalcPersonSortKey(entry));
    }
    // Sorted through an index so each key is made once; the id order of
    // the walk breaks ties.
    std::vector<size_t> order(unsorted.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    people.Entries.reserve(order.size());
    for (const size_t i : order)
        people.Entries.push_back(unsorted[i]);
    return people;
}

std::vector<SurnameGroup> GroupBySurname(const std::vector<CalcPerson>& entries)
{
    std::vector<SurnameGroup> groups;
    for (size_t i = 0; i < entries.size(); ++i) {
        const GenName* name = entries[i].Name;
        const std::string_view text = name == nullptr || name->Surname.empty()
                                          ? NoSurnameGroup
                                          : std::string_view(name->Surname);
        if (groups.empty() || groups.back().Text != text)
            groups.push_back({std::string(text), i, 0});
        ++groups.back().Count;
    }
    return groups;
}

std::string CalcPersonText(const CalcPerson& entry)
{
    std::string text =
        entry.Name != nullptr ? entry.Name->GetFullText() : GetGeneralStr("STR_UNNAMED");
    const std::string dates = FormatLifeDates(entry.Birth != nullptr ? *entry.Birth : GenDate{},
                                              entry.Death != nullptr ? *entry.Death : GenDate{}, 1);
    if (!dates.empty())
        text += "  - " + dates;
    return text;
}

RelationshipCalculation CalculateRelationship(const RecordStore& store, const GenPerson* reference,
                                              const GenPerson* relative, Progress& progress)
{
    RelationshipCalculation calculation;
    calculation.Relation =
        FindRelationshipPaths(store, reference, relative, &calculation.ReferenceLine,
                              &calculation.RelativeLine, progress);
    if (calculation.Relation.Status != WalkStatus::Complete) {
        calculation.Complete = false;
        calculation.ReferenceLine.clear();
        calculation.RelativeLine.clear();
        return calculation;
    }
    calculation.SentenceRtf = FormatRelationshipText(store, calculation.Relation, MarkupRtf);
    return calculation;
}

ReportDocument BuildRelationshipReport(ReportContext& context, const RelationshipReportInput& input)
{
    const RecordStore& store = context.Store;
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_RELNCALC_TITLE"));
    writer.Raw(PersonLine(store, GetGeneralStr("STR_REFERENCE"), input.Reference));
    writer.Raw(PersonLine(store, GetKinStr("REL_RELATE"), input.Relative));

    std::string sentence = input.SentenceText;
    std::erase(sentence, '\r');
    writer.Raw("\\par " + TextToRtf(sentence) + "\\par ");
    writer.Raw("\\par \\ltrpar\\fs18{\\b " + TextToRtf(GetMsgStr("MSG_RELNCALC_LOD")) +
               "\\b0}\\par \\pard\\plain\\fs18\n\\pard\\plain\\fs18\n");

    writer.Raw(HeaderRow());
    bool substituted = false;
    const size_t rows = std::max(input.ReferenceLine.size(), input.RelativeLine.size());
    for (size_t row = 0; row < rows; ++row) {
        const LineCells reference = CellsOf(store, input, input.ReferenceLine, row, substituted);
        const LineCells relative = CellsOf(store, input, input.RelativeLine, row, substituted);
        writer.Raw(DataRow(reference, relative));
    }
    writer.Raw("\\pard\\plain\\fs20\n");
    if (substituted) {
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_BASIC"));
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_BIRTH"));
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    writer.Raw("\\par ");
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

void RegisterRelationshipReport(ReportGeneratorRegistry& registry,
                                std::function<RelationshipReportInput()> source)
{
    registry.Register(RelationshipReportId,
                      [source = std::move(source)](ReportContext& context, const ReportArgs&) {
                          return BuildRelationshipReport(context, source());
                      });
}

} // namespace kestrin
