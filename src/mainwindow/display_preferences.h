#pragma once

// What the settings file asks of every database the program opens: how
// surnames appear (and the user's exceptions), whether person ids show,
// whether intersex is supported, and the language of the texts. The program reads them at start-up
// and kestrin-web from the settings file it is given, both here, and both prepare a database they
// open through PrepareOpenedDatabase: one database and one settings file give the same pages
// whoever makes them.

#include "dialogs/surname_exceptions.h"
#include "language/language_file.h"
#include "language/language_list.h"
#include "model/database.h"
#include "model/ini_file.h"

namespace kestrin {

struct DisplayPreferences
{
    // The surname format and exceptions, the person ids, the similar-names
    // threshold: what the database is given (Database::UseDisplay).
    DisplaySettings Display;
    bool SupportIntersex = false;
    std::string DispLanguage;
};

// Read with the readers of the main window's and the preferences' own
// settings, so that nothing is read twice in two ways.
DisplayPreferences ReadDisplayPreferences(const IniFile& settings);

// Puts the surname appearance and the person ids in force for the names the
// database shows. The one writer of both, at start-up and when the
// preferences are accepted.
void ApplyDisplaySettings(Database& database, int snFormat, bool showPersonIds);
// Puts all the display settings read in force for the database.
void ApplyDisplayPreferences(Database& database, const DisplayPreferences& preferences);

// Applies the texts of the chosen language file as the program does when it
// first shows: the built-in English needs none, and a language that is not
// installed is left alone. The windows add their own pass over their
// sections (formSections). A file that cannot be applied is skipped; the
// result says why.
LanguageFileResult
ApplyDisplayLanguage(std::string_view language, const LanguageList& installed,
                     const std::function<void(IniFile&, LanguageFileMode)>& formSections = {});

// What opening a database does beyond reading it: people of an intersex
// the user does not support are reset, and every stored surname takes the
// chosen appearance. Neither counts as an edit. True when the database
// holds intersex people.
bool PrepareOpenedDatabase(Database& database, int snFormat, bool supportIntersex);

} // namespace kestrin
