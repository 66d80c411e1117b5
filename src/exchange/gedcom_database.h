#pragma once

// GEDCOM import, append and export of the open database. Import replaces the
// contents only when the whole file was read; append adds to them inside one
// edit scope; export reads them. Each says what happened as a command result
// and keeps the exchange's own details for the log and the caller.

#include "exchange/gedcom_export.h"
#include "exchange/gedcom_import.h"
#include "model/command_result.h"
#include "model/database.h"

#include <filesystem>

namespace kestrin {

class Progress;

struct GedcomImportOutcome
{
    CommandResult Result;
    GedcomImportResult Details;
};

// Import (options.AppendMode false) or append (true) a GEDCOM file, with the
// database's services.
GedcomImportOutcome ImportGedcomIntoDatabase(Database& database, const std::filesystem::path& path,
                                             Progress& progress, GedcomImportOptions options = {});

struct GedcomExportOutcome
{
    CommandResult Result;
    GedcomExportResult Details;
};

// Export with the database's services.
GedcomExportOutcome ExportGedcomFromDatabase(Database& database, const std::filesystem::path& path,
                                             GedcomExportOptions options);

} // namespace kestrin
