#pragma once

// The record writers of the GEDCOM export: HEAD, SUBM, INDI, FAM, NOTE, SOUR,
// REPO and TRLR. Lines are formed in UTF-8 and handed to a sink, which
// encodes them for the file; every writer returns false as soon as the sink
// reports a failed write.

#include "exchange/gedcom_export.h"
#include "exchange/gedcom_line_writer.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

class Clock;
class Progress;

// Where the formed lines go. Write returns false once any write has failed
// and stays false.
class GedcomOutput
{
  public:
    virtual ~GedcomOutput() = default;
    virtual bool Write(std::string_view lines) = 0;
};

struct GedcomWriteContext
{
    const RecordStore& Store;
    const GenHeader& Header;
    const GedcomProgramInfo& Program;
    GedcomOutput& Output;
    const Clock& Time; // dates the header
    bool WholeDatabase = true;
    bool IncludeNotes = true;
    bool IncludeSources = true;
    // Line lengths count bytes of UTF-8 in a UTF-8 file, characters otherwise.
    GedcomLengthUnit LengthUnit = GedcomLengthUnit::Characters;
    bool Utf8 = false;                // the header's CHAR value
    std::string ExportFileName;       // without its folder
    GedcomExportSets* Sets = nullptr; // the selection; required unless WholeDatabase
    std::function<void(std::string_view)> LogProblem;
    Progress* ProgressWindow = nullptr;
    int* ExportCount = nullptr; // the progress position, advanced per record
    // How the log names people: the name option word settled by the user's
    // display settings.
    uint16_t LogNameOptions = name_options::Familiar | name_options::TitleSuffix;
};

class GedcomRecordWriter
{
  public:
    explicit GedcomRecordWriter(GedcomWriteContext& context) : ctx_(context) {}

    bool WriteGedcomHeader();
    bool WriteGedcomSubmitter();
    bool WriteGedcomIndividuals();
    bool WriteGedcomFamilies();
    bool WriteGedcomNotes();
    bool WriteGedcomSources();
    bool WriteGedcomRepositories();
    bool WriteGedcomTrailer();

    bool WriteGedcomNames(RecordId personId);
    bool WriteGedcomName(const GenName& name, bool preferred);
    // extraLines, already formed, go after the fact's own lines.
    bool WriteGedcomFact(const GenFact* fact, bool familyFact, std::string_view extraLines = {});

    // True once the user pressed Abort during a progress step.
    bool Aborted() const { return aborted_; }
    int PeopleWritten() const { return peopleWritten_; }
    int FamiliesWritten() const { return familiesWritten_; }

  private:
    bool WriteIndividual(const GenPerson& person);
    bool WriteFamily(const GenFamily& family);
    bool WriteNote(const GenNote& note);
    bool WriteSource(const GenSource& source);
    bool WriteRepository(const GenHolder& holder);
    bool WriteAttachment(const GenAttach& attachment);
    // The progress step before each record; false when Abort was pressed.
    bool ProgressStep();
    bool Emit(std::string_view lines);
    bool EmitLine(std::string& line);

    void AddValue(std::string& out, bool allowBreaks, int level, std::string_view tag,
                  std::string_view value);
    void AddPointer(std::string& out, int level, std::string_view tag, char letter, RecordId id);
    void AddNotePointer(std::string& out, int level, RecordId noteId);
    void AddSourcePointer(std::string& out, int level, RecordId sourceId);
    void AddContacts(std::string& out, std::string_view phone, std::string_view email,
                     std::string_view url);
    void AddChangeDate(std::string& out, const GenDate& date, std::string& warnings);
    void Log(std::string_view heading, std::string_view lines);

    bool PersonExported(RecordId id) const;
    bool FamilyExported(RecordId id) const;

    GedcomWriteContext& ctx_;
    std::string buffer_;
    bool aborted_ = false;
    int peopleWritten_ = 0;
    int familiesWritten_ = 0;
};

// The texts that the log names people and names by.
std::string GedcomLogPersonName(const RecordStore& store, RecordId personId, uint16_t options);
std::string GedcomLogNameText(const GenName& name, uint16_t options);

} // namespace kestrin
