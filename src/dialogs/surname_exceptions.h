#pragma once

// Putting the user's surname exceptions (model/surname_exceptions.h) in
// force for a database, and re-casing its stored surnames.

#include "model/database.h"
#include "model/record_store.h"
#include "model/surname_exceptions.h"

namespace kestrin {

// Puts a copy of these exceptions into the database's display settings, in
// place of those there; UninstallSurnameExceptions leaves none.
void InstallSurnameExceptions(Database& database, const SurnameExceptions& exceptions);
void UninstallSurnameExceptions(Database& database);

// Re-cases every stored surname through ApplySurnameCase in the given
// appearance (-1 is treated as upper case) and with the exceptions given;
// returns how many changed. The caller's scope decides whether that marks
// the database modified.
int ReformatAllSurnames(EditScope& scope, int snFormat, const SurnameExceptions& exceptions);

} // namespace kestrin
