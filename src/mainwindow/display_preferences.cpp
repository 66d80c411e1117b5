#include "mainwindow/display_preferences.h"

#include "dialogs/preferences_settings.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/build_info.h"
#include "model/display_texts.h"
#include "text/str_utils.h"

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
    preferences.DispLanguage = state.DispLanguage;
    PreferencesSettings unused;
    ReadPreferencesSettings(settings, unused, preferences.Exceptions);
    return preferences;
}

void ApplyDisplaySettings(Database& database, int snFormat, bool showPersonIds)
{
    DisplaySettings display = database.Display();
    display.ShowPersonIds = showPersonIds;
    display.SurnameFormat = snFormat;
    database.UseDisplay(std::move(display));
}

void ApplyDisplayPreferences(Database& database, const DisplayPreferences& preferences)
{
    ApplyDisplaySettings(database, preferences.SNFormat, preferences.ShowPersonIds);
    InstallSurnameExceptions(database, preferences.Exceptions);
}

LanguageFileResult
ApplyDisplayLanguage(std::string_view language, const LanguageList& installed,
                     const std::function<void(IniFile&, LanguageFileMode)>& formSections)
{
    const std::filesystem::path path = installed.PathOf(language);
    if (ToUpperText(language) == ToUpperText(DefaultLanguageName) || path.empty())
        return {};
    LanguageFileOptions options;
    options.ProgramVersion = MajorMinorVersion(std::string(ProgramVersion));
    options.FormSections = formSections;
    return ProcessLanguageFile(path, LanguageFileMode::Apply, options);
}

bool PrepareOpenedDatabase(Database& database, int snFormat, bool supportIntersex)
{
    const bool intersexFound = ResetUnsupportedIntersex(database, supportIntersex);
    // Re-casing the stored surnames to the user's format is not an edit.
    EditScope scope(database, EditScope::Housekeeping);
    ReformatAllSurnames(scope, snFormat, database.Display().SurnameException);
    return intersexFound;
}

} // namespace kestrin
