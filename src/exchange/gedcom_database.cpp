/*
 * Runs GEDCOM import, append and export against a database and turns each exchange status into a
 * command result. Both entry points put the database's services into their own copy of the
 * options, call the exchange code, and return its details beside the result. Import fills either
 * the open store inside an edit scope or a separate one that is swapped in on success. Running out
 * of memory is caught here as std::bad_alloc and reported as a result.
 */
#include "exchange/gedcom_database.h"

#include "model/progress.h"

#include <new>
#include <utility>

namespace kestrin {
namespace {

CommandResult ImportCommandResult(const std::filesystem::path& path,
                                  const GedcomImportResult& details)
{
    switch (details.Status) {
    case GedcomImportStatus::Imported:
        return CommandResult::Success();
    case GedcomImportStatus::CannotOpen:
        return CommandResult::Failure(TextTable::Err, "ERR_GED_CANNOTOPEN", {path.string()});
    case GedcomImportStatus::NotGedcom:
        return CommandResult::Failure(TextTable::Err, "ERR_GED_NOTGEDCOM", {path.string()});
    case GedcomImportStatus::StoreFailed:
    case GedcomImportStatus::OutOfMemory:
        return CommandResult::OutOfMemory();
    case GedcomImportStatus::Declined: {
        // The user chose to keep the open database over an incomplete file.
        CommandResult declined;
        declined.Status = CommandStatus::Aborted;
        return declined;
    }
    }
    // Reached only by a status outside the cases above, since each of them returns.
    return CommandResult::OutOfMemory();
}

} // namespace

GedcomImportOutcome ImportGedcomIntoDatabase(Database& database, const std::filesystem::path& path,
                                             Progress& progress, GedcomImportOptions options)
{
    // Replaces whatever services the caller had set in the options.
    options.Services = database.Services();
    GedcomImportOutcome outcome;
    // Made first: when memory runs out there may be none left to say so.
    CommandResult outOfMemory = CommandResult::OutOfMemory();
    try {
        if (options.AppendMode) {
            // The records are spliced into the open store; a failure at any
            // point (an exception included) undoes the whole append, so the
            // database stays as it was and unmodified.
            EditScope scope(database);
            outcome.Details = ImportGedcomFile(path, scope.Store(), progress, options);
            if (!outcome.Details.Ok())
                scope.Abandon();
        } else {
            // Reading into a separate store leaves the open database untouched while the file is
            // read; its contents are replaced only after an Ok status.
            RecordStore fresh;
            outcome.Details = ImportGedcomFile(path, fresh, progress, options);
            if (outcome.Details.Ok())
                database.ReplaceContents(fresh);
        }
    } catch (const std::bad_alloc&) {
        // The exception may have left any status in Details, so it is set to one that selects the
        // out-of-memory result below.
        outcome.Details.Status = GedcomImportStatus::StoreFailed;
    }
    // These two statuses take the result prepared before the import, so that no new one has to be
    // built while memory is short.
    if (outcome.Details.Status == GedcomImportStatus::StoreFailed ||
        outcome.Details.Status == GedcomImportStatus::OutOfMemory)
        outcome.Result = std::move(outOfMemory);
    else
        outcome.Result = ImportCommandResult(path, outcome.Details);
    return outcome;
}

GedcomExportOutcome ExportGedcomFromDatabase(Database& database, const std::filesystem::path& path,
                                             GedcomExportOptions options)
{
    options.Services = database.Services();
    GedcomExportOutcome outcome;
    try {
        // The details are filled through the pointer, and the switch below reads its status from
        // them.
        ExportGedcom(database.Store(), database.Header(), path, options, &outcome.Details);
    } catch (const std::bad_alloc&) {
        outcome.Result = CommandResult::OutOfMemory();
        return outcome;
    }
    switch (outcome.Details.Status) {
    // The result keeps its default value here; the other statuses change it.
    case GedcomExportStatus::Written:
        break;
    case GedcomExportStatus::Aborted:
        outcome.Result.Status = CommandStatus::Aborted;
        break;
    case GedcomExportStatus::OpenFailed:
    case GedcomExportStatus::WriteFailed:
        // Both failures share one message, which carries the path and the exporter's own error
        // text.
        outcome.Result = CommandResult::Failure(TextTable::Err, "ERR_GED_WRITEFAILED",
                                                {path.string(), outcome.Details.Error});
        break;
    }
    return outcome;
}

} // namespace kestrin
