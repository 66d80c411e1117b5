/*
 * Replaces the surname exceptions in a database's display settings and re-cases stored surnames.
 * Re-casing uses the exceptions passed in, not the installed ones.
 */
#include "dialogs/surname_exceptions.h"

#include "model/display_names.h"
#include "model/display_texts.h"
#include "text/str_utils.h"

#include <algorithm>

namespace kestrin {

void InstallSurnameExceptions(Database& database, const SurnameExceptions& exceptions)
{
    // Copied, altered and handed back whole, so the other display settings keep their values.
    DisplaySettings display = database.Display();
    display.Exceptions = exceptions;
    database.UseDisplay(std::move(display));
}

void UninstallSurnameExceptions(Database& database)
{
    DisplaySettings display = database.Display();
    display.Exceptions = {};
    database.UseDisplay(std::move(display));
}

int ReformatAllSurnames(EditScope& scope, int snFormat, const SurnameExceptions& exceptions)
{
    int changed = 0;
    for (auto& entry : scope.Store().Names) {
        const GenName& name = entry.second;
        std::string cased = ApplySurnameCase(name.Surname, snFormat, exceptions);
        // Skipping equal names keeps unchanged records out of scope.Edit and the count exact.
        if (cased == name.Surname)
            continue;
        scope.Edit(name).Surname = std::move(cased);
        ++changed;
    }
    return changed;
}

} // namespace kestrin
