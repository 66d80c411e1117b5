#pragma once

// The choices of the report option dialogs as plain values with their
// checks. The generators take these values; the dialogs only edit them.

#include "model/gen_date.h"
#include "model/ini_file.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// A whole number of the 32-bit range with an optional sign and nothing
// else; nothing for any other text.
std::optional<int32_t> WholeNumber(std::string_view text);

// ---- Selected fact list ------------------------------------------------------

struct SelectFact
{
    int32_t Order = 0;     // 0 alphabetical, 1 numerical, 2 by date
    int32_t FactType = -1; // -1 while none is chosen
    bool IsFamily = false;
    std::string Place; // empty: any place
};

// The place part of the fact choice for the chosen type: fact types that
// have neither place nor date (caste, cause of death, ID number ...) leave
// no place to match and no date order.
struct FactPlaceState
{
    bool PlaceEnabled = true;
    bool DateOrderEnabled = true;
    std::string_view TipKey = "MSG_LVE_EMPTY"; // or "MSG_NOT_APPLIC"
};
FactPlaceState FactChoicePlaceState(bool isFamily, int32_t factType);
// Applies the place state to a choice: an undated type empties the place
// and turns a date order into alphabetical.
void ApplyFactPlaceState(SelectFact& choice);

// ---- Timeline chart ------------------------------------------------------------

struct TimelineOptions
{
    int32_t Who = 0;       // 0 all, 1 selected people, 2 progeny of a base person
    int32_t Order = 0;     // 0 birth date, 1 death date, 2 alphabetical
    std::string StartYear; // empty: the earliest birth year
    std::string EndYear;   // empty: the latest death year
    bool ColourBySex = false;
    bool Landscape = false;
};

// A failed check: the text table and key of its message.
struct OptionCheckFailure
{
    bool Error = false; // error table (ERR_), else message table
    std::string_view Key;
};

// The year of an edit as the timeline takes it: a text that is no whole
// number counts as 0.
int32_t TimelineYear(std::string_view text);
// Nobody chosen for a choice that needs people, a year outside 1 to 6000,
// or equal start and end years; nothing when the options are good.
std::optional<OptionCheckFailure> CheckTimelineOptions(const TimelineOptions& options,
                                                       bool selectionEmpty);

// ---- Personal digest -----------------------------------------------------------

struct DigestOptions
{
    int32_t Who = 0;     // 0 all, 1 selected
    int32_t Order = 0;   // 0 numerical, 1 alphabetical
    bool NonBdm = false; // also the facts other than birth, death and marriage
};

// ---- Who/where/when --------------------------------------------------------------

struct WhoWhereWhenOptions
{
    GenDate EditedDate;
    std::string DateText;
    bool FirstShow = true;
    int32_t Who = 0;
    std::string Place;
    GenDate DateLimits;
};

// The display text of a date window: a range from Before to After reads
// "... OR ..." (the upper-case word of STR_ALTERNATE in place of each " - ").
std::string WhoWhereWhenDateText(const GenDate& date, std::string_view plainText);

// ---- Audit report ------------------------------------------------------------------

inline constexpr std::string_view AuditOptionsSection = "AuditOptions";
inline constexpr int AuditThresholdCount = 14;
inline constexpr int AuditSwitchCount = 5;

struct AuditKey
{
    std::string_view Key;
    int Default;
};
// The 14 thresholds and then the 5 switches, in the order they are read and
// written.
extern const std::array<AuditKey, AuditThresholdCount + AuditSwitchCount> AuditKeys;

// The thresholds as the edits hold them (texts) and the switches.
struct AuditThresholds
{
    std::array<std::string, AuditThresholdCount> Texts;
    std::array<bool, AuditSwitchCount> Switches{};

    AuditThresholds() { SetDefaults(); }
    void SetDefaults();
    // The number of a threshold; its default for a blank or non-numeric text.
    int Value(int index) const;
    bool HasBlank() const;
    // Reads the 19 keys, defaults for missing ones; a non-zero switch is on.
    void Load(const IniFile& file);
    void Save(IniFile& file) const;

    friend bool operator==(const AuditThresholds&, const AuditThresholds&) = default;
};

// ---- Possible duplicates -----------------------------------------------------------

inline constexpr int DuplicateToleranceMax = 5000;

struct DuplicateMatchOptions
{
    enum Surname { SoundAlike, Similar, Exact };
    enum Parent { ParentSurname, ParentPid };

    Surname SurnameMatch = SoundAlike;
    bool MatchGiven = true;
    bool InitialsGiven = false;
    bool BlankGiven = false;
    int GivenLevel = 0; // 0 exact, 1 similar spelling, 2 first three letters
    bool MatchBirth = true;
    int BirthDays = 3650;
    bool BlankBirth = false;
    bool MatchDeath = false;
    int DeathDays = 0;
    bool BlankDeath = false;
    bool UserId = false;
    bool LimitId = false;
    std::string LimitIdText;
    Parent ParentMatch = ParentSurname;
};

struct DuplicatePreset
{
    std::string_view Caption;
    int Days;
};
extern const std::array<DuplicatePreset, 8> DuplicatePresets;

// A tolerance as the spin edits keep it: 0 to 5000.
int ClampDuplicateTolerance(int days);

// Whether a key typed into a digits-only edit passes: a digit or backspace.
bool DigitOnlyKey(char32_t key);

} // namespace kestrin
