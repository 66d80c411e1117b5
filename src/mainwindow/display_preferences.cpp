#include "mainwindow/display_preferences.h"

#include "dialogs/preferences_settings.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/display_texts.h"

namespace kestrin {

DisplayPreferences ReadDisplayPreferences(const IniFile& settings)
{
    KestrinFormState state;
    LoadMainFormSettings(settings, state, ScreenMetrics{});
    SplitGnrlOpts(state);
    DisplayPreferences preferences;
    preferences.SNFormat = state.SNFormat;
    preferences.ShowPersonIds = state.ShowPersonIDs;
    preferences.SupportIntersex = state.SupportIntersex;
    PreferencesSettings unused;
    ReadPreferencesSettings(settings, unused, preferences.Exceptions);
    return preferences;
}

void ApplyDisplaySettings(int snFormat, bool showPersonIds)
{
    ProgramDisplaySettings().ShowPersonIds = showPersonIds;
    ProgramDisplaySettings().SurnameFormat = snFormat;
}

void ApplyDisplayPreferences(const DisplayPreferences& preferences)
{
    ApplyDisplaySettings(preferences.SNFormat, preferences.ShowPersonIds);
    InstallSurnameExceptions(preferences.Exceptions);
}

bool PrepareOpenedDatabase(Database& database, int snFormat, bool supportIntersex)
{
    const bool intersexFound = ResetUnsupportedIntersex(database, supportIntersex);
    // Re-casing the stored surnames to the user's format is not an edit.
    EditScope scope(database, EditScope::Housekeeping);
    ReformatAllSurnames(scope, snFormat);
    return intersexFound;
}

} // namespace kestrin
