/*
 * Fixes which sections the statistics have, in what order, and which are left out when there is
 * nothing to show. WriteStatisticsOutline takes figures that are already gathered, turns them into
 * finished lines and groups, and passes them to a StatisticsDocument, which decides only how they
 * look. The surnames are the exception: they are collected from the store during the run. The
 * helpers build the text lines, and the three constant tables hold the message keys of the age
 * sections.
 */
#include "reports/analysis/statistics_outline.h"

#include "text/formatter.h"

#include <algorithm>

namespace kestrin {

namespace {

// The seven pairs follow the order in which the writer picks them by index: three averages, then
// youngest and oldest male, youngest and oldest female. Moving a pair would put its text beside
// another figure.
constexpr AgeSectionWords DeathAges{"STAT_DEATHX12",
                                    {{{"STAT_MALEAVGPLUS", "STAT_MALEAVG"},
                                      {"STAT_FEMAVGPLUS", "STAT_FEMAVG"},
                                      {"STAT_OVRLAVGPPL", "STAT_OVRLAVG"},
                                      {"STAT_MALEYNGPLUS", "STAT_MALEYNG"},
                                      {"STAT_OLDMALEPLUS", "STAT_OLDMALE"},
                                      {"STAT_FEMYNGPLUS", "STAT_FEMYNG"},
                                      {"STAT_OLDFEMPLUS", "STAT_OLDFEM"}}}};
// Same positions as above, with husbands in the male places and wives in the female ones.
constexpr AgeSectionWords MarriageAges{"STAT_PARTAGEMAR",
                                       {{{"STAT_HUSAVGPLUS", "STAT_HUSAVG"},
                                         {"STAT_WIFEAVGPLUS", "STAT_WIFEAVG"},
                                         {"STAT_OVRLAVGPPL", "STAT_OVRLAVG"},
                                         {"STAT_HUSYNGPLUS", "STAT_HUSYNG"},
                                         {"STAT_OLDHUSBPLUS", "STAT_OLDHUSB"},
                                         {"STAT_WIFEYNGPLUS", "STAT_WIFEYNG"},
                                         {"STAT_OLDWIFEPLUS", "STAT_OLDWIFE"}}}};
constexpr AgeSectionWords ParentAges{"STAT_PARTAGEKIDS",
                                     {{{"STAT_FATHAVGPLUS", "STAT_FATHAVG"},
                                       {"STAT_MOTHAVGPLUS", "STAT_MOTHAVG"},
                                       {"STAT_OVRLAVGKIDS", "STAT_OVRLAVG"},
                                       {"STAT_FATHYNGPLUS", "STAT_FATHYNG"},
                                       {"STAT_OLDFATHPLUS", "STAT_OLDFATH"},
                                       {"STAT_MOTHYNGPLUS", "STAT_MOTHYNG"},
                                       {"STAT_OLDMOTHPLUS", "STAT_OLDMOTH"}}}};

std::vector<std::string> ChildDeathLines(const StatisticsData& data)
{
    return {FormatStr(TextTable::Msg, "STAT_KIDUNDR1", data.ChildrenUnder1),
            FormatStr(TextTable::Msg, "STAT_KIDLESS12", data.ChildrenUnder12)};
}

std::vector<std::string> ChildrenBySexLines(const StatisticsData& data)
{
    std::vector<std::string> lines{
        FormatStr(TextTable::Msg, "STAT_MALEKIDNUM", data.MaleChildren),
        FormatStr(TextTable::Msg, "STAT_FEMKIDNUM", data.FemaleChildren)};
    if (data.IntersexChildren > 0)
        lines.push_back(FormatStr(TextTable::Msg, "STAT_INTERKIDNUM", data.IntersexChildren));
    // The ratio needs both counts: without girls it would divide by zero, and without boys it
    // would just be 0. With 105 boys and 100 girls it is 1.05.
    if (data.MaleChildren > 0 && data.FemaleChildren > 0) {
        const double ratio =
            static_cast<double>(data.MaleChildren) / static_cast<double>(data.FemaleChildren);
        lines.push_back(FormatStr(TextTable::Msg, "STAT_KIDRATIO", ratio));
    }
    return lines;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += ", ";
        joined += name;
    }
    return joined;
}

void GivenNames(const StatisticsData& data, StatisticsDocument& document)
{
    const std::string distinct =
        FormatStr(TextTable::Msg, "STAT_UNIQGIVEN", static_cast<int64_t>(data.GivenNames.size()));
    std::vector<GivenNameLine> lines;
    // Percentage gets the count of one name, not the sum of the group: three names with 5 uses
    // each among 200 counted words show 2.5, not 7.5.
    for (const GivenNameGroup& group : GroupFrequentGivenNames(data.GivenNames))
        lines.push_back(
            {group.Count, Percentage(group.Count, data.GivenNameWords), JoinNames(group.Names)});
    // The document receives a view of these local lines, so it has to use them during the call.
    document.GivenNames(distinct, lines);
}

std::vector<std::string> DimensionLines(const RecordStore& store)
{
    std::vector<std::string> lines;
    for (const DimensionLine& line : DatabaseDimensions(store))
        lines.push_back(FormatStr(TextTable::Msg, line.Key, static_cast<uint64_t>(line.Count)));
    return lines;
}

} // namespace

void WriteStatisticsOutline(const RecordStore& store, const DisplaySettings& display,
                            const StatisticsData& data, StatisticsDocument& document,
                            MessageSink& messages)
{
    document.AgeSection(DeathAges, data.DeathAges);
    document.LineSection("STAT_KIDDEATH", ChildDeathLines(data));
    // The array has a fixed size above zero, so there is always an element to read.
    const int64_t largest =
        *std::max_element(data.AgeAtDeathBands.begin(), data.AgeAtDeathBands.end());
    // With no death counted in any band the chart is left out, as its bars are scaled by the
    // largest band.
    if (largest > 0)
        document.AgeChart(data.AgeAtDeathBands, largest);
    document.AgeSection(MarriageAges, data.MarriageAges);
    document.AgeSection(ParentAges, data.ParentAges);
    document.LineSection("STAT_KIDSEX", ChildrenBySexLines(data));
    const FertilityFigures fertility{data.MostChildrenOfFather, data.MostChildrenOfMother,
                                     data.MostChildrenInFamily};
    if (fertility.Father.Count > 0 || fertility.Mother.Count > 0 || fertility.Family.Count > 0)
        document.Fertility(fertility);
    GivenNames(data, document);
    const SurnameTable surnames = CollectFrequentSurnames(store, display, messages);
    // Without a frequent surname the whole section goes, including the line with the number of
    // distinct surnames.
    if (!surnames.Entries.empty())
        document.Surnames(surnames);
    // Padding is done here because the writer divides the list by three: 10 types become 12
    // entries, or 4 rows. No types at all means no section.
    const std::vector<FactTypeCount> types = PadFactTypes(data.FactTypes);
    if (!types.empty())
        document.FactTypes(types);
    document.Dimensions(DimensionLines(store));
    // Has to stay last: the HTML writer closes its outer element here.
    document.Closing();
}

} // namespace kestrin
