/*
 * Moves the dialog's settings between memory and the INI file in three groups: what to load, the
 * report viewer and the surname exceptions. RunSettingsGroups isolates the groups, so a failure in
 * one does not cost the user the others. Exception rows are stored under the keys 0, 1, 2 and so
 * on beside a Count, and PlainDecimal tells those numbered keys from the rest of the section.
 */
#include "dialogs/preferences_settings.h"

#include "dialogs/surname_exceptions.h"
#include "text/str_utils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <map>
#include <vector>

namespace kestrin {

namespace {

// The INI value is an int, so a larger current id is cut to INT_MAX before it serves as the
// default. A negative stored number becomes 0.
RecordId ReadId(const IniFile& file, std::string_view key, RecordId current)
{
    const int value = file.ReadInteger(OnLoadingSection, key,
                                       static_cast<int>(std::min<RecordId>(current, INT_MAX)));
    return value < 0 ? 0 : static_cast<RecordId>(value);
}

bool ReadExceptions(const IniFile& file, SurnameExceptions& exceptions)
{
    const int count = file.ReadInteger(ExceptionsSection, "Count", 0);
    // Only keys that exist can hold a row, so a huge Count costs nothing.
    std::map<int, std::string> numbered;
    // The map puts the rows in numeric order, so key 10 follows 9 whatever the file order, and of
    // keys with equal value, such as "1" and "01", the first one met wins. With Count 3 and keys
    // 0, 2 and 7, rows 0 and 2 are loaded and 7 is ignored.
    for (const std::string& key : file.ReadSection(ExceptionsSection)) {
        const auto number = PlainDecimal(key);
        if (number && *number < count)
            numbered.emplace(*number, file.ReadString(ExceptionsSection, key, ""));
    }
    std::vector<std::string> rows;
    for (auto& [number, value] : numbered)
        rows.push_back(std::move(value));
    exceptions.Load(rows);
    exceptions.ClearChanged();
    return true;
}

bool WriteExceptions(IniFile& file, const SurnameExceptions& exceptions)
{
    for (const std::string& key : file.ReadSection(ExceptionsSection))
        if (PlainDecimal(key))
            file.DeleteKey(ExceptionsSection, key);
    if (!file.WriteInteger(ExceptionsSection, "Count", 0))
        return false;
    const auto& rows = exceptions.Rows();
    if (rows.empty())
        return true;
    // Count goes in before the rows. If a row write then fails, Count exceeds the rows present,
    // which ReadExceptions tolerates because it visits existing keys.
    if (!file.WriteInteger(ExceptionsSection, "Count", static_cast<int>(rows.size())))
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!file.WriteString(ExceptionsSection, std::to_string(i), rows[i]))
            return false;
    return true;
}

} // namespace

std::optional<int> PlainDecimal(std::string_view text)
{
    // from_chars would accept a leading minus, so the digits are checked first. Leading zeros
    // pass: "007" gives 7. With a 32-bit int, 2147483648 is out of range and gives nothing.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiDigit(c); }))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

bool RunSettingsGroups(std::initializer_list<std::function<bool()>> groups)
{
    bool allDone = true;
    for (const auto& group : groups) {
        try {
            // group() stands left of && so that it runs even after an earlier failure; the other
            // way round, one failure would skip all remaining groups.
            allDone = group() && allDone;
        } catch (const std::exception&) {
            allDone = false;
        }
    }
    return allDone;
}

void ReadPreferencesSettings(const IniFile& file, PreferencesSettings& settings,
                             SurnameExceptions& exceptions)
{
    // The result is not passed on. A read that throws leaves the later members of its group at
    // their current values, while those read before it keep what the file gave.
    RunSettingsGroups({
        [&] {
            settings.OL_Person = ReadId(file, "OL_Person", settings.OL_Person);
            settings.OL_Family = ReadId(file, "OL_Family", settings.OL_Family);
            settings.State_Person =
                file.ReadBool(OnLoadingSection, "State_Person", settings.State_Person);
            settings.State_Family =
                file.ReadBool(OnLoadingSection, "State_Family", settings.State_Family);
            settings.Load_Last = file.ReadBool(OnLoadingSection, "Load_Last", settings.Load_Last);
            return true;
        },
        [&] {
            settings.AutoMode = file.ReadBool(ViewReportSection, "AutoMode", settings.AutoMode);
            settings.ViewApp = file.ReadString(ViewReportSection, "ViewApp", settings.ViewApp);
            return true;
        },
        [&] { return ReadExceptions(file, exceptions); },
    });
}

bool WritePreferencesSettings(IniFile& file, const PreferencesSettings& settings,
                              const SurnameExceptions& exceptions)
{
    const auto writeId = [&](std::string_view key, RecordId id) {
        return file.WriteInteger(OnLoadingSection, key,
                                 static_cast<int>(std::min<RecordId>(id, INT_MAX)));
    };
    return RunSettingsGroups({
        [&] {
            return writeId("OL_Person", settings.OL_Person) &&
                   writeId("OL_Family", settings.OL_Family) &&
                   file.WriteBool(OnLoadingSection, "State_Person", settings.State_Person) &&
                   file.WriteBool(OnLoadingSection, "State_Family", settings.State_Family) &&
                   file.WriteBool(OnLoadingSection, "Load_Last", settings.Load_Last);
        },
        [&] {
            return file.WriteBool(ViewReportSection, "AutoMode", settings.AutoMode) &&
                   file.WriteString(ViewReportSection, "ViewApp", settings.ViewApp);
        },
        [&] { return WriteExceptions(file, exceptions); },
    });
}

} // namespace kestrin
