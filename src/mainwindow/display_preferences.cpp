/*
 * Carries the user's display choices from the settings file to a database and the program's texts.
 * Reading gathers them into one DisplayPreferences value, which is then applied to a database as a
 * whole, while a change of surname format or id display replaces just those two. A database that
 * has been opened is afterwards brought into line with the preferences, using the display settings
 * it already holds.
 */
#include "mainwindow/display_preferences.h"

#include "dialogs/preferences_settings.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/build_info.h"
#include "model/display_texts.h"
#include "names/jaro_winkler.h"
#include "text/str_utils.h"

namespace kestrin {

DisplayPreferences ReadDisplayPreferences(const IniFile& settings)
{
    // A throwaway state: the main form's loader fills it, the options needed are copied out, and
    // the rest is dropped. They are copied only after SplitGnrlOpts has run on the loaded state.
    KestrinFormState state;
    LoadMainFormSettings(settings, state, ScreenMetrics{});
    SplitGnrlOpts(state);
    DisplayPreferences preferences;
    preferences.Display.SurnameFormat = state.SNFormat;
    preferences.Display.ShowPersonIds = state.ShowPersonIDs;
    preferences.Display.JaroWinklerThreshold = ReadJaroWinklerThreshold(settings);
    preferences.SupportIntersex = state.SupportIntersex;
    preferences.DispLanguage = state.DispLanguage;
    PreferencesSettings unused;
    ReadPreferencesSettings(settings, unused, preferences.Display.Exceptions);
    return preferences;
}

void ApplyDisplaySettings(Database& database, int snFormat, bool showPersonIds)
{
    // Works on a copy of the current settings, so the surname exceptions and the matching
    // threshold stay as they were.
    DisplaySettings display = database.Display();
    display.ShowPersonIds = showPersonIds;
    display.SurnameFormat = snFormat;
    database.UseDisplay(std::move(display));
}

void ApplyDisplayPreferences(Database& database, const DisplayPreferences& preferences)
{
    database.UseDisplay(preferences.Display);
}

LanguageFileResult
ApplyDisplayLanguage(std::string_view language, const LanguageList& installed,
                     const std::function<void(IniFile&, LanguageFileMode)>& formSections)
{
    const std::filesystem::path path = installed.PathOf(language);
    // The default language, in any letter case, and a language with no installed file both return
    // an empty result without processing a file.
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
    // Takes the exceptions from the database's own display settings, so the preferences must be
    // applied to it before this call.
    ReformatAllSurnames(scope, snFormat, database.Display().Exceptions);
    return intersexFound;
}

} // namespace kestrin
