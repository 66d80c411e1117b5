/*
 * Writes a GEDCOM file from the record store in a fixed order: open the target, gather the records
 * of a selected export, choose the character set, run the record writer, commit. The character set
 * is settled before the first line because the header names it and the output encodes by it.
 * Selected people and families are collected up front; their notes, sources and repositories are
 * gathered once for the check and again by the writers. A return after a successful open has
 * either committed the file or discarded it.
 */
#include "exchange/gedcom_export.h"

#include "text/text_tables.h"

#include "exchange/gedcom_charset.h"
#include "exchange/gedcom_log.h"
#include "exchange/gedcom_write_records.h"
#include "model/atomic_file.h"
#include "model/family_lists.h"
#include "model/progress.h"

#include <map>
#include <new>
#include <optional>

namespace kestrin {

namespace {

// The comparison is strict and counts distinct people: 500 picked ids run without progress, 501
// open it.
constexpr int SelectionProgressThreshold = 500;
// Deeper than any dialog allows; it bounds walks over damaged data.
constexpr int MaxWalkGenerations = 26;

// The file's bytes: the formed UTF-8 lines, encoded as the header says.
class FileOutput final : public GedcomOutput
{
  public:
    FileOutput(AtomicFileWriter& writer, bool asAnsi) : writer_(writer), asAnsi_(asAnsi) {}

    bool Write(std::string_view lines) override
    {
        // After a failed write nothing more is handed on, and even an empty piece then counts as a
        // failure.
        if (writer_.Failed())
            return false;
        if (lines.empty())
            return true;
        return asAnsi_ ? writer_.Write(EncodeGedcomOutput(lines, true)) : writer_.Write(lines);
    }

  private:
    AtomicFileWriter& writer_;
    bool asAnsi_;
};

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        // Plain char may be signed: without the cast the byte 0xC3 would read as -61 and pass for
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Decides the file's character set before anything is written: true when
// every text that can reach the file has a Windows-1252 byte.
class AnsiCheck
{
  public:
    bool Fits() const { return fits_; }

    void Text(std::string_view text)
    {
        // The cheap tests come first, so the fuller check is skipped for plain ASCII and once a
        // text has failed. The answer only goes from true to false, so the order of the calls does
        // not matter.
        if (fits_ && !IsAscii(text) && !GedcomTextFitsAnsi(text))
            fits_ = false;
    }

    void Name(const GenName& name)
    {
        for (const std::string* text :
             {&name.Given, &name.Surname, &name.Title, &name.Suffix, &name.Familiar})
            Text(*text);
    }
    void Fact(const GenFact& fact)
    {
        Text(fact.Detail);
        Text(fact.Place);
    }
    void Attachment(const GenAttach& attachment)
    {
        Text(attachment.Filename);
        Text(attachment.Fileinfo);
        Text(attachment.Detail);
    }
    void Note(const GenNote& note) { Text(note.Detail); }
    void Source(const GenSource& source)
    {
        for (const std::string* text :
             {&source.SourceTitle, &source.SourceLocation, &source.SourceAuthor, &source.Detail})
            Text(*text);
    }
    void Holder(const GenHolder& holder)
    {
        for (const std::string* text :
             {&holder.Name, &holder.AddressLine1, &holder.AddressLine2, &holder.AddressLine3,
              &holder.AddressLine4, &holder.AddressLine5, &holder.Phone, &holder.Email, &holder.URL,
              &holder.Abbreviation, &holder.Detail})
            Text(*text);
    }
    void Header(const GenHeader& header)
    {
        for (const std::string* text :
             {&header.Copyright, &header.Comment, &header.Researcher, &header.AddressLine1,
              &header.AddressLine2, &header.AddressLine3, &header.AddressLine4,
              &header.AddressLine5, &header.Phone, &header.Email, &header.URL})
            Text(*text);
    }
    void Program(const GedcomProgramInfo& program)
    {
        for (const std::string* text :
             {&program.ProductName, &program.FileDescription, &program.FileVersion,
              &program.CompanyName, &program.AddressLine1, &program.AddressLine2,
              &program.AddressLine3, &program.Phone})
            Text(*text);
    }

  private:
    bool fits_ = true;
};

// A selected export writes only the notes, sources and repositories that its
// records point to; they are gathered here the way the writers will find
// them, so that one unrelated record does not turn the file into UTF-8.
class SelectionEvidence
{
  public:
    SelectionEvidence(const RecordStore& store, bool notes, bool sources)
        : store_(store), notes_(notes), sources_(sources)
    {
    }
    // An id of 0 means no link. With a kind switched off its set stays empty, so nothing of that
    // kind is checked.
    void Cite(RecordId noteId, RecordId sourceId)
    {
        if (notes_ && noteId != 0)
            noteIds.insert(noteId);
        if (sources_ && sourceId != 0)
            sourceIds.insert(sourceId);
    }
    // Call this after the last Cite(): it reads the sources gathered so far. With sources switched
    // off there are none, and so no repositories either.
    void AddRepositories()
    {
        for (const RecordId id : sourceIds) {
            if (const GenSource* source = store_.Sources.Find(id);
                source != nullptr && source->HolderID != 0)
                holderIds.insert(source->HolderID);
        }
    }

    std::set<RecordId> noteIds;
    std::set<RecordId> sourceIds;
    std::set<RecordId> holderIds;

  private:
    const RecordStore& store_;
    bool notes_;
    bool sources_;
};

// What a selected person or family shares: its own user id, note and
// source, and its facts and attachments with the evidence they cite.
template <class Record>
void CheckSelectedRecord(AnsiCheck& check, SelectionEvidence& evidence, const Record& record,
                         const FACTMULTIMAP& facts, const ATTACHMULTIMAP& attachments)
{
    check.Text(record.UserID);
    evidence.Cite(record.NoteID, record.SourceID);
    for (const auto& [key, fact] : facts.Range(record.ID)) {
        check.Fact(fact);
        evidence.Cite(fact.NoteID, fact.SourceID);
    }
    for (const auto& [key, attachment] : attachments.Range(record.ID)) {
        check.Attachment(attachment);
        evidence.Cite(0, attachment.SourceID);
    }
}

bool ExportFitsAnsi(const RecordStore& store, const GenHeader& header,
                    const GedcomProgramInfo& program, std::string_view fileName, bool whole,
                    const GedcomExportSets& sets, bool notes, bool sources)
{
    AnsiCheck check;
    check.Header(header);
    check.Program(program);
    check.Text(fileName);
    // The whole database is read table by table without following links, so a note that nothing
    // cites counts too; sets is not used here.
    if (whole) {
        for (const auto& [id, person] : store.People)
            check.Text(person.UserID);
        for (const auto& [id, family] : store.Families)
            check.Text(family.UserID);
        for (const auto& [id, name] : store.Names)
            check.Name(name);
        for (const FACTMULTIMAP* facts : {&store.PersonalFacts, &store.FamilyFacts}) {
            for (const auto& [id, fact] : *facts)
                check.Fact(fact);
        }
        for (const ATTACHMULTIMAP* attachments :
             {&store.PersonalAttachments, &store.FamilyAttachments}) {
            for (const auto& [id, attachment] : *attachments)
                check.Attachment(attachment);
        }
        if (notes) {
            for (const auto& [id, note] : store.Notes)
                check.Note(note);
        }
        if (sources) {
            for (const auto& [id, source] : store.Sources)
                check.Source(source);
            for (const auto& [id, holder] : store.Repositories)
                check.Holder(holder);
        }
        return check.Fits();
    }

    // Two rounds: the selected records are checked while the ids they cite are gathered, then the
    // cited records themselves are checked.
    SelectionEvidence evidence(store, notes, sources);
    for (const RecordId id : sets.People) {
        const GenPerson* person = store.People.Find(id);
        if (person == nullptr)
            continue;
        CheckSelectedRecord(check, evidence, *person, store.PersonalFacts,
                            store.PersonalAttachments);
        for (const auto& [key, name] : store.Names.Range(id)) {
            check.Name(name);
            evidence.Cite(name.NoteID, name.SourceID);
        }
        for (const GenChild* link : store.LinksOfChild(id))
            evidence.Cite(link->NoteID, 0);
    }
    for (const RecordId id : sets.Families) {
        if (const GenFamily* family = store.Families.Find(id))
            CheckSelectedRecord(check, evidence, *family, store.FamilyFacts,
                                store.FamilyAttachments);
    }
    // The source ids are complete only here, after people and families; any earlier, repositories
    // of sources cited later would go unchecked.
    evidence.AddRepositories();
    for (const RecordId id : evidence.noteIds) {
        if (const GenNote* note = store.Notes.Find(id))
            check.Note(*note);
    }
    for (const RecordId id : evidence.sourceIds) {
        if (const GenSource* source = store.Sources.Find(id))
            check.Source(*source);
    }
    for (const RecordId id : evidence.holderIds) {
        if (const GenHolder* holder = store.Repositories.Find(id))
            check.Holder(*holder);
    }
    return check.Fits();
}

bool Aborted(const Progress* progress)
{
    return progress != nullptr && progress->Aborted();
}

// Adds each family in which the person is a partner, and the other partner when the store holds
// one. The family goes in even without such a partner; children are not added.
void AddPartnerFamilies(const RecordStore& store, GedcomExportSets& sets, RecordId personId)
{
    for (const GenFamily* family : store.FamiliesOfPartner(personId)) {
        sets.Families.insert(family->ID);
        const RecordId other = family->PrimeID == personId ? family->PartnerID : family->PrimeID;
        if (other != 0 && store.People.Contains(other))
            sets.People.insert(other);
    }
}

// The person and its birth ancestors up to the given generation.
void CollectAncestors(const RecordStore& store, RecordId start, int generations,
                      std::vector<RecordId>& out)
{
    // A depth-first walk that may meet a person along several lines. It keeps the lowest
    // generation for each and walks on again when a shorter way turns up, since more ancestors
    // then lie within the limit. With a limit of 3, a person first met at generation 3 is not
    // followed; met again at 1, its parents come in at 2 and its grandparents at 3.
    std::map<RecordId, int> seen; // person, lowest generation reached
    std::vector<std::pair<RecordId, int>> pending{{start, 0}};
    while (!pending.empty()) {
        const auto [id, generation] = pending.back();
        pending.pop_back();
        auto [it, inserted] = seen.try_emplace(id, generation);
        if (!inserted) {
            // This also ends a loop in damaged data: a person met again among its own ancestors
            // has a higher generation and is dropped.
            if (it->second <= generation)
                continue;
            it->second = generation;
        } else {
            out.push_back(id);
        }
        if (generation >= generations)
            continue;
        const BirthParents parents = GetBirthParents(store, id);
        for (const GenPerson* parent : {parents.Mother, parents.Father}) {
            if (parent != nullptr)
                pending.emplace_back(parent->ID, generation + 1);
        }
    }
}

// The person, its partners and its birth descendants with their partners,
// down to the given generation.
void CollectDescendants(const RecordStore& store, RecordId start, int generations,
                        std::set<RecordId>& people)
{
    // The same walk as in CollectAncestors, downwards. Partners are collected but not followed, so
    // a partner's children by someone else stay out unless they are reached another way.
    std::map<RecordId, int> seen;
    std::vector<std::pair<RecordId, int>> pending{{start, 0}};
    while (!pending.empty()) {
        const auto [id, generation] = pending.back();
        pending.pop_back();
        auto [it, inserted] = seen.try_emplace(id, generation);
        if (!inserted) {
            if (it->second <= generation)
                continue;
            it->second = generation;
        }
        if (store.People.Contains(id))
            people.insert(id);
        for (const GenFamily* family : store.FamiliesOfPartner(id)) {
            const RecordId other = family->PrimeID == id ? family->PartnerID : family->PrimeID;
            if (other != 0 && store.People.Contains(other))
                people.insert(other);
            // Tested after the partner was added: the last generation still brings its partners
            // but no children.
            if (generation >= generations)
                continue;
            for (const auto& [key, link] : store.ChildLinks.Range(family->ID)) {
                if (link.PersonID != 0 && HasBirthParent(&link, id))
                    pending.emplace_back(link.PersonID, generation + 1);
            }
        }
    }
}

} // namespace

// The evidence sets are emptied as well, so a reused object carries no notes or sources over from
// an earlier export.
void GedcomExportSets::Clear()
{
    People.clear();
    Families.clear();
    Notes.clear();
    Sources.clear();
    Repositories.clear();
}

bool CollectGedcomSelection(const RecordStore& store, const GedcomSelectionOptions& options,
                            GedcomExportSets& sets, WaitCursor& cursor, Progress* progress)
{
    sets.Clear();
    const std::set<RecordId> selected(options.SelectedPeople.begin(), options.SelectedPeople.end());
    // For a small selection shown stays null, and step() then neither moves a bar nor sees an
    // abort.
    Progress* shown = selected.size() > SelectionProgressThreshold ? progress : nullptr;
    if (shown != nullptr)
        shown->Start(GetMsgStr("GED_COLLECTING"), static_cast<int>(selected.size()), true);
    WaitCursorGuard waitCursor(cursor);
    bool ok = true;
    try {
        int position = 0;
        auto step = [&]() {
            if (shown != nullptr)
                shown->SetPosition(position++);
            return !Aborted(shown);
        };
        // A direction that is switched off becomes 0 generations, which skips its walk below; 40
        // asked for becomes 26.
        const int ancestors =
            options.WithAncestors ? std::min(options.AncestorGenerations, MaxWalkGenerations) : 0;
        const int descendants = options.WithDescendants
                                    ? std::min(options.DescendantGenerations, MaxWalkGenerations)
                                    : 0;
        // This choice wins: when it is set, the ancestor and descendant options have no effect.
        if (options.PersonAndFamily) {
            for (const RecordId id : selected) {
                if (!step())
                    break;
                if (!store.People.Contains(id))
                    continue;
                sets.People.insert(id);
                for (const GenFamily* family : store.FamiliesOfPartner(id)) {
                    sets.Families.insert(family->ID);
                    const RecordId other =
                        family->PrimeID == id ? family->PartnerID : family->PrimeID;
                    if (other != 0 && store.People.Contains(other))
                        sets.People.insert(other);
                    // A child link of any kind counts here, whereas the descendant walk follows
                    // birth children only.
                    for (const auto& [key, link] : store.ChildLinks.Range(family->ID)) {
                        if (store.People.Contains(link.PersonID))
                            sets.People.insert(link.PersonID);
                    }
                }
            }
        } else if (ancestors > 0 || descendants > 0) {
            if (ancestors > 0) {
                for (const RecordId id : selected) {
                    if (!step())
                        break;
                    std::vector<RecordId> line;
                    CollectAncestors(store, id, ancestors, line);
                    for (const RecordId person : line) {
                        if (!store.People.Contains(person))
                            continue;
                        sets.People.insert(person);
                        // The other partner is exported with the family, but this does not start a
                        // walk through that partner's own ancestors.
                        AddPartnerFamilies(store, sets, person);
                    }
                }
            }
            if (descendants > 0 && !Aborted(shown)) {
                for (const RecordId id : selected) {
                    if (!step())
                        break;
                    CollectDescendants(store, id, descendants, sets.People);
                }
                // Families can be settled only when the last person is in: one joins when its
                // other partner is 0 or also in the set. The loop covers the people added by the
                // ancestor walk too, and after an abort among the descendants it still gives the
                // people gathered so far their families. Inserting into Families does not disturb
                // the walk over People.
                for (const RecordId person : sets.People) {
                    for (const GenFamily* family : store.FamiliesOfPartner(person)) {
                        const RecordId other =
                            family->PrimeID == person ? family->PartnerID : family->PrimeID;
                        if (other == 0 || sets.People.contains(other))
                            sets.Families.insert(family->ID);
                    }
                }
            }
        } else {
            for (const RecordId id : selected) {
                if (store.People.Contains(id))
                    sets.People.insert(id);
            }
        }
    } catch (const std::bad_alloc&) {
        // Turning the exception into a result lets the progress below be finished as usual.
        ok = false;
    }
    if (shown != nullptr)
        shown->Finish();
    return ok;
}

bool ExportGedcom(const RecordStore& store, const GenHeader& header,
                  const std::filesystem::path& fileName, const GedcomExportOptions& options,
                  GedcomExportResult* result)
{
    GedcomExportResult local;
    // With a local stand-by, out can be written without null tests. The reset clears what an
    // earlier run left in the caller's object and makes WriteFailed the starting status.
    GedcomExportResult& out = result != nullptr ? *result : local;
    out = GedcomExportResult{};

    bool includeNotes = true;
    bool includeSources = true;
    AtomicFileWriter file(fileName);
    // This comes before the log is reset: when the target cannot be opened, nothing has been
    // gathered and the log is left as it was.
    if (!file.Open()) {
        out.Status = GedcomExportStatus::OpenFailed;
        out.Error = file.Error();
        return false;
    }
    const std::string exportFileName = fileName.filename().string();

    std::optional<GedcomExportLog> ownLog;
    GedcomExportLog& log =
        options.Log != nullptr ? *options.Log : ownLog.emplace(UserExportLogPath());
    log.Reset(options.Services.Time());
    log.SetFileName(exportFileName);
    // Closes the log on each way out, exceptions included. Its object is declared after ownLog and
    // so is destroyed first, while the log still exists.
    struct LogCloser
    {
        GedcomExportLog& Log;
        ~LogCloser() { Log.Close(); }
    } logCloser{log};

    GedcomExportSets sets;
    if (!options.WholeDatabase) {
        if (!options.Selection.WithEvidence) {
            includeNotes = false;
            includeSources = false;
        }
        if (!CollectGedcomSelection(store, options.Selection, sets, options.Services.Cursor(),
                                    options.ProgressWindow)) {
            file.Discard();
            out.Status = GedcomExportStatus::WriteFailed;
            out.Error = "out of memory";
            return false;
        }
    }

    WaitCursorGuard waitCursor(options.Services.Cursor());
    // Decided once the selection is known, and with the same two evidence switches the writer
    // gets; if they differed, a text the check had not seen could reach an ANSI file.
    const bool asAnsi = ExportFitsAnsi(store, header, options.Program, exportFileName,
                                       options.WholeDatabase, sets, includeNotes, includeSources);
    out.Utf8 = !asAnsi;

    // Header, submitter and trailer make the 3, and count starts there as well. In a whole export,
    // 1500 people and 600 families alone give 2103 steps, over the threshold of 2000, so progress
    // can open.
    int total = 3;
    int count = 3;
    if (options.WholeDatabase) {
        total += static_cast<int>(store.People.size() + store.Families.size());
        if (includeNotes)
            total += static_cast<int>(store.Notes.size());
        if (includeSources)
            total += static_cast<int>(store.Sources.size() + store.Repositories.size());
    } else {
        // Notes, sources and repositories of a selection are not counted: their sets are still
        // empty here and fill while the records are written.
        total += static_cast<int>(sets.People.size() + sets.Families.size());
    }
    Progress* progress = total > GedcomExportProgressThreshold ? options.ProgressWindow : nullptr;
    if (progress != nullptr) {
        progress->Start(GetMsgStr("GED_EXPORTING"), total, true);
        progress->SetPosition(count);
    }

    FileOutput output(file, asAnsi);
    // The context refers to locals of this function, among them output, sets, count and log, which
    // must outlive the writer. LengthUnit and Utf8 follow the same asAnsi as FileOutput; changed
    // singly, the header and the bytes would disagree. In the ANSI file a character is one byte,
    // so there counting characters counts bytes.
    GedcomWriteContext context{
        .Store = store,
        .Header = header,
        .Program = options.Program,
        .Output = output,
        .Time = options.Services.Time(),
        .WholeDatabase = options.WholeDatabase,
        .IncludeNotes = includeNotes,
        .IncludeSources = includeSources,
        .LengthUnit = asAnsi ? GedcomLengthUnit::Characters : GedcomLengthUnit::Utf8Bytes,
        .Utf8 = !asAnsi,
        .ExportFileName = exportFileName,
        .Sets = &sets,
        .LogProblem = [&log](std::string_view text) { log.LogExportProblem(text); },
        .ProgressWindow = progress,
        .ExportCount = &count,
        .LogNameOptions = options.Display.NameOptions(name_options::Default)};
    GedcomRecordWriter writer(context);

    bool ok = true;
    try {
        // The chain stops at the first step that fails. Its order matters: people and families add
        // the notes and sources they cite to sets, so these can be written only afterwards, and
        // repositories follow the sources that name them.
        ok = !Aborted(progress) && writer.WriteGedcomHeader() && writer.WriteGedcomSubmitter() &&
             writer.WriteGedcomIndividuals() && !writer.Aborted() && writer.WriteGedcomFamilies() &&
             !writer.Aborted();
        if (ok && includeNotes)
            ok = writer.WriteGedcomNotes() && !writer.Aborted();
        if (ok && includeSources)
            ok = writer.WriteGedcomSources() && !writer.Aborted() &&
                 writer.WriteGedcomRepositories() && !writer.Aborted();
        ok = ok && writer.WriteGedcomTrailer();
    } catch (const std::bad_alloc&) {
        ok = false;
        // Set here so that the test for an empty Error below keeps this reason instead of asking
        // the file for one.
        out.Error = "out of memory";
    }
    if (progress != nullptr)
        progress->Finish();

    // Asked before ok, because an abort can also leave ok false and would then be reported as
    // WriteFailed. The progress is asked directly too, so a stop after the last record still keeps
    // the old file.
    if (writer.Aborted() || Aborted(progress)) {
        file.Discard();
        out.Status = GedcomExportStatus::Aborted;
        return false;
    }
    // Commit runs only after a complete write, and a failed commit leaves by the same path as a
    // failed write.
    if (!ok || !file.Commit()) {
        if (out.Error.empty())
            out.Error = file.Error();
        file.Discard();
        out.Status = GedcomExportStatus::WriteFailed;
        return false;
    }
    // Counted only for a file that is in place: a failed export wrote nobody.
    out.PeopleWritten = writer.PeopleWritten();
    out.FamiliesWritten = writer.FamiliesWritten();
    out.Status = GedcomExportStatus::Written;
    // As the import does: the export finishes its log; finishing it again
    // answers the same and writes nothing.
    log.Finish();
    // Read after Finish(), whose own writing may be what fails. A log that could not be written
    // leaves the export a success.
    out.ProblemCount = log.ProblemCount();
    out.LogWriteFailed = log.WriteFailed();
    return true;
}

} // namespace kestrin
