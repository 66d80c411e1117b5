#pragma once

// GEDCOM import and append: one call reads a whole file into new records and,
// only when the file was read, hands them to the open database. A file that
// cannot be opened or is not GEDCOM changes nothing.

#include "exchange/gedcom_tag_tree.h"
#include "model/record_store.h"
#include "model/records.h"
#include "model/services.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

class GedcomImportLog;
class Progress;
struct GedcomImportResult;

struct GedcomImportOptions
{
    // Append: the file's records are added after the store's, numbered after
    // its largest ids. Import: the file's records replace the store's.
    bool AppendMode = false;
    // How surnames are stored (the surname appearance setting); null keeps
    // them as the file has them.
    std::function<std::string(std::string_view)> CaseSurname;
    // The program's own product name, as its GEDCOM files name it in the
    // header's SOUR line; files written by older versions use older tags.
    std::string OwnProductName = "Kestrin";
    // Where problems go: the caller's log (not owned), or null for one of
    // the run's own at the user's IMPORT_ERR.TXT. The import resets the log,
    // names the file in it and finishes it at the end, whatever the outcome;
    // the log's Finish() then answers whether problems were logged without
    // writing again.
    GedcomImportLog* Log = nullptr;
    // The run's services; their clock dates the log.
    kestrin::Services Services;
    // Asked, once the file was read, when it ends without "0 TRLR" (it may
    // have been cut short), before any record reaches the store; false
    // leaves the store as it was. Null goes ahead.
    std::function<bool(const GedcomImportResult&)> ConfirmIncomplete;
    // Once records are read, the memory of their lines goes back in steps
    // of at least this many bytes of the file, so that a large file and
    // the records made from it are not held in full at the same time. 0
    // gives back after every record; SIZE_MAX keeps every line to the end.
    size_t GiveBackStep = size_t(1) << 20;
    // When the lines of a large file are read on several threads.
    GedcomTreeSplit TreeSplit;
    // When the people and families of a large file are read on several
    // threads (MinBytes counts the text of the file's lines); CaseSurname
    // is then called from those threads.
    GedcomTreeSplit RecordSplit;
};

enum class GedcomImportStatus {
    Imported,
    CannotOpen,  // the file could not be opened or read
    NotGedcom,   // the file could not be read as GEDCOM; see the log
    StoreFailed, // memory ran out while the records were handed to the store
    OutOfMemory, // memory ran out while the file was read; nothing was changed
    Declined     // the file was incomplete and ConfirmIncomplete said no
};

struct GedcomImportResult
{
    GedcomImportStatus Status = GedcomImportStatus::NotGedcom;
    // Problems found while reading, whether or not the log could hold them.
    int ProblemCount = 0;
    // The log could not be written; LogError says why. The problems were
    // still counted and no "no errors" log was written over them.
    bool LogWriteFailed = false;
    std::string LogError;

    // The file ends without "0 TRLR": it may be incomplete. The log says so.
    bool Incomplete = false;

    std::string SourceSystem;
    std::string SourceProductName;
    std::string SourceVersion;
    std::string OwnExportVersion;

    // What was added.
    size_t People = 0;
    size_t Families = 0;
    size_t Notes = 0;
    size_t Sources = 0;
    size_t Repositories = 0;

    bool Ok() const { return Status == GedcomImportStatus::Imported; }
};

// Reads the GEDCOM file at path. On success an import replaces the store's
// records and its header; an append adds the records after the store's and
// replaces the header only when the store held no people. On failure the
// store, its header included, is left exactly as it was.
GedcomImportResult ImportGedcomFile(const std::filesystem::path& path, RecordStore& store,
                                    Progress& progress, const GedcomImportOptions& options = {});

// The same for a file already in memory; fileName is what the log names.
GedcomImportResult ImportGedcomBytes(std::string_view bytes, std::string_view fileName,
                                     RecordStore& store, Progress& progress,
                                     const GedcomImportOptions& options = {});

// For callers that keep a header apart from the store: it receives the
// store's new header whenever the store's header is replaced.
GedcomImportResult ImportGedcomFile(const std::filesystem::path& path, RecordStore& store,
                                    GenHeader& header, Progress& progress,
                                    const GedcomImportOptions& options = {});
GedcomImportResult ImportGedcomBytes(std::string_view bytes, std::string_view fileName,
                                     RecordStore& store, GenHeader& header, Progress& progress,
                                     const GedcomImportOptions& options = {});

// Spreads a "|"-separated address over the five address lines: the first
// four non-empty pieces, then everything left joined with ", ".
void SpreadAddressLines(std::string_view address, std::string* lines[5]);

// The MIME type of an attachment judged by its file name alone; the file is
// never opened. Empty for names we do not know.
std::string MimeTypeFromFileName(std::string_view path);

// The media type an OBJE's FORM value names: a GEDCOM 5.5 form word
// ("jpeg", "gif", "bmp", "tiff", "pcx", "ole", "wav"), a file extension, or
// a media type itself ("image/jpeg"); empty when it names none.
std::string MimeTypeOfGedcomForm(std::string_view form);
// The GEDCOM 5.5 form word of a media type, or the text unchanged when the
// standard has no word for it.
std::string GedcomFormOfMimeType(std::string_view mimeType);

} // namespace kestrin
