#pragma once

// The record readers of a GEDCOM import, shared by the files that hold them:
// gedcom_import.cpp (the passes, the header and the submitter),
// gedcom_read_people.cpp (INDI and FAM), gedcom_read_facts.cpp (events and
// attributes) and gedcom_read_evidence.cpp (notes, sources, repositories).

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "exchange/gedcom_staging.h"
#include "exchange/gedcom_tag_tree.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

class GedcomImportLog;

constexpr uint32_t NoRecord = LabelIndex::None;

// The key of a (person, family) pair of a child link.
inline uint64_t PairKey(RecordId personId, RecordId familyId)
{
    return (static_cast<uint64_t>(personId) << 32) | familyId;
}

// Says which record a logged line belongs to; the text is only made when a
// problem is logged.
struct ImportContext
{
    std::string_view Key;   // a GED_PRS... key of the message table
    std::string_view Label; // the fact type's label for the fact contexts
    RecordId Id = 0;
};

// Blanks and tabs off both ends.
inline std::string_view TrimValue(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Equal when A-Z and a-z are taken as the same.
inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Appends piece to text: text becomes piece when empty, else text, sep, piece.
void AppendWithSeparator(std::string& text, std::string_view separator, std::string_view piece);

class GedcomImporter
{
  public:
    GedcomImporter(const GedcomTree& tree, GedcomStaging& staging, GenHeader& header,
                   GedcomImportLog& log, const GedcomImportOptions& options);

    // Pass 1 (records with a level-0 line), pass 2 (their lines) and pass 3
    // (adoptions and titles). False when the file cannot be imported; the
    // staging then holds whatever was made and the caller drops it.
    bool CreateImportRecords();
    bool ReadImportRecords();
    void ApplyImportAdoptions();

    // Called with 0 to 100 as each pass goes through the records.
    std::function<void(int pass, int percent)> OnRecord;
    // Called in pass 2 with runs of records that no later step reads, once
    // the run holds at least GiveBackStep bytes of text or a record that is
    // read again ends it; the tree may give their memory back.
    std::function<void(TagNode from, TagNode to)> GiveBack;
    size_t GiveBackStep = 0;

    std::string SourceSystem;
    std::string SourceProductName;
    std::string SourceVersion;
    std::string OwnExportVersion;
    std::string ExportedFromText;

    int ProblemCount() const { return problems_; }
    // Pass 1 found "0 TRLR" as the last level-0 line.
    bool EndsWithTrailer() const { return endsWithTrailer_; }

    // Readers, public for the tests of single records.
    void ReadHeaderRecord(TagNode head);
    void ReadSubmitterRecord(TagNode subm);
    bool ReadIndividualRecord(TagNode indi, uint32_t personIndex);
    bool ReadFamilyRecord(TagNode fam, uint32_t familyIndex);
    void ReadNameStructure(TagNode nameLine, GenName& name, RecordId personId);
    void ApplyAdoption(TagNode adop, uint32_t personIndex);
    // A plain TITL as the title of one of the person's names; false when
    // the line is more than a text or no name can take it.
    bool ApplyTitle(TagNode titl, uint32_t personIndex);
    // A TITL as a user-defined fact labelled "Title".
    void AddTitleFact(TagNode titl, uint32_t personIndex);
    // A personal or family fact, or a log entry, for a line that is not one
    // of the record's own tags. False when the fact cannot be made.
    bool ReadFactLine(TagNode line, RecordId ownerId, bool family);
    void ReadEventStructure(TagNode line, GenFact& fact, bool family,
                            std::string_view effectiveTag);
    std::string VendorUserType(std::string_view tag, GenFact& fact, bool family) const;

    void ReadNoteRecord(TagNode note, GenNote& record);
    void ReadSourceRecord(TagNode sour, uint32_t sourceIndex);
    void ReadRepositoryRecord(TagNode repo, uint32_t holderIndex);
    // detail, when given, is the note's text, joined already.
    RecordId ReadNoteLink(TagNode note, std::string* detail = nullptr);
    RecordId ReadSourceCitation(TagNode sour);
    // The lines below a citation of a labelled source, added to it;
    // sourceIndex is the source's staging index, NoRecord for a source of
    // no use that only takes what the citation logs.
    void ReadCitationLines(TagNode sour, GenSource& source, uint32_t sourceIndex = NoRecord);
    // A citation's DATA date: the source's date unless an earlier citation
    // gave it another, which stays, and the log names this one.
    void ReadCitedDate(TagNode dateLine, GenSource& source, uint32_t sourceIndex,
                       const ImportContext& context);
    RecordId ReadRepositoryCitation(TagNode repo);

    // The single-link rule: the first line that yields a record sets the
    // link, later ones are logged with code and not read.
    void LinkNote(TagNode line, RecordId& noteId, const ImportContext& context);
    void LinkSource(TagNode line, RecordId& sourceId, const ImportContext& context);

    void Log(int code, TagNode node, const ImportContext& context);
    // Logs as unsupported every line below `line` that joining its value
    // (JoinContinuedValue) did not take in, so that no line under a value
    // that is read goes in silence.
    void LogUnjoined(TagNode line, const ImportContext& context);
    // Logs as unsupported every line below `line`.
    void LogChildren(TagNode line, const ImportContext& context);
    // A DATE value that gives no date and stays in its fact's text.
    void LogDateKeptAsText(TagNode dateLine, const ImportContext& context);
    // A DATE value that the reader read as a date that says less than its
    // text, or (wordsKept) the same words read otherwise, as a slashed
    // year read as a range; kindChange, when given, says how the kind of
    // date changed (a period read as a range).
    void LogDateChanged(TagNode dateLine, std::string_view readAs, const ImportContext& context,
                        bool wordsKept = false, std::string_view kindChange = {});
    static std::string ContextText(const ImportContext& context);
    void LogText(std::string_view text, GedcomEntryKind kind = GedcomEntryKind::Other);
    // Counts a problem whose text was made before (by a worker, or while
    // held) and logs the text, which is empty when the log shows none.
    void LogProblemText(std::string_view text, GedcomEntryKind kind);
    // A change stamp (CHAN, _UPD) passed over by design: counted for the
    // log's summary, not listed.
    void PassOverChangeStamp();
    size_t ChangeStampsPassedOver() const { return changeStamps_; }

    // Outcome of reading a DATE line. Incomplete: the value held text that
    // gave no date ("190X"); callers treat it as rejected and log it.
    enum class DateRead { Recognised, OldStyle, Rejected, Incomplete };
    DateRead ReadDate(TagNode dateLine, GenDate& date, const ImportContext& context);
    // Reads the first DATE line below the given lines into date; a value that
    // gives no date leaves date as it was and is logged.
    void ReadDateBelow(TagNode firstChild, GenDate& date, const ImportContext& context);

    bool OlderOwnVersion() const;

  private:
    // Pass 2 on worker threads: each reads a run of records into its own
    // records and a list of steps that only the calling thread may take
    // (those that touch what other records share), which it then takes in
    // file order, so that the outcome is the one thread's.
    struct RecordRun;
    struct RunStep;
    bool ReadRecordsOnWorkers(size_t workers);
    void ReadRunOnWorker(RecordRun& run) const;
    void ReserveRun(RecordRun& run);
    bool TakeRun(RecordRun& run);
    bool TakeStep(RunStep& step, TagNode record, size_t k);
    void PrefetchTarget(const RunStep& step) const;
    // The end of pass 2, once every record is read: the couples' order and
    // the links' parents.
    bool FinishReadRecords();
    // Places the couples' lines that workers read (couples_).
    void PlaceCouples();
    // Whether the file is large enough, and threads are to be had, for
    // its records to be made and read on several threads.
    bool ReadsOnThreads() const;
    // Whether no record number of pass 2 can run out however the records
    // are read: then workers can number their own and fail nowhere.
    bool IdsSufficeForWorkers() const;
    // Pass 2 of one level-0 record: false when the file cannot be imported.
    bool ReadRecord(TagNode n, size_t k);
    // A note or source link read later on the calling thread; the id is
    // that of a link already made until then.
    void DeferLink(TagNode line, RecordId& id, bool note);
    // Steps made since firstStep that fill a field of from fill the same
    // field of to, where the record was moved.
    template <class Record> void RecordMoved(size_t firstStep, const Record& from, Record& to);
    RecordId NewRecordId(ImportIdKind kind);
    NAMEMULTIMAP::Map& NamesOut();
    FACTMULTIMAP::Map& FactsOut(bool family);

    uint32_t PersonIndexByLabel(std::string_view label) const;
    uint32_t FamilyIndexByLabel(std::string_view label) const;
    // Sizes the staging for the level-0 records from root on; answers how
    // many there are.
    size_t ReserveStaging(TagNode root);
    void PrefetchLabels(TagNode record) const;
    // Asks for the staged records that a record's pointers lead to; index
    // is the record's own staging index.
    void PrefetchTargets(TagNode record, uint32_t index) const;
    // The labels and numbering of the level-0 records with that tag; no
    // labels for a tag that makes no labelled record.
    struct LabelledKind
    {
        GedcomStaging::LabelMap* Labels = nullptr;
        ImportIdKind Kind{};
    };
    LabelledKind LabelledKindOf(std::string_view tag);
    struct FactRule
    {
        int32_t Type = -1;
        enum { Table, Vendor, ReadAsEven, AncestralFile, Unsupported } Kind = Unsupported;
    };
    FactRule FindFactRule(std::string_view tag, bool family);
    // famsLine: the number of the person's FAMS line that asks for the
    // place, 0 for the family's own HUSB or WIFE line.
    void TakeCouplePlace(uint32_t familyIndex, uint32_t personIndex, int32_t famsLine);
    // Logs a line whose pointer names no record of the kind it needs (or
    // is empty), with its subordinates, as not imported.
    void LogPointerToNothing(TagNode line, std::string_view kind);
    // Names the partners that only their own FAMS line made partners.
    void LogOneSidedPartners();
    // line is the FAMC or CHIL line; ordinal is the link's place among its
    // family's CHIL lines, 0 for a FAMC line. A side (FAMC or CHIL) that
    // names a link again is logged.
    bool AddChildLink(uint32_t personIndex, uint32_t familyIndex, TagNode line, int32_t ordinal);
    void LogRepeatedLink(TagNode line, int32_t earlier, RecordId personId, RecordId familyId);
    // The PEDI and NOTE lines under a FAMC line, for a link that has no
    // relation or note yet; logs the lines it does not take.
    void ReadChildLinkLines(TagNode famc, GenChild& link, RecordId personId);
    bool ReadAttachment(TagNode obje, RecordId ownerId, bool family);
    // Logs a line and its subordinates as not imported, saying why.
    void LogNotImported(TagNode line, std::string_view reason,
                        GedcomEntryKind kind = GedcomEntryKind::DroppedLines);
    // Level-0 OBJE records, which attachments point to.
    void RememberMediaRecord(TagNode record);
    void LogUnusedMediaRecords();
    const GenPerson* PersonById(RecordId id);
    // Stages a level-0 record under its label (a duplicate label gets a
    // record of its own): its index in its staging list, NoRecord for a
    // record of another kind, nothing when it could not be made. Without
    // withLabel, the label is left for the caller to store.
    std::optional<uint32_t> CreateLabelled(TagNode record, bool withLabel = true);
    void LogDuplicateLabel(TagNode record, std::string_view kind, RecordId id);
    // Pass 1 for one record: its labelled record made and, for a note or a
    // repository, read; false when it could not be made.
    bool CreateRecord(TagNode record, size_t k);
    // Pass 1 of a large file whose records are listed: people and families
    // are made on threads of their own while the calling thread makes the
    // rest. What each logs is held and then logged in file order.
    bool CreateRecordsSideBySide(size_t count);
    // What is logged while held: a problem (Text, empty when the log shows
    // none), a text of its own, the header's "exported from" line, or a
    // duplicate label (logged from the record and Id).
    struct HeldLine
    {
        enum Kind : uint8_t { Problem, Written, ExportedFrom, Duplicate };
        size_t Record = 0;
        Kind What = Problem;
        RecordId Id = 0;
        std::string Text;
        GedcomEntryKind EntryKind = GedcomEntryKind::Other;
    };
    // Logs the lines of records before the record end, in record order.
    void LogHeldLines(std::vector<HeldLine>& lines, size_t end);
    // After pass 2 has read record k (next is the one after it): whether a
    // later step reads it again, and if not, whether the run of such
    // records can go back.
    // readLater: whether pass 3 reads the record again, when known (-1 when
    // not).
    void GiveBackRead(TagNode record, TagNode next, size_t k, int readLater = -1);
    // Whether pass 3 reads the person again (adoptions, titles).
    static bool ReadInPass3(TagNode person);
    // Gives the lines back now, or, while workers read, has a worker do so.
    void GiveBackLines(TagNode from, TagNode to);

    const GedcomTree& tree_;
    GedcomStaging& staging_;
    GenHeader& header_;
    GedcomImportLog& log_;
    const GedcomImportOptions& options_;

    // Per level-0 line (in file order) the index of the record it made in
    // its kind's staging vector, or NoRecord.
    std::vector<uint32_t> recordOf_;
    // The people whose lines pass 3 reads (with their record numbers), and
    // the first record of the run not yet given back (empty when none).
    std::vector<std::pair<size_t, TagNode>> adoptionsAndTitles_;
    TagNode giveBackFrom_;
    // Child links by (person, family), for the one-link-per-pair rule and
    // the adoptions: a person's first link is found by the person's index,
    // since most people are the child of one family; later ones by the pair.
    struct FirstLink
    {
        RecordId Family = 0;
        uint32_t Link = 0;
    };
    std::vector<FirstLink> firstLink_;
    PairIndex linkOf_;
    // Per child link (by staging index) the FAMC [0] and CHIL [1] lines
    // that first named it, 0 while none did.
    std::vector<std::array<int32_t, 2>> linkLines_;
    uint32_t LinkIndexOf(uint32_t personIndex, RecordId familyId) const;
    std::unordered_map<RecordId, uint32_t> personById_;
    // Per family (by staging index) the person its first HUSB line names,
    // 0 when none.
    std::vector<RecordId> husbandOf_;
    // The couples' lines read on workers, as (family, person) staging
    // indexes in file order: placed when every record has been read.
    struct CoupleLine
    {
        uint32_t Family = 0;
        uint32_t Person = 0;
        int32_t FamsLine = 0;
    };
    std::vector<CoupleLine> couples_;
    // Per family (by staging index), per place in the couple (prime,
    // partner): the FAMS line that filled it (0 when none did), and whether
    // the family's own lines name the person there.
    struct CoupleLines
    {
        int32_t FamsLine[2] = {0, 0};
        bool Named[2] = {false, false};
    };
    std::vector<CoupleLines> coupleLines_;
    // Pass 1 found two people with one identifier.
    bool duplicatePeople_ = false;
    // Per source (by staging index): its date came from a citation.
    std::vector<bool> citedDate_;
    struct MediaRecord
    {
        TagNode Record;
        bool Used = false;
    };
    std::vector<MediaRecord> mediaRecords_; // in file order
    std::unordered_map<std::string_view, uint32_t> mediaIndex_;
    int problems_ = 0;
    size_t changeStamps_ = 0;
    bool endsWithTrailer_ = false;
    // Per tag, personal [0] and family [1]; the tags live in the tree.
    std::unordered_map<std::string_view, FactRule> factRules_[2];
    // Set in the importer of a worker: where its records and steps go, and
    // the ids of the labelled notes and sources as pass 1 made them.
    RecordRun* run_ = nullptr;
    const std::vector<RecordId>* noteIds_ = nullptr;
    const std::vector<RecordId>* sourceIds_ = nullptr;
    // Nothing is logged: the calling thread reads again what a worker
    // logged already.
    bool muted_ = false;
    // Set while pass 1 runs on several threads: what this importer logs
    // goes here, as lines of the record heldRecord_.
    std::vector<HeldLine>* held_ = nullptr;
    size_t heldRecord_ = 0;
    // While workers read: the lines to give back, which the next run hands
    // to a worker.
    std::vector<std::pair<TagNode, TagNode>>* giveBackQueue_ = nullptr;
};

// One step of a record read on a worker that the calling thread takes.
struct GedcomImporter::RunStep
{
    enum Kind : uint8_t {
        Problem,    // a logged problem: Text, empty when the log shows none
        Written,    // a text of the log of its own
        Couple,     // TakeCouplePlace(First, Second), once every record is read
        Husband,    // the family First's first HUSB names the person Owner
        ChildLink,  // AddChildLink(First, Second, Line, Ordinal)
        NoteLink,   // *Field = ReadNoteLink(Line, Text)
        SourceLink, // *Field = ReadSourceCitation(Line)
        Citation,   // ReadCitationLines(Line) for the source First, logged already
        Attachment, // ReadAttachment(Line, Owner, Family)
        Record,     // the whole record, read as one thread reads it
    };
    Kind What = Problem;
    GedcomEntryKind EntryKind = GedcomEntryKind::Other; // of a Problem or Written step
    bool Family = false;
    uint32_t First = 0;
    uint32_t Second = 0;
    int32_t Ordinal = 0;
    RecordId Owner = 0;
    TagNode Line;
    RecordId* Field = nullptr;
    std::string Text;
};

// The level-0 records First .. First + Count - 1 (numbered from FirstK) as
// a worker read them: names and facts numbered from 1 in the order they were
// made, and the steps of each record (StepEnds: where each record's end).
struct GedcomImporter::RecordRun
{
    TagNode First;
    size_t FirstK = 0;
    size_t Count = 0;
    std::vector<RunStep> Steps;
    std::vector<size_t> StepEnds;
    NAMEMULTIMAP::Map Names;
    FACTMULTIMAP::Map PersonalFacts;
    FACTMULTIMAP::Map FamilyFacts;
    std::array<size_t, 3> Made{}; // names, personal facts, family facts
    size_t ChangeStamps = 0;      // passed over, for the log's summary
    // Per record: whether pass 3 reads it again.
    std::vector<char> ReadLater;
    // Lines of earlier runs that the worker gives back before it reads.
    std::vector<std::pair<TagNode, TagNode>> GiveBack;
    bool Failed = false; // the last record read could not be made
    std::exception_ptr Failure;
};

template <class Record>
void GedcomImporter::RecordMoved(size_t firstStep, const Record& from, Record& to)
{
    const auto begin = reinterpret_cast<uintptr_t>(&from);
    for (size_t i = firstStep; i < run_->Steps.size(); ++i) {
        RecordId*& field = run_->Steps[i].Field;
        const auto at = reinterpret_cast<uintptr_t>(field);
        if (at >= begin && at < begin + sizeof(Record))
            field = reinterpret_cast<RecordId*>(reinterpret_cast<uintptr_t>(&to) + (at - begin));
    }
}

} // namespace kestrin
