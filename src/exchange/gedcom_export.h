#pragma once

// GEDCOM 5.5 export: the whole database or a selection of people, written
// through a temporary file that replaces the target only when the whole file
// was written. The file is "1 CHAR ANSI" when every text is Latin-1 outside
// 0x80-0x9F (the bytes on which Latin-1 and Windows-1252 agree), otherwise
// UTF-8 ("1 CHAR UTF-8").

#include "model/build_info.h"
#include "model/display_texts.h"
#include "model/record_store.h"
#include "model/services.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class GedcomExportLog;
class Progress;
class WaitCursor;

// What the selection dialog decides.
struct GedcomSelectionOptions
{
    // Selected people with their partners and children; false exports the
    // selected people only, optionally with ancestors and descendants.
    bool PersonAndFamily = true;
    bool WithAncestors = false;
    int AncestorGenerations = 0;
    bool WithDescendants = false;
    int DescendantGenerations = 0;
    // Notes, sources and repositories, and every pointer to them.
    bool WithEvidence = true;
    // The people picked in the people picker.
    std::vector<RecordId> SelectedPeople;
};

// The records of a selected export. People and families come from the
// selection; notes, sources and repositories are added while the records
// that point to them are written.
struct GedcomExportSets
{
    std::set<RecordId> People;
    std::set<RecordId> Families;
    std::set<RecordId> Notes;
    std::set<RecordId> Sources;
    std::set<RecordId> Repositories;

    void Clear();
};

// How the program names itself in the header's SOUR block.
struct GedcomProgramInfo
{
    std::string ProductName{ProgramProductName};
    std::string FileDescription{ProgramFileDescription};
    std::string FileVersion{ProgramVersion};
    std::string CompanyName{ProgramCompanyName};
    std::string AddressLine1 = "Kestrin project";
    std::string AddressLine2 = "https://kestrin.invalid/";
    std::string AddressLine3 = "";
    std::string Phone = "";
};

// Progress opens only for exports of more than this many steps (records plus
// three for header, submitter and trailer).
inline constexpr int GedcomExportProgressThreshold = 2000;

struct GedcomExportOptions
{
    bool WholeDatabase = true;
    GedcomSelectionOptions Selection; // used when WholeDatabase is false
    GedcomProgramInfo Program;
    // Where the problems go: the caller's log (not owned), or null for one
    // of the run's own at the user's EXPORT_ERR.TXT. The export resets the
    // log, names the file in it and, when the file was written, finishes it
    // (the clean log when nothing was logged); the log's Finish() then
    // answers whether problems were logged without writing again. A failed
    // export only closes the log.
    GedcomExportLog* Log = nullptr;
    // The run's services: the clock dates the file's header and the log;
    // the wait cursor shows while the file is written.
    kestrin::Services Services;
    // How the log names people (the ids as the user's display shows them).
    DisplaySettings Display;
    // Null runs without progress or abort.
    Progress* ProgressWindow = nullptr;
};

enum class GedcomExportStatus {
    Written,    // the file is in place
    Aborted,    // the user stopped it; the old file is untouched
    OpenFailed, // the temporary file could not be created
    WriteFailed // a write, the flush or the rename failed; the old file is untouched
};

struct GedcomExportResult
{
    GedcomExportStatus Status = GedcomExportStatus::WriteFailed;
    bool Utf8 = false; // written as UTF-8 because some text has no Windows-1252 byte
    std::string Error; // the system's reason for a failure
    int PeopleWritten = 0;
    int FamiliesWritten = 0;
    // Problems logged; the log could not be written when LogWriteFailed.
    int ProblemCount = 0;
    bool LogWriteFailed = false;
};

// Writes the GEDCOM file. True only when the file was written completely and
// put in place; an aborted or failed export leaves any old file as it was.
bool ExportGedcom(const RecordStore& store, const GenHeader& header,
                  const std::filesystem::path& fileName, const GedcomExportOptions& options,
                  GedcomExportResult* result = nullptr);

// Turns the picked people into the people and families of a selected export
// (sets.Notes, Sources and Repositories are emptied). ProgressWindow, when
// given, is polled for Abort; an aborted collection keeps what it has. The
// cursor shows the wait throughout. False only when memory runs out.
bool CollectGedcomSelection(const RecordStore& store, const GedcomSelectionOptions& options,
                            GedcomExportSets& sets, WaitCursor& cursor,
                            Progress* progress = nullptr);

} // namespace kestrin
