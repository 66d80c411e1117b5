#pragma once

// The Preferences dialog's own settings: what to show after a database is
// loaded, the report viewer and the surname exceptions. Read when the dialog
// is made at start-up, written when it is destroyed at program end.

#include "model/ini_file.h"
#include "model/records.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

class SurnameExceptions;

inline constexpr std::string_view OnLoadingSection = "OnLoading";
inline constexpr std::string_view ViewReportSection = "ViewRpt";
inline constexpr std::string_view ExceptionsSection = "Exceptions";

struct PreferencesSettings
{
    RecordId OL_Person = 0; // 0: the first person
    RecordId OL_Family = 0;
    bool State_Person = false; // "Last displayed person" rather than an id
    bool State_Family = false;
    bool Load_Last = false;
    bool AutoMode = false; // open finished reports in ViewApp
    std::string ViewApp;
};

// A text of decimal digits only, as a number of the int range; nothing for
// anything else (blanks, signs, an empty text, a number too large).
std::optional<int> PlainDecimal(std::string_view text);

// Runs each group of reads or writes on its own: a group that fails (an
// exception, or a false result) skips the rest of itself and the next group
// still runs. False when any group failed.
bool RunSettingsGroups(std::initializer_list<std::function<bool()>> groups);

// Reads every key with the current member value as its default, then the
// exception rows (blank ones skipped; the rows are sorted and Changed is
// cleared).
void ReadPreferencesSettings(const IniFile& file, PreferencesSettings& settings,
                             SurnameExceptions& exceptions);

// Writes sections OnLoading, ViewRpt and Exceptions (the numbered keys of the
// last write deleted first), each as a group of its own.
bool WritePreferencesSettings(IniFile& file, const PreferencesSettings& settings,
                              const SurnameExceptions& exceptions);

} // namespace kestrin
