/*
 * Checks and converts what users enter in the report option dialogs: fact choices, timeline years,
 * date texts, audit thresholds and duplicate tolerances. WholeNumber is the common reader of typed
 * numbers, and its callers choose the fallback: 0 for a timeline year, the table's default for an
 * audit threshold. Audit values stay as texts while they are edited and pass through AuditKeys
 * when they are loaded, saved or reset.
 */
#include "reports/framework/report_options.h"

#include "model/fact_types.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <charconv>

namespace kestrin {

// The whole text must be one number that fits 32 bits. "+5" gives 5, since from_chars takes a
// minus but no plus; "", "+", " 5", "5x" and 3000000000 give no value.
std::optional<int32_t> WholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

FactPlaceState FactChoicePlaceState(bool isFamily, int32_t factType)
{
    const auto& undated = isFamily ? UndatedFamilyFactTypes : UndatedPersonFactTypes;
    // Negative types are not looked up and keep the default state.
    if (factType < 0 || undated.count(factType) == 0)
        return {};
    return {false, false, "MSG_NOT_APPLIC"};
}

void ApplyFactPlaceState(SelectFact& choice)
{
    const FactPlaceState state = FactChoicePlaceState(choice.IsFamily, choice.FactType);
    if (state.PlaceEnabled)
        return;
    // Clears what the choice can no longer use: the place text, and order 2, which falls back to
    // 0. Other orders stay.
    choice.Place.clear();
    if (choice.Order == 2)
        choice.Order = 0;
}

int32_t TimelineYear(std::string_view text)
{
    return WholeNumber(text).value_or(0);
}

std::optional<OptionCheckFailure> CheckTimelineOptions(const TimelineOptions& options,
                                                       bool selectionEmpty)
{
    if (options.Who != 0 && selectionEmpty)
        return OptionCheckFailure{false, "MSG_NOBODY_RPT"};
    // An empty year sets no limit and is skipped. Unreadable text becomes 0 in TimelineYear and so
    // fails the range check like a real 0.
    for (const std::string* year : {&options.StartYear, &options.EndYear}) {
        if (year->empty())
            continue;
        const int32_t value = TimelineYear(*year);
        if (value < 1 || value > 6000)
            return OptionCheckFailure{true, "ERR_YEAR_BETWEEN"};
    }
    // The years are compared as numbers, so "1900" and "+1900" count as equal.
    if (!options.StartYear.empty() && !options.EndYear.empty() &&
        TimelineYear(options.StartYear) == TimelineYear(options.EndYear))
        return OptionCheckFailure{true, "ERR_START_NOT_END"};
    return std::nullopt;
}

std::string WhoWhereWhenDateText(const GenDate& date, std::string_view plainText)
{
    if (!date.IsSet())
        return GetMsgStr("MSG_IGNORE_DATES");
    std::string text(plainText);
    // Only a range with modifier 2 on its start and 3 on its end is reworded; other dates keep the
    // plain text.
    if (date.Type != GenDate::Range || date.StartDate.Modifier != 2 || date.EndDate.Modifier != 3)
        return text;
    const std::string word = " " + ToUpperText(GetGeneralStr("STR_ALTERNATE")) + " ";
    std::string out;
    size_t start = 0;
    // Each " - " is replaced by the upper-case word between spaces. In "1900 - 1910" the match is
    // at 4, "1900" and the word are copied, and start moves to 7, where the rest "1910" begins.
    for (size_t at = text.find(" - "); at != std::string::npos; at = text.find(" - ", start)) {
        out.append(text, start, at - start);
        out += word;
        start = at + 3;
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Thresholds come first and switches after them; the index into Texts is also the index here,
// while a switch sits AuditThresholdCount further on. Moving a row therefore changes which field
// it fills.
const std::array<AuditKey, AuditThresholdCount + AuditSwitchCount> AuditKeys = {{
    {"Yngmar", 16}, {"Oldmar", 50}, {"Agedif", 30}, {"Yngmum", 17}, {"Oldmum", 49},
    {"Fecmum", 11}, {"Yngdad", 18}, {"Olddad", 65}, {"Fecdad", 15}, {"Cbspan", 25},
    {"Ltekid", 8},  {"Wedder", 3},  {"Oldage", 90}, {"Vntlat", 2},  {"Kidsur", 1},
    {"SNSpel", 1},  {"Nongrg", 1},  {"Atcxst", 0},  {"PstLDS", 0},
}};

void AuditThresholds::SetDefaults()
{
    for (int i = 0; i < AuditThresholdCount; ++i)
        Texts[static_cast<size_t>(i)] = std::to_string(AuditKeys[static_cast<size_t>(i)].Default);
    for (int i = 0; i < AuditSwitchCount; ++i)
        Switches[static_cast<size_t>(i)] =
            AuditKeys[static_cast<size_t>(AuditThresholdCount + i)].Default != 0;
}

int AuditThresholds::Value(int index) const
{
    const auto at = static_cast<size_t>(index);
    // Trimmed first because WholeNumber refuses spaces: " 18 " gives 18, while a blank or
    // unreadable text gives the default. The index must be below AuditThresholdCount; it is not
    // checked.
    return WholeNumber(Trim(Texts[at])).value_or(AuditKeys[at].Default);
}

bool AuditThresholds::HasBlank() const
{
    return std::any_of(Texts.begin(), Texts.end(),
                       [](const std::string& text) { return Trim(text).empty(); });
}

void AuditThresholds::Load(const IniFile& file)
{
    for (size_t i = 0; i < AuditKeys.size(); ++i) {
        const int value =
            file.ReadInteger(AuditOptionsSection, AuditKeys[i].Key, AuditKeys[i].Default);
        if (i < static_cast<size_t>(AuditThresholdCount))
            Texts[i] = std::to_string(value);
        else
            Switches[i - AuditThresholdCount] = value != 0;
    }
}

void AuditThresholds::Save(IniFile& file) const
{
    // Saving goes through Value, so a threshold left blank is written as its default, such as 16
    // for "Yngmar".
    for (int i = 0; i < AuditThresholdCount; ++i)
        file.WriteInteger(AuditOptionsSection, AuditKeys[static_cast<size_t>(i)].Key, Value(i));
    for (int i = 0; i < AuditSwitchCount; ++i)
        file.WriteInteger(AuditOptionsSection,
                          AuditKeys[static_cast<size_t>(AuditThresholdCount + i)].Key,
                          Switches[static_cast<size_t>(i)] ? 1 : 0);
}

// The second value is a tolerance in days, with a month as 30 and a year as 365, so 10 years are
// 3650 without leap days. The bytes C2 B1 are the plus-minus sign in UTF-8; the space after them
// also ends the hex escape, which would otherwise take in the digit that follows.
const std::array<DuplicatePreset, 8> DuplicatePresets = {{
    {"Exact date", 0},
    {"\xC2\xB1 1 month", 30},
    {"\xC2\xB1 3 month", 90},
    {"\xC2\xB1 6 months", 180},
    {"\xC2\xB1 1 year", 365},
    {"\xC2\xB1 2 years", 730},
    {"\xC2\xB1 5 years", 1825},
    {"\xC2\xB1 10 years", 3650},
}};

int ClampDuplicateTolerance(int days)
{
    return std::clamp(days, 0, DuplicateToleranceMax);
}

bool DigitOnlyKey(char32_t key)
{
    // Backspace must pass or typed digits could not be deleted; signs and spaces are refused.
    return (key >= U'0' && key <= U'9') || key == U'\b';
}

} // namespace kestrin
