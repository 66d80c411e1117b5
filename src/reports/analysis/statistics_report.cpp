#include "reports/analysis/statistics_report.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/progress.h"
#include "reports/analysis/statistics_data.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace kestrin {

namespace {

bool BracesBalance(std::string_view rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// A formatted message line as RTF: escaped, its tab a real tab stop.
std::string RtfLine(std::string_view text)
{
    const std::string escaped = TextToRtf(text);
    std::string out;
    out.reserve(escaped.size() + 8);
    for (const char c : escaped) {
        if (c == '\t')
            out += "\\tab ";
        else
            out += c;
    }
    return out;
}

class StatisticsWriter
{
  public:
    StatisticsWriter(const RecordStore& store, const StatisticsData& data, std::string& out)
        : store_(store), data_(data), out_(out)
    {
    }

    void WriteBody()
    {
        AgeAtDeath();
        ChildDeaths();
        AgeChart();
        AgeSection("STAT_PARTAGEMAR", data_.MarriageAges,
                   {"STAT_HUSAVGPLUS", "STAT_WIFEAVGPLUS", "STAT_OVRLAVGPPL", "STAT_HUSYNGPLUS",
                    "STAT_OLDHUSBPLUS", "STAT_WIFEYNGPLUS", "STAT_OLDWIFEPLUS"});
        AgeSection("STAT_PARTAGEKIDS", data_.ParentAges,
                   {"STAT_FATHAVGPLUS", "STAT_MOTHAVGPLUS", "STAT_OVRLAVGKIDS", "STAT_FATHYNGPLUS",
                    "STAT_OLDFATHPLUS", "STAT_MOTHYNGPLUS", "STAT_OLDMOTHPLUS"});
        ChildrenBySex();
        Fertility();
        GivenNames();
        Surnames();
        FactTypes();
        Dimensions();
        out_ += RtfMessageFragment("RTF_FNDEVIATION");
        out_ += "\\par ";
    }

  private:
    struct AgeKeys
    {
        std::string_view Male, Female, Overall, YoungestMale, OldestMale, YoungestFemale,
            OldestFemale;
    };

    void Heading(std::string_view key)
    {
        out_ += "\\pard\\plain\\fs20{\\b ";
        out_ += TextToRtf(GetMsgStr(key));
        out_ += "\\b0}\\fs18\\par \\pard\\plain\\fs18\n";
    }

    void DottedLine(std::string_view text)
    {
        out_ += "\\tldot\\tx3969\\li3970\\fi-3970{";
        out_ += RtfLine(text);
        out_ += "}\\par\n";
    }

    void PlainLine(std::string_view text)
    {
        out_ += '{';
        out_ += RtfLine(text);
        out_ += "}\\par\n";
    }

    void SectionEnd() { out_ += "\\par "; }

    void AverageLine(std::string_view key, const AgeGroup& group)
    {
        DottedLine(FormatStr(TextTable::Msg, key, group.Mean, group.Deviation, group.Count));
    }

    void HolderLine(std::string_view key, const AgeHolder& holder)
    {
        if (holder.Person == 0 || FindPersonById(store_.People, holder.Person) == nullptr)
            return;
        DottedLine(FormatStr(TextTable::Msg, key, holder.Age, PersonName(holder.Person)));
    }

    std::string PersonName(RecordId id) const { return GetPersonName(&store_.Names, id); }

    void AgeLines(const AgeBlock& block, const AgeKeys& keys)
    {
        AverageLine(keys.Male, block.Male);
        AverageLine(keys.Female, block.Female);
        AverageLine(keys.Overall, block.Overall);
        HolderLine(keys.YoungestMale, block.YoungestMale);
        HolderLine(keys.OldestMale, block.OldestMale);
        HolderLine(keys.YoungestFemale, block.YoungestFemale);
        HolderLine(keys.OldestFemale, block.OldestFemale);
    }

    void AgeSection(std::string_view heading, const AgeBlock& block, const AgeKeys& keys)
    {
        Heading(heading);
        AgeLines(block, keys);
        SectionEnd();
    }

    void AgeAtDeath()
    {
        AgeSection("STAT_DEATHX12", data_.DeathAges,
                   {"STAT_MALEAVGPLUS", "STAT_FEMAVGPLUS", "STAT_OVRLAVGPPL", "STAT_MALEYNGPLUS",
                    "STAT_OLDMALEPLUS", "STAT_FEMYNGPLUS", "STAT_OLDFEMPLUS"});
    }

    void ChildDeaths()
    {
        Heading("STAT_KIDDEATH");
        PlainLine(FormatStr(TextTable::Msg, "STAT_KIDUNDR1", data_.ChildrenUnder1));
        PlainLine(FormatStr(TextTable::Msg, "STAT_KIDLESS12", data_.ChildrenUnder12));
        SectionEnd();
    }

    void AgeChart()
    {
        const int64_t largest =
            *std::max_element(data_.AgeAtDeathBands.begin(), data_.AgeAtDeathBands.end());
        if (largest <= 0)
            return;
        Heading("STAT_AADCHART");
        for (int band = 0; band < AgeBandCount; ++band) {
            const int64_t count = data_.AgeAtDeathBands[band];
            fmt::format_to(
                std::back_inserter(out_),
                "{{\\trowd \\trpaddft3\\trpaddt14\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb14"
                "\\trpaddfr3\\trpaddr56\n"
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                "\\clbrdrl\\brdrs\\brdrw10\\cellx1000\n"
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                "\\clcbpat11\\cellx{}\n"
                "\\cellx9630\n"
                "\\pard\\intbl\\qc {{{}}}\\cell\n"
                "\\pard\\intbl \\cell\n"
                "\\pard\\intbl {{{}}}\\cell\n"
                "\\row}}\n",
                AgeBarRightEdge(count, largest), AgeBandLabel(band), count);
        }
        out_ += "\\pard";
        SectionEnd();
    }

    void ChildrenBySex()
    {
        Heading("STAT_KIDSEX");
        PlainLine(FormatStr(TextTable::Msg, "STAT_MALEKIDNUM", data_.MaleChildren));
        PlainLine(FormatStr(TextTable::Msg, "STAT_FEMKIDNUM", data_.FemaleChildren));
        if (data_.IntersexChildren > 0)
            PlainLine(FormatStr(TextTable::Msg, "STAT_INTERKIDNUM", data_.IntersexChildren));
        if (data_.MaleChildren > 0 && data_.FemaleChildren > 0) {
            const double ratio =
                static_cast<double>(data_.MaleChildren) / static_cast<double>(data_.FemaleChildren);
            PlainLine(FormatStr(TextTable::Msg, "STAT_KIDRATIO", ratio));
        }
        SectionEnd();
    }

    // The couple in stored order, as plain names.
    std::string CoupleText(RecordId familyId) const
    {
        const GenFamily* family = FindFamilyById(store_.Families, familyId);
        if (family == nullptr)
            return GetGeneralStr("STR_UNDEFINED");
        return PersonName(family->PrimeID) + " & " + PersonName(family->PartnerID);
    }

    void Fertility()
    {
        const CountHolder& father = data_.MostChildrenOfFather;
        const CountHolder& mother = data_.MostChildrenOfMother;
        const CountHolder& family = data_.MostChildrenInFamily;
        if (father.Count <= 0 && mother.Count <= 0 && family.Count <= 0)
            return;
        Heading("STAT_FERTILE");
        if (father.Count > 0)
            DottedLine(FormatStr(TextTable::Msg, "STAT_FATHKIDSPLUS", father.Count,
                                 PersonName(father.Id)));
        if (mother.Count > 0)
            DottedLine(FormatStr(TextTable::Msg, "STAT_MOTHKIDSPLUS", mother.Count,
                                 PersonName(mother.Id)));
        if (family.Count > 0)
            PlainLine(FormatStr(TextTable::Msg, "STAT_MOSTKIDSPLUS", family.Count,
                                CoupleText(family.Id)));
        SectionEnd();
    }

    void GivenNames()
    {
        Heading("STAT_GVNNUM");
        PlainLine(FormatStr(TextTable::Msg, "STAT_UNIQGIVEN",
                            static_cast<int64_t>(data_.GivenNames.size())));
        SectionEnd();
        const std::vector<GivenNameGroup> groups = GroupFrequentGivenNames(data_.GivenNames);
        for (const GivenNameGroup& group : groups) {
            std::string names;
            for (const std::string& name : group.Names) {
                if (!names.empty())
                    names += ", ";
                names += name;
            }
            fmt::format_to(std::back_inserter(out_),
                           "\\tqr\\tx600\\tqr\\tx1560\\li1900\\lin1900\\fi-1990\\fs18{{\\tab "
                           "{}\\tab ({:.1f}%)\\tab {}}}\\par \\pard \n",
                           group.Count, Percentage(group.Count, data_.GivenNameWords),
                           TextToRtf(names));
        }
        if (!groups.empty()) {
            SectionEnd();
            PlainLine(GetMsgStr("STAT_GVN1OR2"));
        }
    }

    static constexpr std::string_view SurnameRowStart =
        "\\trowd\\trgaph50\\trpaddft3\\trpaddt1\\trpaddfl3\\trpaddl1\\trpaddfb3\\trpaddb1"
        "\\trpaddfr3\\trpaddr28\n";

    void Cell(std::string_view align, std::string_view rtf)
    {
        out_ += "\\pard\\intbl\\fs18 ";
        out_ += align;
        out_ += '{';
        out_ += rtf;
        out_ += "}\\cell\n";
    }

    void CellEdges(std::initializer_list<int> edges, std::string_view shade)
    {
        int column = 0;
        for (const int edge : edges) {
            // The name column of each group keeps a gap from the figures.
            if (column % 3 == 2)
                out_ += "\\clpadft3\\clpadt142";
            out_ += shade;
            fmt::format_to(std::back_inserter(out_), "\\cellx{}\n", edge);
            ++column;
        }
    }

    void Surnames()
    {
        const SurnameTable table = CollectFrequentSurnames(store_);
        if (table.Entries.empty())
            return;
        const size_t rows = table.Entries.size() / 3;
        SectionEnd();
        Heading("STAT_SURNNUM");
        PlainLine(FormatStr(TextTable::Msg, "STAT_UNIQSURN", table.Distinct, table.Frequent,
                            table.NameRecords));
        SectionEnd();
        out_ += "\\pard\\plain\\fs18\n";
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            CellEdges({600, 1450, 3210, 3810, 4660, 6420, 7020, 7870, 9630}, "");
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                Cell("\\qr", entry.All == 0 ? std::string(" ") : std::to_string(entry.All));
                Cell("\\qr",
                     entry.All == 0
                         ? std::string(" ")
                         : fmt::format("({:.1f}%)", Percentage(entry.All, table.NameRecords)));
                Cell("\\ql", entry.Text.empty() ? std::string(" ") : TextToRtf(entry.Text));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
        PlainLine(GetMsgStr("STAT_SURN1OR2"));
        SectionEnd();

        Heading("STAT_SURNSEXNUM");
        out_ += "\\pard\\plain\\fs18\n";
        static constexpr std::initializer_list<int> bySexEdges = {600,  1200, 3210, 3810, 4410,
                                                                  6420, 7020, 7620, 9630};
        out_ += SurnameRowStart;
        CellEdges(bySexEdges, "\\clcbpat5");
        const std::string male = TextToRtf(GetGeneralStr("STR_MALE_ABBREV"));
        const std::string female = TextToRtf(GetGeneralStr("STR_FEMALE_ABBREV"));
        for (int column = 0; column < 3; ++column) {
            Cell("\\qr", male);
            Cell("\\qr", female);
            Cell("\\ql", "");
        }
        out_ += "\\row\n";
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            CellEdges(bySexEdges, "");
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                const bool filler = entry.Text.empty() && entry.All == 0;
                Cell("\\qr", filler ? std::string(" ") : std::to_string(entry.Men));
                Cell("\\qr", filler ? std::string(" ") : std::to_string(entry.Women));
                Cell("\\ql", entry.Text.empty() ? std::string(" ") : TextToRtf(entry.Text));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
    }

    void FactTypes()
    {
        const std::vector<FactTypeCount> types = PadFactTypes(data_.FactTypes);
        if (types.empty())
            return;
        Heading("STAT_FACTNUM");
        out_ += "\\pard\\plain\\fs18\n";
        const size_t rows = types.size() / 3;
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            out_ += "\\cellx720\n\\clpadft3\\clpadt142\\cellx3210\n\\cellx3930\n"
                    "\\clpadft3\\clpadt142\\cellx6420\n\\cellx7140\n"
                    "\\clpadft3\\clpadt142\\cellx9630\n";
            for (int column = 0; column < 3; ++column) {
                const FactTypeCount& entry = ColumnMajorEntry(types, row, column);
                Cell("\\qr", entry.Count == 0 ? std::string(" ") : std::to_string(entry.Count));
                const std::string label = FactTypeLabel(entry.Code);
                Cell("\\ql", label.empty() ? std::string(" ") : TextToRtf(label));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
    }

    void Dimensions()
    {
        Heading("STAT_DBDIMS");
        for (const DimensionLine& line : DatabaseDimensions(store_))
            PlainLine(FormatStr(TextTable::Msg, line.Key, static_cast<uint64_t>(line.Count)));
    }

    const RecordStore& store_;
    const StatisticsData& data_;
    std::string& out_;
};

} // namespace

std::string RtfMessageFragment(std::string_view key)
{
    std::string text = GetMsgStr(key);
    if (!BracesBalance(text)) {
        const std::string* english = FindEnglishStr(TextTable::Msg, key);
        text = english != nullptr ? *english : std::string();
    }
    std::string out;
    out.reserve(text.size() + 8);
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = NextCodePoint(text, pos);
        if (ch < 0x80)
            out += static_cast<char>(ch);
        else
            AppendRtfChar(out, ch);
    }
    return out;
}

ReportDocument BuildStatisticsReport(ReportContext& context, const ReportArgs&)
{
    WaitCursorGuard wait;
    StatisticsData data(context.Store);
    data.GatherAll();
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("STAT_RPT"));
    StatisticsWriter(context.Store, data, writer.Document()).WriteBody();
    writer.NotesStart();
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

} // namespace kestrin
