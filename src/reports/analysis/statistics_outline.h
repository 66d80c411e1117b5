#pragma once

// The statistics as one outline for both of their documents, the RTF report
// and the web site's page: which sections come in which order, when a
// section is left out, and the figures and texts each holds. A document
// writer says only how a section looks.

#include "reports/analysis/statistics_data.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The two wordings of one figure's line: the whole sentence with its
// figures, and the label the figures stand beside.
struct StatisticsWording
{
    std::string_view Sentence;
    std::string_view Label;
};

// An age section's title and the wordings of its lines: the averages of
// men, women and everyone, then the youngest and oldest man and woman.
struct AgeSectionWords
{
    std::string_view Title;
    std::array<StatisticsWording, 7> Lines;
};

// The largest families: the father and the mother of the most children, and
// the couple with the most.
struct FertilityFigures
{
    CountHolder Father;
    CountHolder Mother;
    CountHolder Family;
    static constexpr StatisticsWording FatherWords{"STAT_FATHKIDSPLUS", "STAT_FATHKIDS"};
    static constexpr StatisticsWording MotherWords{"STAT_MOTHKIDSPLUS", "STAT_MOTHKIDS"};
    static constexpr StatisticsWording FamilyWords{"STAT_MOSTKIDSPLUS", "STAT_MOSTKIDS"};
};

// The given names that share one count: the count, its share of every
// given name in percent, the names joined by ", ".
struct GivenNameLine
{
    int64_t Count = 0;
    double Percent = 0;
    std::string Names;
};

// A document the outline is written into.
class StatisticsDocument
{
  public:
    virtual ~StatisticsDocument() = default;
    virtual void AgeSection(const AgeSectionWords& words, const AgeBlock& block) = 0;
    // A titled section of plain lines.
    virtual void LineSection(std::string_view titleKey, std::span<const std::string> lines) = 0;
    // The bars of the ages at death; largest is above 0.
    virtual void AgeChart(std::span<const int64_t> bands, int64_t largest) = 0;
    virtual void Fertility(const FertilityFigures& figures) = 0;
    // The number of distinct given names, then the groups of the frequent
    // ones, most frequent first.
    virtual void GivenNames(std::string_view distinctLine,
                            std::span<const GivenNameLine> groups) = 0;
    // The frequent surnames, by number and by sex; the table is not empty.
    virtual void Surnames(const SurnameTable& table) = 0;
    // The fact types, padded to three columns; not empty.
    virtual void FactTypes(const std::vector<FactTypeCount>& types) = 0;
    // The sizes of the database, the last section.
    virtual void Dimensions(std::span<const std::string> lines) = 0;
    // The note that explains the deviations.
    virtual void Closing() = 0;
};

// Writes the gathered statistics into the document, section by section.
// Surnames are counted as the display shows them; running out of memory while
// counting them is told through messages.
void WriteStatisticsOutline(const RecordStore& store, const DisplaySettings& display,
                            const StatisticsData& data, StatisticsDocument& document,
                            MessageSink& messages);

} // namespace kestrin
