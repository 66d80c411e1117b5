#include "exchange/gedcom_import.h"

#include "model/clock.h"
#include "model/file_utils.h"

#include "exchange/gedcom_import_reader.h"
#include "exchange/gedcom_log.h"
#include "model/clock.h"
#include "model/large_memory.h"
#include "model/ordered_jobs.h"
#include "model/progress.h"
#include "model/run_on_threads.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

namespace kestrin {

void AppendWithSeparator(std::string& text, std::string_view separator, std::string_view piece)
{
    if (text.empty()) {
        text.assign(piece);
        return;
    }
    text += separator;
    text += piece;
}

namespace {

// Adds a value to a "|"-separated list.
void AddToList(std::string& list, std::string_view value)
{
    AppendWithSeparator(list, "|", value);
}

bool IsEmailTag(std::string_view tag)
{
    return tag == "EMAIL" || tag == "_EMAIL" || tag == "EMAI";
}
bool IsWebTag(std::string_view tag)
{
    return tag == "WWW" || tag == "_URL" || tag == "URL";
}

} // namespace

void SpreadAddressLines(std::string_view address, std::string* lines[5])
{
    for (int i = 0; i < 5; ++i)
        lines[i]->clear();
    size_t pos = 0;
    // The next non-empty piece between "|" signs.
    auto nextPiece = [&]() -> std::string_view {
        while (pos < address.size()) {
            size_t end = address.find('|', pos);
            if (end == std::string_view::npos)
                end = address.size();
            std::string_view piece = address.substr(pos, end - pos);
            pos = end; // at the "|" after the piece
            if (pos < address.size())
                ++pos;
            if (!piece.empty())
                return piece;
        }
        return {};
    };
    for (int i = 0; i < 4 && pos < address.size(); ++i)
        lines[i]->assign(nextPiece());
    if (pos < address.size()) {
        std::string_view rest = address.substr(pos);
        std::string line5;
        for (char c : rest) {
            if (c == '|') {
                if (!line5.empty())
                    line5 += ", ";
            } else {
                line5 += c;
            }
        }
        lines[4]->assign(line5);
    }
}

// GedcomImporter: driver and common rules

GedcomImporter::GedcomImporter(const GedcomTree& tree, GedcomStaging& staging, GenHeader& header,
                               GedcomImportLog& log, const GedcomImportOptions& options)
    : tree_(tree), staging_(staging), header_(header), log_(log), options_(options)
{
}

std::string GedcomImporter::ContextText(const ImportContext& context)
{
    if (context.Key.empty())
        return {};
    const auto id = static_cast<long long>(context.Id);
    return context.Label.empty() && context.Key != "GED_PRSPERFACT" &&
                   context.Key != "GED_PRSFAMFACT"
               ? FormatStr(TextTable::Msg, context.Key, id)
               : FormatStr(TextTable::Msg, context.Key, std::string(context.Label), id);
}

void GedcomImporter::Log(int code, TagNode node, const ImportContext& context)
{
    if (muted_)
        return;
    const GedcomEntryKind kind = GedcomProblemKind(code, node, context.Key);
    if (run_ != nullptr) {
        RunStep& step = run_->Steps.emplace_back();
        step.What = RunStep::Problem;
        step.EntryKind = kind;
        step.Text = log_.ProblemText(code, node, ContextText(context));
        return;
    }
    if (held_ != nullptr) {
        held_->push_back({heldRecord_, HeldLine::Problem, 0,
                          log_.ProblemText(code, node, ContextText(context)), kind});
        return;
    }
    LogProblemText(log_.ProblemText(code, node, ContextText(context)), kind);
}

void GedcomImporter::PassOverChangeStamp()
{
    if (run_ != nullptr)
        ++run_->ChangeStamps;
    else
        ++changeStamps_;
}

void GedcomImporter::LogUnjoined(TagNode line, const ImportContext& context)
{
    TagNode c = line.FirstChild();
    while (c && !c.FirstChild() && (c.Tag() == "CONC" || c.Tag() == "CONT"))
        c = c.NextSibling();
    for (; c; c = c.NextSibling())
        Log(GedcomUnsupportedTag, c, context);
}

void GedcomImporter::LogChildren(TagNode line, const ImportContext& context)
{
    for (TagNode c = line.FirstChild(); c; c = c.NextSibling())
        Log(GedcomUnsupportedTag, c, context);
}

void GedcomImporter::LogDateKeptAsText(TagNode dateLine, const ImportContext& context)
{
    // The text tables have no entry for this yet; the English text is the
    // one the log shows.
    constexpr std::string_view english = "Line %s: DATE NOT RECOGNISED - kept in the fact's text\n";
    std::string text = ContextText(context);
    if (!text.empty())
        text += " -\n";
    text += FormatChecked(english, english, std::to_string(dateLine.LineNumber()));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(dateLine.LineNumber()),
                      TagNodeLineText(dateLine));
    text += '\n';
    LogText(text, GedcomEntryKind::Dates);
}

void GedcomImporter::LogProblemText(std::string_view text, GedcomEntryKind kind)
{
    ++problems_;
    if (!text.empty())
        log_.LogText(text, kind);
}

void GedcomImporter::LogText(std::string_view text, GedcomEntryKind kind)
{
    if (muted_)
        return;
    if (run_ != nullptr) {
        RunStep& step = run_->Steps.emplace_back();
        step.What = RunStep::Written;
        step.EntryKind = kind;
        step.Text = text;
        return;
    }
    if (held_ != nullptr) {
        held_->push_back({heldRecord_, HeldLine::Written, 0, std::string(text), kind});
        return;
    }
    ++problems_;
    log_.LogText(text, kind);
}

bool GedcomImporter::OlderOwnVersion() const
{
    return !OwnExportVersion.empty() && OwnExportVersion <= std::string_view("7.0.1.0");
}

namespace {

// Calls back at most every 50 ms, and always at 0 and 100.
class Throttle
{
  public:
    bool Due(int percent)
    {
        const auto now = std::chrono::steady_clock::now();
        if (percent != 0 && percent != 100 && now - last_ < std::chrono::milliseconds(50))
            return false;
        last_ = now;
        return true;
    }

  private:
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

GedcomImporter::LabelledKind GedcomImporter::LabelledKindOf(std::string_view tag)
{
    if (tag == "INDI")
        return {&staging_.PersonLabels, ImportIdKind::People};
    if (tag == "FAM")
        return {&staging_.FamilyLabels, ImportIdKind::Families};
    if (tag == "NOTE")
        return {&staging_.NoteLabels, ImportIdKind::Notes};
    if (tag == "SOUR")
        return {&staging_.SourceLabels, ImportIdKind::Sources};
    if (tag == "REPO")
        return {&staging_.RepositoryLabels, ImportIdKind::Repositories};
    return {};
}

std::optional<uint32_t> GedcomImporter::CreateLabelled(TagNode record, bool withLabel)
{
    const std::string_view tag = record.Tag();
    const std::string_view label = record.Xref();
    const auto [labels, kind] = LabelledKindOf(tag);
    if (labels == nullptr)
        return NoRecord;
    const RecordId id = staging_.AssignImportId(label, kind);
    if (id == 0)
        return std::nullopt; // cannot be made
    uint32_t index = 0;
    // The user id is the text between the first and the last "@".
    auto userId = [&]() -> std::string {
        const size_t first = label.find('@');
        const size_t last = label.rfind('@');
        if (first == std::string_view::npos || last == first)
            return {};
        return std::string(label.substr(first + 1, last - first - 1));
    };
    switch (kind) {
    case ImportIdKind::People: {
        index = static_cast<uint32_t>(staging_.People.size());
        GenPerson p;
        p.ID = id;
        p.UserID = userId();
        if (!staging_.People.Add(std::move(p)))
            return std::nullopt;
        break;
    }
    case ImportIdKind::Families: {
        index = static_cast<uint32_t>(staging_.Families.size());
        GenFamily f;
        f.ID = id;
        f.UserID = userId();
        if (!staging_.Families.Add(std::move(f)))
            return std::nullopt;
        break;
    }
    case ImportIdKind::Notes: {
        index = static_cast<uint32_t>(staging_.Notes.size());
        staging_.Notes.emplace_back().ID = id;
        break;
    }
    case ImportIdKind::Sources: {
        index = static_cast<uint32_t>(staging_.Sources.size());
        staging_.Sources.emplace_back().ID = id;
        break;
    }
    default: {
        index = static_cast<uint32_t>(staging_.Repositories.size());
        staging_.Repositories.emplace_back().ID = id;
        break;
    }
    }
    // A second record with a label already used is a record of its own with
    // the id it was given; pointers keep naming the first.
    if (withLabel && !labels->Insert(label, index)) {
        if (held_ != nullptr)
            held_->push_back({heldRecord_, HeldLine::Duplicate, id, {}});
        else
            LogDuplicateLabel(record, tag, id);
    }
    return index;
}

void GedcomImporter::LogDuplicateLabel(TagNode record, std::string_view kind, RecordId id)
{
    if (kind == "INDI")
        duplicatePeople_ = true;
    // No table text exists for this; the English text is the one the log
    // shows.
    constexpr std::string_view english =
        "Line %s: DUPLICATE IDENTIFIER %s - this %s record was imported as a record of its own "
        "with ID %d;"
        " links to the identifier lead to the first record of that name\n";
    std::string text =
        FormatChecked(english, english, std::to_string(record.LineNumber()),
                      std::string(record.Xref()), std::string(kind), static_cast<long long>(id));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(record.LineNumber()),
                      TagNodeLineText(record));
    text += '\n';
    LogText(text, GedcomEntryKind::Repeats);
}

size_t GedcomImporter::ReserveStaging(TagNode root)
{
    // One look over the records saves the staging vectors and label tables
    // from growing by copies. Most people are the child of one family: as
    // many links as people is the guess.
    size_t people = 0, families = 0, notes = 0, sources = 0, holders = 0, records = 0;
    if (tree_.HasRecordList() && root == tree_.First()) {
        // Counted as the tree was built.
        people = tree_.RecordsWithTag("INDI");
        families = tree_.RecordsWithTag("FAM");
        notes = tree_.RecordsWithTag("NOTE");
        sources = tree_.RecordsWithTag("SOUR");
        holders = tree_.RecordsWithTag("REPO");
        records = tree_.RecordListSize();
    }
    for (TagNode n = records == 0 ? root : TagNode(); n; n = n.NextSibling(), ++records) {
        const std::string_view tag = n.Tag();
        if (tag == "INDI") {
            ++people;
        } else if (tag == "FAM") {
            ++families;
        } else if (tag == "NOTE") {
            ++notes;
        } else if (tag == "SOUR") {
            ++sources;
        } else if (tag == "REPO") {
            ++holders;
        }
    }
    // The people and families, counted, fill one piece of storage each,
    // whose pages threads touch at once (see PrefaultAndTouchLargeMemory).
    const size_t touchThreads = GedcomSplitThreads(options_.RecordSplit);
    staging_.People.reserve(people, touchThreads);
    staging_.Families.reserve(families, touchThreads);
    // Each NOTE or SOUR line, at any level, may make a note or source of
    // its own: with the lines counted, there is room for all of them, which
    // takes memory only as records fill it, and no record is moved when the
    // vector grows.
    const bool linesCounted = tree_.HasRecordList() && root == tree_.First();
    staging_.Notes.reserve(linesCounted ? tree_.LinesWithTag("NOTE") : notes);
    staging_.Sources.reserve(linesCounted ? tree_.LinesWithTag("SOUR") : sources);
    staging_.Repositories.reserve(holders);
    // A link is made by a child's FAMC line, its family's CHIL line or both:
    // with the lines counted, the larger count is the guess, its storage
    // made at once as the people's; otherwise as many links as people.
    const size_t links =
        linesCounted ? std::max(tree_.LinesWithTag("CHIL"), tree_.LinesWithTag("FAMC")) : 0;
    if (links != 0)
        staging_.ChildLinks.reserve(links, touchThreads);
    else
        staging_.ChildLinks.reserve(people);
    firstLink_.reserve(people);
    linkLines_.reserve(links != 0 ? links : people);
    staging_.PersonLabels.Reserve(people);
    staging_.FamilyLabels.Reserve(families);
    staging_.NoteLabels.Reserve(notes);
    staging_.SourceLabels.Reserve(sources);
    staging_.RepositoryLabels.Reserve(holders);
    return records;
}

bool GedcomImporter::CreateImportRecords()
{
    TagNode root = tree_.First();
    if (!root || root.Level() != 0)
        return false;
    const size_t count = ReserveStaging(root);
    recordOf_.assign(count, NoRecord);
    size_t k = 0;
    // As in the second pass: the label slots of a few records ahead are
    // fetched while the current record is made.
    constexpr int lookAhead = 8;
    TagNode ahead = root;
    for (int i = 0; i < lookAhead && ahead; ++i)
        ahead = ahead.NextSibling();
    // With the records listed, their nodes and lines are asked for further
    // ahead still.
    const bool listed = tree_.HasRecordList() && root == tree_.First();
    if (listed && ReadsOnThreads())
        return CreateRecordsSideBySide(count);
    for (TagNode n = root; n; n = n.NextSibling(), ++k) {
        if (OnRecord)
            OnRecord(1, static_cast<int>(k * 100 / count));
        if (listed) {
            tree_.PrefetchRecord(k + 3 * lookAhead);
            tree_.PrefetchRecordText(k + 2 * lookAhead);
        }
        if (ahead) {
            if (GedcomStaging::LabelMap* labels = LabelledKindOf(ahead.Tag()).Labels)
                labels->Prefetch(ahead.Xref());
            ahead = ahead.NextSibling();
        }
        if (!CreateRecord(n, k))
            return false;
    }
    return true;
}

bool GedcomImporter::CreateRecord(TagNode n, size_t k)
{
    const std::string_view tag = n.Tag();
    endsWithTrailer_ = tag == "TRLR";
    if (tag == "HEAD") {
        ReadHeaderRecord(n);
        return true;
    }
    if (tag == "OBJE") {
        RememberMediaRecord(n);
        return true;
    }
    if (tag != "INDI" && tag != "FAM" && tag != "NOTE" && tag != "SOUR" && tag != "REPO")
        return true;
    const std::optional<uint32_t> created = CreateLabelled(n);
    if (!created)
        return false;
    const uint32_t index = *created;
    recordOf_[k] = index;
    if (tag == "NOTE") {
        ReadNoteRecord(n, staging_.Notes[index]);
    } else if (tag == "REPO") {
        staging_.Repositories[index].Detail = JoinContinuedValue(n, "\n");
    }
    return true;
}

bool GedcomImporter::CreateRecordsSideBySide(size_t count)
{
    // Each kind of record has its own numbers, labels and staging list, so
    // people, families and the rest are made apart, each in file order, as
    // one thread makes them; the people's and the families' labels are
    // stored by threads of their own, a record's index being its place among
    // the records of its kind. A part ends at the first record it cannot
    // make (ends[part]); nothing after the first such record is logged.
    constexpr size_t parts = 5;
    std::vector<HeldLine> held[parts];
    size_t ends[parts] = {count, count, count, count, count};
    std::exception_ptr failures[parts];
    constexpr size_t ahead = 8; // records whose lines are asked for ahead
    auto makeRecords = [&](size_t part, std::string_view wanted) {
        GedcomImporter maker(tree_, staging_, header_, log_, options_);
        maker.held_ = &held[part];
        for (size_t k = 0; k < count; ++k) {
            tree_.PrefetchRecord(k + 3 * ahead);
            tree_.PrefetchRecordText(k + 2 * ahead);
            const TagNode n = tree_.RecordAt(k);
            if (n.Tag() != wanted)
                continue;
            maker.heldRecord_ = k;
            const std::optional<uint32_t> created = maker.CreateLabelled(n, false);
            if (!created) {
                ends[part] = k;
                return;
            }
            recordOf_[k] = *created;
        }
    };
    auto storeLabels = [&](size_t part, std::string_view wanted, GedcomStaging::LabelMap& labels) {
        uint32_t index = 0;
        for (size_t k = 0; k < count; ++k) {
            tree_.PrefetchRecord(k + 3 * ahead);
            tree_.PrefetchRecordText(k + 2 * ahead);
            if (k + ahead < count) {
                const TagNode next = tree_.RecordAt(k + ahead);
                if (next.Tag() == wanted)
                    labels.Prefetch(next.Xref());
            }
            const TagNode n = tree_.RecordAt(k);
            if (n.Tag() != wanted)
                continue;
            // The record's id is looked up once every part has finished.
            if (!labels.Insert(n.Xref(), index))
                held[part].push_back({k, HeldLine::Duplicate, index, {}});
            ++index;
        }
    };
    auto makePart = [&](size_t part) {
        try {
            switch (part) {
            case 0:
                held_ = &held[0];
                for (size_t k = 0; k < count; ++k) {
                    if (OnRecord)
                        OnRecord(1, static_cast<int>(k * 100 / count));
                    tree_.PrefetchRecord(k + 16);
                    tree_.PrefetchRecordText(k + 8);
                    const TagNode n = tree_.RecordAt(k);
                    const std::string_view tag = n.Tag();
                    heldRecord_ = k;
                    if (tag != "INDI" && tag != "FAM" && !CreateRecord(n, k)) {
                        ends[0] = k;
                        break;
                    }
                }
                held_ = nullptr;
                break;
            case 1:
                makeRecords(part, "INDI");
                break;
            case 2:
                makeRecords(part, "FAM");
                break;
            case 3:
                storeLabels(part, "INDI", staging_.PersonLabels);
                break;
            default:
                storeLabels(part, "FAM", staging_.FamilyLabels);
                break;
            }
        } catch (...) {
            failures[part] = std::current_exception();
            ends[part] = 0;
        }
    };
    RunOnThreads(parts, makePart);
    held_ = nullptr;
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    const size_t end = std::min({ends[0], ends[1], ends[2]});
    for (HeldLine& line : held[3])
        line.Id = line.Record < end ? staging_.People[line.Id].ID : 0;
    for (HeldLine& line : held[4])
        line.Id = line.Record < end ? staging_.Families[line.Id].ID : 0;
    std::vector<HeldLine> lines;
    size_t heldCount = 0;
    for (const std::vector<HeldLine>& part : held)
        heldCount += part.size();
    lines.reserve(heldCount);
    for (std::vector<HeldLine>& part : held)
        std::move(part.begin(), part.end(), std::back_inserter(lines));
    // A record's lines all come from one part, in the order it logged them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const HeldLine& a, const HeldLine& b) { return a.Record < b.Record; });
    LogHeldLines(lines, end);
    endsWithTrailer_ = tree_.RecordAt(count - 1).Tag() == "TRLR";
    return end == count;
}

void GedcomImporter::LogHeldLines(std::vector<HeldLine>& lines, size_t end)
{
    for (HeldLine& line : lines) {
        if (line.Record >= end)
            break;
        switch (line.What) {
        case HeldLine::Problem:
            LogProblemText(line.Text, line.EntryKind);
            break;
        case HeldLine::Written:
            LogText(line.Text, line.EntryKind);
            break;
        case HeldLine::ExportedFrom:
            log_.SetExportedFromText(line.Text);
            break;
        case HeldLine::Duplicate: {
            const TagNode record = tree_.RecordAt(line.Record);
            LogDuplicateLabel(record, record.Tag(), line.Id);
            break;
        }
        }
    }
}

bool GedcomImporter::ReadRecord(TagNode n, size_t k)
{
    const std::string_view tag = n.Tag();
    const uint32_t index = k < recordOf_.size() ? recordOf_[k] : NoRecord;
    if (tag == "INDI") {
        if (index != NoRecord && !ReadIndividualRecord(n, index))
            return false;
    } else if (tag == "FAM") {
        if (index != NoRecord && !ReadFamilyRecord(n, index))
            return false;
    } else if (tag == "SOUR") {
        if (index != NoRecord)
            ReadSourceRecord(n, index);
    } else if (tag == "REPO") {
        if (index != NoRecord)
            ReadRepositoryRecord(n, index);
    } else if (tag == "SUBM") {
        ReadSubmitterRecord(n);
    } else if (tag == "SUBN") {
        LogNotImported(n, "submission records are not kept");
    } else if (tag == "HEAD" || tag == "NOTE" || tag == "OBJE" || tag == "TRLR") {
        // read in pass 1, or not read at all
    } else {
        Log(GedcomUnknownLevel0Tag, n, {});
    }
    return true;
}

bool GedcomImporter::ReadsOnThreads() const
{
    return GedcomSplitThreads(options_.RecordSplit) > 1 && tree_.First() &&
           tree_.TextBetween(tree_.First(), tree_.Last()) >= options_.RecordSplit.MinBytes;
}

bool GedcomImporter::IdsSufficeForWorkers() const
{
    // Each line makes one record at most; the largest id stays below the
    // mark of a link not yet made.
    const auto lines = static_cast<int64_t>(tree_.NodeCount());
    for (const ImportIdKind kind :
         {ImportIdKind::Names, ImportIdKind::ChildLinks, ImportIdKind::PersonalFacts,
          ImportIdKind::FamilyFacts, ImportIdKind::Notes, ImportIdKind::Sources,
          ImportIdKind::PersonalAttachments, ImportIdKind::FamilyAttachments}) {
        if (staging_.IdSet(kind).Largest() + lines >=
            static_cast<int64_t>(std::numeric_limits<RecordId>::max()))
            return false;
    }
    return true;
}

bool GedcomImporter::ReadImportRecords()
{
    size_t count = recordOf_.size();
    firstLink_.resize(staging_.People.size());
    if (ReadsOnThreads() && IdsSufficeForWorkers()) {
        if (!ReadRecordsOnWorkers(GedcomSplitThreads(options_.RecordSplit) - 1))
            return false;
        return FinishReadRecords();
    }
    size_t k = 0;
    // The pointers of a large file name records all over memory; asking for
    // the label slots of the records a few ahead lets those cache misses
    // overlap with the reading of the current one.
    // Two records ahead, those slots are in the cache, and the records that
    // the pointers lead to are asked for in turn.
    constexpr size_t lookAhead = 4;
    constexpr size_t resolveAhead = 2;
    TagNode ahead = tree_.First();
    TagNode near = tree_.First();
    for (size_t i = 0; i < lookAhead && ahead; ++i) {
        ahead = ahead.NextSibling();
        if (i < resolveAhead && near)
            near = near.NextSibling();
    }
    for (TagNode n = tree_.First(), next; n; n = next, ++k) {
        next = n.NextSibling(); // before n may be given back
        if (OnRecord)
            OnRecord(2, static_cast<int>(k * 100 / std::max<size_t>(count, 1)));
        if (ahead) {
            PrefetchLabels(ahead);
            ahead = ahead.NextSibling();
        }
        if (near) {
            const size_t nearK = k + resolveAhead;
            PrefetchTargets(near, nearK < recordOf_.size() ? recordOf_[nearK] : NoRecord);
            near = near.NextSibling();
        }
        if (!ReadRecord(n, k))
            return false;
        GiveBackRead(n, next, k);
    }
    return FinishReadRecords();
}

bool GedcomImporter::ReadRecordsOnWorkers(size_t workers)
{
    // Workers find labelled notes and sources by these ids: the calling
    // thread adds notes and sources while they read.
    std::vector<RecordId> noteIds, sourceIds;
    noteIds.reserve(staging_.Notes.size());
    for (const GenNote& note : staging_.Notes)
        noteIds.push_back(note.ID);
    sourceIds.reserve(staging_.Sources.size());
    for (const GenSource& source : staging_.Sources)
        sourceIds.push_back(source.ID);
    noteIds_ = &noteIds;
    sourceIds_ = &sourceIds;
    // A couple's line is a person's FAMS or a family's HUSB or WIFE.
    couples_.reserve(tree_.LinesWithTag("FAMS") + tree_.LinesWithTag("HUSB") +
                     tree_.LinesWithTag("WIFE"));
    // Giving lines back costs the system more than it seems (every
    // processor forgets the pages), so workers do it.
    std::vector<std::pair<TagNode, TagNode>> giveBack;
    giveBackQueue_ = &giveBack;
    struct Forget
    {
        GedcomImporter& importer;
        ~Forget()
        {
            importer.noteIds_ = importer.sourceIds_ = nullptr;
            importer.giveBackQueue_ = nullptr;
        }
    } forget{*this};

    // Runs of at most this many records or bytes of text: small enough that
    // every worker is busy, large enough that handing them over costs
    // little; about a hundred of them to a worker in a smaller text.
    constexpr size_t runRecords = 2048;
    const size_t runBytes =
        std::clamp(tree_.TextBetween(tree_.First(), tree_.Last()) / (100 * workers),
                   size_t(4) << 10, size_t(512) << 10);
    OrderedJobs<RecordRun> jobs(workers, [this](RecordRun& run) { ReadRunOnWorker(run); });
    TagNode n = tree_.First();
    size_t k = 0;
    const size_t listed = tree_.HasRecordList() ? tree_.RecordListSize() : 0;
    while (true) {
        for (RecordRun* run; n && (run = jobs.Free()) != nullptr;) {
            run->First = n;
            run->FirstK = k;
            run->Count = 0;
            run->GiveBack.swap(giveBack);
            giveBack.clear();
            const TagNode start = n;
            if (listed != 0) {
                // The run ends at the first record at least runBytes on, found
                // by halving rather than by walking every record.
                size_t low = k + 1;
                size_t high = std::min(k + runRecords, listed);
                while (low < high) {
                    const size_t middle = low + (high - low) / 2;
                    if (tree_.TextBetween(start, tree_.RecordAt(middle)) < runBytes)
                        low = middle + 1;
                    else
                        high = middle;
                }
                run->Count = low - k;
                k = low;
                n = k < listed ? tree_.RecordAt(k) : TagNode();
            } else {
                do {
                    n = n.NextSibling();
                    ++run->Count;
                    ++k;
                } while (n && run->Count < runRecords && tree_.TextBetween(start, n) < runBytes);
            }
            jobs.Submit();
        }
        RecordRun* run = jobs.Oldest();
        if (run == nullptr) {
            for (const auto& [from, to] : giveBack)
                GiveBack(from, to);
            return true;
        }
        const bool taken = TakeRun(*run);
        jobs.Release();
        if (!taken)
            return false;
    }
}

void GedcomImporter::ReadRunOnWorker(RecordRun& run) const
{
    for (const auto& [from, to] : run.GiveBack)
        GiveBack(from, to);
    run.GiveBack.clear();
    run.ReadLater.clear();
    run.Steps.clear();
    run.StepEnds.clear();
    run.Names.clear();
    run.PersonalFacts.clear();
    run.FamilyFacts.clear();
    run.Made = {};
    run.ChangeStamps = 0;
    run.Failed = false;
    GedcomImporter reader(tree_, staging_, header_, log_, options_);
    reader.run_ = &run;
    reader.noteIds_ = noteIds_;
    reader.sourceIds_ = sourceIds_;
    reader.SourceSystem = SourceSystem;
    reader.OwnExportVersion = OwnExportVersion;
    reader.duplicatePeople_ = duplicatePeople_;
    reader.ReserveRun(run);
    constexpr size_t lookAhead = 4;
    TagNode ahead = run.First;
    for (size_t i = 0; i < lookAhead && ahead; ++i)
        ahead = ahead.NextSibling();
    TagNode n = run.First;
    for (size_t i = 0; i < run.Count; ++i, n = n.NextSibling()) {
        if (ahead) {
            PrefetchLabels(ahead);
            ahead = ahead.NextSibling();
        }
        const size_t k = run.FirstK + i;
        const std::string_view tag = n.Tag();
        const uint32_t index = k < recordOf_.size() ? recordOf_[k] : NoRecord;
        run.ReadLater.push_back(tag == "INDI" && ReadInPass3(n));
        if (tag == "INDI" || tag == "FAM") {
            if (index != NoRecord && !(tag == "INDI" ? reader.ReadIndividualRecord(n, index)
                                                     : reader.ReadFamilyRecord(n, index))) {
                run.Failed = true;
                run.StepEnds.push_back(run.Steps.size());
                return;
            }
        } else if (tag != "HEAD" && tag != "NOTE" && tag != "OBJE" && tag != "TRLR") {
            run.Steps.emplace_back().What = RunStep::Record;
        }
        run.StepEnds.push_back(run.Steps.size());
    }
}

void GedcomImporter::ReserveRun(RecordRun& run)
{
    // The store takes the run's storage over with its records, and a block
    // filled in part would stay so: the names and facts the run will make,
    // counted from the lines that can make them, fill one block each.
    const bool ftwOrFtm = SourceSystem == "FTW" || SourceSystem == "FTM";
    const bool broskeep = SourceSystem == "BROSKEEP";
    std::array<size_t, 3> lines{};
    TagNode n = run.First;
    for (size_t i = 0; i < run.Count; ++i, n = n.NextSibling()) {
        const std::string_view tag = n.Tag();
        const bool person = tag == "INDI";
        if (!person && tag != "FAM")
            continue;
        for (TagNode c = n.FirstChild(); c; c = c.NextSibling()) {
            const std::string_view t = c.Tag();
            if (person && (t == "NAME" || (t == "ALIA" && (ftwOrFtm || broskeep)) ||
                           (t == "_AKAN" && broskeep))) {
                ++lines[0];
            } else if (t != "TITL" && t != "NOTE" && t != "SOUR" && t != "OBJE" &&
                       FindFactRule(t, !person).Kind != FactRule::Unsupported) {
                ++lines[person ? 1 : 2];
            }
        }
    }
    run.Names.reserve(lines[0]);
    run.PersonalFacts.reserve(lines[1]);
    run.FamilyFacts.reserve(lines[2]);
}

bool GedcomImporter::TakeRun(RecordRun& run)
{
    if (run.Failure)
        std::rethrow_exception(run.Failure);
    // The run's names and facts take the numbers one thread would have
    // given them at this point.
    auto numbers = [&](ImportIdKind kind, size_t made) {
        const auto before = static_cast<RecordId>(staging_.IdSet(kind).Largest());
        for (size_t i = 0; i < made; ++i)
            staging_.NextId(kind);
        return before;
    };
    changeStamps_ += run.ChangeStamps;
    const RecordId names = numbers(ImportIdKind::Names, run.Made[0]);
    const RecordId personalFacts = numbers(ImportIdKind::PersonalFacts, run.Made[1]);
    const RecordId familyFacts = numbers(ImportIdKind::FamilyFacts, run.Made[2]);
    staging_.Names.merge(run.Names, [&](GenName& name) { name.ID += names; });
    staging_.PersonalFacts.merge(run.PersonalFacts,
                                 [&](GenFact& fact) { fact.ID += personalFacts; });
    staging_.FamilyFacts.merge(run.FamilyFacts, [&](GenFact& fact) { fact.ID += familyFacts; });

    const size_t count = std::max<size_t>(recordOf_.size(), 1);
    TagNode n = run.First;
    size_t step = 0;
    // The records the steps change lie all over memory: each is asked for
    // a few steps before it is needed, as are the nodes of the records.
    constexpr size_t prefetchAhead = 8;
    for (size_t i = 0; i < run.StepEnds.size(); ++i) {
        const size_t k = run.FirstK + i;
        tree_.PrefetchRecord(k + prefetchAhead);
        const TagNode next = n.NextSibling(); // before n may be given back
        if (OnRecord)
            OnRecord(2, static_cast<int>(k * 100 / count));
        for (; step < run.StepEnds[i]; ++step) {
            if (step + prefetchAhead < run.Steps.size())
                PrefetchTarget(run.Steps[step + prefetchAhead]);
            if (!TakeStep(run.Steps[step], n, k))
                return false;
        }
        if (run.Failed && i + 1 == run.StepEnds.size())
            return false;
        GiveBackRead(n, next, k, run.ReadLater[i]);
        n = next;
    }
    return true;
}

void GedcomImporter::PrefetchTarget(const RunStep& step) const
{
    switch (step.What) {
    case RunStep::ChildLink:
        if (step.First < firstLink_.size())
            __builtin_prefetch(&firstLink_[step.First]);
        if (step.First != NoRecord)
            staging_.People.PrefetchKey(step.First);
        if (step.Second != NoRecord)
            staging_.Families.PrefetchKey(step.Second);
        return;
    case RunStep::Citation:
        __builtin_prefetch(&staging_.Sources[step.First]);
        return;
    default:
        return;
    }
}

bool GedcomImporter::TakeStep(RunStep& step, TagNode record, size_t k)
{
    switch (step.What) {
    case RunStep::Problem:
        LogProblemText(step.Text, step.EntryKind);
        return true;
    case RunStep::Written:
        LogText(step.Text, step.EntryKind);
        return true;
    case RunStep::Couple:
        if (step.First != NoRecord && step.Second != NoRecord)
            couples_.push_back({step.First, step.Second, step.Ordinal});
        return true;
    case RunStep::Husband:
        if (husbandOf_.size() <= step.First)
            husbandOf_.resize(staging_.Families.size(), 0);
        if (husbandOf_[step.First] == 0)
            husbandOf_[step.First] = step.Owner;
        return true;
    case RunStep::ChildLink:
        return AddChildLink(step.First, step.Second, step.Line, step.Ordinal);
    case RunStep::NoteLink:
        *step.Field = ReadNoteLink(step.Line, &step.Text);
        return true;
    case RunStep::SourceLink:
        *step.Field = ReadSourceCitation(step.Line);
        return true;
    case RunStep::Citation: {
        // The worker told what the citation logs, in the steps after this.
        muted_ = true;
        ReadCitationLines(step.Line, staging_.Sources[step.First], step.First);
        muted_ = false;
        return true;
    }
    case RunStep::Attachment:
        return ReadAttachment(step.Line, step.Owner, step.Family);
    case RunStep::Record:
        return ReadRecord(record, k);
    }
    return true;
}

void GedcomImporter::DeferLink(TagNode line, RecordId& id, bool note)
{
    // A link that only names a record is read here; one that makes a
    // record (or, for a source, adds to one) is left to the calling thread,
    // and until then the id is a mark that says a link was made.
    constexpr RecordId pending = std::numeric_limits<RecordId>::max();
    const std::string_view pointer = line.Pointer();
    if (note && !pointer.empty()) {
        const uint32_t index = staging_.NoteLabels.Find(pointer);
        id = index == LabelIndex::None ? 0 : (*noteIds_)[index];
        if (id != 0)
            LogChildren(line, {"GED_PRSNOTE", {}, id});
        else
            LogPointerToNothing(line, "note");
        return;
    }
    RunStep& step = run_->Steps.emplace_back();
    step.Line = line;
    if (note || pointer.empty()) {
        step.What = note ? RunStep::NoteLink : RunStep::SourceLink;
        step.Field = &id;
        id = pending;
        if (note)
            step.Text = JoinContinuedValue(line, "\n"); // the new note's text
        return;
    }
    const uint32_t index = staging_.SourceLabels.Find(pointer);
    if (index == LabelIndex::None) {
        run_->Steps.pop_back();
        id = 0;
        LogPointerToNothing(line, "source");
        return;
    }
    step.What = RunStep::Citation;
    step.First = index;
    id = (*sourceIds_)[index];
    // What a citation adds to its source depends on the citations before
    // it, and the calling thread adds it; what it logs does not, and is
    // logged here, into a source of no use.
    GenSource scratch;
    scratch.ID = id;
    ReadCitationLines(line, scratch);
}

RecordId GedcomImporter::NewRecordId(ImportIdKind kind)
{
    if (run_ == nullptr)
        return staging_.NextId(kind);
    const size_t slot = kind == ImportIdKind::Names           ? 0
                        : kind == ImportIdKind::PersonalFacts ? 1
                                                              : 2;
    return static_cast<RecordId>(++run_->Made[slot]);
}

NAMEMULTIMAP::Map& GedcomImporter::NamesOut()
{
    return run_ != nullptr ? run_->Names : staging_.Names;
}

FACTMULTIMAP::Map& GedcomImporter::FactsOut(bool family)
{
    if (run_ != nullptr)
        return family ? run_->FamilyFacts : run_->PersonalFacts;
    return family ? staging_.FamilyFacts : staging_.PersonalFacts;
}

void GedcomImporter::PlaceCouples()
{
    // Each family's couple lines come in file order; the threads that read
    // the records take a share of the families each, and so write to a part
    // of memory each instead of one family after another all over it.
    if (couples_.empty())
        return;
    const size_t families = staging_.Families.size();
    // Sized here, so that the threads never resize it.
    coupleLines_.resize(families);
    const size_t threads = GedcomSplitThreads(options_.RecordSplit);
    RunOnThreads(threads, [&](size_t j) {
        const size_t from = families * j / threads;
        const size_t to = families * (j + 1) / threads;
        for (const CoupleLine& couple : couples_) {
            if (couple.Family >= from && couple.Family < to)
                TakeCouplePlace(couple.Family, couple.Person, couple.FamsLine);
        }
    });
    couples_ = {};
}

bool GedcomImporter::FinishReadRecords()
{
    LogUnusedMediaRecords();
    PlaceCouples();
    LogOneSidedPartners();
    // The husband a family names is its prime, whoever's FAMS line came
    // first, so that a file read back keeps the couple it was written with.
    for (size_t i = 0; i < husbandOf_.size(); ++i) {
        if (husbandOf_[i] == 0)
            continue;
        GenFamily& family = staging_.Families[static_cast<uint32_t>(i)];
        if (family.PartnerID == husbandOf_[i])
            std::swap(family.PrimeID, family.PartnerID);
    }
    // Each link takes the final couple of its family as its parents. Both
    // maps are in family order, so one walk along both finds every family.
    // Children that only their own FAMC line names follow those of the CHIL
    // lines, in the order they were read.
    auto family = staging_.Families.Items().begin();
    const auto noFamily = staging_.Families.Items().end();
    auto& links = staging_.ChildLinks.Items();
    for (auto it = links.begin(); it != links.end();) {
        const RecordId familyId = it->first;
        int32_t last = 0;
        auto groupEnd = it;
        for (; groupEnd != links.end() && groupEnd->first == familyId; ++groupEnd)
            last = std::max(last, groupEnd->second.Ordinal);
        while (family != noFamily && family->first < familyId)
            ++family;
        const bool found = family != noFamily && family->first == familyId;
        for (; it != groupEnd; ++it) {
            GenChild& link = it->second;
            if (link.Ordinal == 0)
                link.Ordinal = ++last;
            if (!found)
                continue; // cannot happen: links are only made to staged families
            link.Parent1Relation.ParentID = family->second.PrimeID;
            link.Parent2Relation.ParentID = family->second.PartnerID;
        }
    }
    return true;
}

bool GedcomImporter::ReadInPass3(TagNode person)
{
    for (TagNode c = person.FirstChild(); c; c = c.NextSibling()) {
        if (c.Tag() == "ADOP" || c.Tag() == "TITL")
            return true;
    }
    return false;
}

void GedcomImporter::GiveBackRead(TagNode record, TagNode next, size_t k, int readLater)
{
    // Kept: the first record, which the log may quote when the file is
    // refused; media records, which attachments read from anywhere; and the
    // people that pass 3 reads again.
    const std::string_view tag = record.Tag();
    bool kept = k == 0 || tag == "OBJE";
    if (tag == "INDI" && k < recordOf_.size() && recordOf_[k] != NoRecord &&
        (readLater < 0 ? ReadInPass3(record) : readLater != 0)) {
        adoptionsAndTitles_.emplace_back(k, record);
        kept = true;
    }
    if (!GiveBack)
        return;
    if (kept) {
        if (giveBackFrom_)
            GiveBackLines(giveBackFrom_, record);
        giveBackFrom_ = {};
        return;
    }
    if (!giveBackFrom_)
        giveBackFrom_ = record;
    // The last record stays: the log may quote the file's last line.
    if (next && tree_.TextBetween(giveBackFrom_, next) >= GiveBackStep) {
        GiveBackLines(giveBackFrom_, next);
        giveBackFrom_ = {};
    }
}

void GedcomImporter::GiveBackLines(TagNode from, TagNode to)
{
    if (giveBackQueue_ != nullptr)
        giveBackQueue_->emplace_back(from, to);
    else
        GiveBack(from, to);
}

void GedcomImporter::PrefetchLabels(TagNode record) const
{
    const std::string_view tag = record.Tag();
    const bool person = tag == "INDI";
    if (!person && tag != "FAM")
        return;
    for (TagNode c = record.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view t = c.Tag();
        if (person ? (t == "FAMC" || t == "FAMS") : (t == "HUSB" || t == "WIFE" || t == "CHIL"))
            (person ? staging_.FamilyLabels : staging_.PersonLabels).Prefetch(c.Pointer());
    }
}

void GedcomImporter::PrefetchTargets(TagNode record, uint32_t index) const
{
    if (index == NoRecord)
        return;
    const std::string_view tag = record.Tag();
    const bool person = tag == "INDI";
    if (!person && tag != "FAM")
        return;
    for (TagNode c = record.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view t = c.Tag();
        if (person && t == "FAMS") {
            const uint32_t family = staging_.FamilyLabels.Find(c.Pointer());
            if (family != NoRecord)
                __builtin_prefetch(&staging_.Families[family]);
        } else if (!person && t == "CHIL") {
            const uint32_t child = staging_.PersonLabels.Find(c.Pointer());
            if (child < firstLink_.size())
                __builtin_prefetch(&firstLink_[child]);
        }
    }
}

void GedcomImporter::ApplyImportAdoptions()
{
    // Only the people that pass 2 found with adoptions or titles: the lines
    // of the other records may be gone.
    const size_t count = recordOf_.size();
    for (const auto& [k, n] : adoptionsAndTitles_) {
        if (OnRecord)
            OnRecord(3, static_cast<int>(k * 100 / std::max<size_t>(count, 1)));
        // The first title, when it is a plain text, is a name's title; what
        // a name cannot hold (a date, a place, a further title) is a fact.
        bool firstTitle = true;
        for (TagNode c = n.FirstChild(); c; c = c.NextSibling()) {
            const std::string_view tag = c.Tag();
            if (tag == "ADOP") {
                ApplyAdoption(c, recordOf_[k]);
            } else if (tag == "TITL") {
                const bool onName = firstTitle && ApplyTitle(c, recordOf_[k]);
                firstTitle = false;
                if (!onName)
                    AddTitleFact(c, recordOf_[k]);
            }
        }
    }
}

void GedcomImporter::ReadHeaderRecord(TagNode head)
{
    SourceSystem.clear();
    SourceProductName.clear();
    SourceVersion.clear();
    ExportedFromText.clear();
    for (TagNode c = head.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "COPR") {
            header_.Copyright = JoinContinuedValue(c, " ");
        } else if (tag == "NOTE") {
            header_.Comment = JoinContinuedValue(c, "\n");
        } else if (tag == "PLAC") {
            // The form of the file's places (the parts their names give)
            // has no place in the database header.
            Log(GedcomUnsupportedTag, c, {});
        } else if (tag == "SOUR") {
            SourceSystem = JoinContinuedValue(c, "\n");
            for (TagNode s = c.FirstChild(); s; s = s.NextSibling()) {
                if (s.Tag() == "VERS")
                    SourceVersion = s.Value();
                else if (s.Tag() == "NAME")
                    SourceProductName = s.Value();
            }
        }
    }
    OwnExportVersion.clear();
    if (!options_.OwnProductName.empty() && options_.OwnProductName == SourceSystem)
        OwnExportVersion = SourceVersion;
    std::string product =
        SourceProductName.empty() ? std::string() : " [" + SourceProductName + "]";
    std::string version = SourceVersion.empty()
                              ? std::string()
                              : ". " + GetGeneralStr("STR_VERSION") + ": " + SourceVersion;
    // A header that names no system gives no line in the log.
    if (!SourceSystem.empty())
        ExportedFromText = FormatStr(TextTable::Msg, "GED_EXPFROM", SourceSystem, product, version);
    if (held_ != nullptr)
        held_->push_back({heldRecord_, HeldLine::ExportedFrom, 0, ExportedFromText});
    else
        log_.SetExportedFromText(ExportedFromText);
}

void GedcomImporter::ReadSubmitterRecord(TagNode subm)
{
    std::string address, phones, emails, urls;
    for (TagNode c = subm.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "NAME")
            header_.Researcher = c.Value();
        else if (tag == "ADDR")
            address = JoinContinuedValue(c, "|");
        else if (tag == "PHON")
            AddToList(phones, c.Value());
        else if (IsEmailTag(tag))
            AddToList(emails, c.Value());
        else if (IsWebTag(tag))
            AddToList(urls, c.Value());
        else if (tag == "CHAN" || tag == "_UPD")
            PassOverChangeStamp();
        else
            Log(GedcomUnsupportedTag, c, {});
        // The header keeps an address's own text and a value of each of
        // the others; what is under them (the address's parts, say) is
        // logged.
        if (tag == "ADDR")
            LogUnjoined(c, {});
        else if (tag == "NAME" || tag == "PHON" || IsEmailTag(tag) || IsWebTag(tag))
            LogChildren(c, {});
    }
    if (!phones.empty())
        header_.Phone = phones;
    if (!emails.empty())
        header_.Email = emails;
    if (!urls.empty())
        header_.URL = urls;
    std::string lines[5];
    std::string* targets[5] = {&lines[0], &lines[1], &lines[2], &lines[3], &lines[4]};
    SpreadAddressLines(address, targets);
    std::string* headerLines[5] = {&header_.AddressLine1, &header_.AddressLine2,
                                   &header_.AddressLine3, &header_.AddressLine4,
                                   &header_.AddressLine5};
    for (int i = 0; i < 5; ++i) {
        if (!lines[i].empty())
            *headerLines[i] = lines[i];
    }
}

std::string MimeTypeFromFileName(std::string_view path)
{
    return MimeTypeOfFileName(path);
}

namespace {

// The form words of GEDCOM 5.5 with the media types the program keeps.
constexpr std::pair<std::string_view, std::string_view> GedcomFormWords[] = {
    {"jpeg", "image/jpeg"}, {"gif", "image/gif"},   {"bmp", "image/bmp"},
    {"tiff", "image/tiff"}, {"pcx", "image/x-pcx"}, {"ole", "application/x-oleobject"},
    {"wav", "audio/x-wav"},
};

std::string AsciiLowerText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

} // namespace

std::string MimeTypeOfGedcomForm(std::string_view form)
{
    if (form.empty())
        return {};
    const std::string word = AsciiLowerText(form);
    if (word.find('/') != std::string::npos)
        return word;
    for (const auto& [known, type] : GedcomFormWords) {
        if (word == known)
            return std::string(type);
    }
    return MimeTypeFromFileName("." + word);
}

std::string GedcomFormOfMimeType(std::string_view mimeType)
{
    const std::string type = AsciiLowerText(mimeType);
    for (const auto& [word, known] : GedcomFormWords) {
        if (type == known)
            return std::string(word);
    }
    return std::string(mimeType);
}

// The whole import

namespace {

// Sends the positions of the four steps to the progress window, at most
// every 50 ms.
class ImportProgress
{
  public:
    ImportProgress(Progress& progress, bool show) : progress_(show ? progress : null_) {}
    void Step(int base, std::string_view key)
    {
        progress_.SetPosition(base);
        progress_.SetText(GetMsgStr(key));
    }
    void Position(int position)
    {
        // The clock is asked only now and then: on some machines reading it
        // is a system call, and this runs once per record.
        if (position == last_ || (++calls_ % 64 != 0 && position % 100 != 0))
            return;
        if (throttle_.Due(position % 100)) {
            progress_.SetPosition(position);
            last_ = position;
        }
    }
    Progress& Target() { return progress_; }

  private:
    NullProgress null_;
    Progress& progress_;
    Throttle throttle_;
    unsigned calls_ = 0;
    int last_ = -1;
};

} // namespace

// Log texts of the whole import. The text tables have no entries for them
// yet; the English texts are the ones the log shows.
constexpr std::string_view IncompleteFileText =
    "WARNING: The file ends without 0 TRLR; it may be incomplete. Its last line is line %s.\n";
constexpr std::string_view NotGedcomText =
    "Line %s: NOT A GEDCOM FILE - a GEDCOM file starts with a line of level 0, such as 0 HEAD\n";
constexpr std::string_view RecordsNotMadeText =
    "Line %s: FATAL ERROR - The records of the file could not be made (memory or record numbers "
    "ran out)\n";
constexpr std::string_view StoreFailedText =
    "FATAL ERROR - Memory ran out while the records were stored\n\n";
constexpr std::string_view CannotOpenText =
    "FATAL ERROR - The file could not be opened or read\n\n";
constexpr std::string_view ReadOutOfMemoryText =
    "FATAL ERROR - Memory ran out while the file was read\n\n";

// A text with the line's number, then the line as it reads.
static std::string GedcomLogLineText(std::string_view english, TagNode line)
{
    const std::string number = std::to_string(line ? line.LineNumber() : 0);
    std::string text = FormatChecked(english, english, number);
    if (line)
        text += FormatStr(TextTable::Msg, "GED_LINEREADS", number, TagNodeLineText(line));
    text += '\n';
    return text;
}

// owned, when given, holds bytes and becomes the tree's text.
static GedcomImportResult ImportGedcom(std::string_view bytes, std::string* owned,
                                       std::string_view fileName, RecordStore& store,
                                       Progress& progress, const GedcomImportOptions& options)
{
    GedcomImportResult result;
    std::optional<GedcomImportLog> ownLog;
    GedcomImportLog& log = options.Log ? *options.Log : ownLog.emplace(UserImportLogPath());
    log.Reset(options.Services.Time());
    log.SetFileName(fileName);
    log.SetExportedFromText({});
    // An import that ends by an exception (memory ran out) leaves no
    // half-written log behind, nor holds its file open until the next one.
    struct AbandonLogOnThrow
    {
        GedcomImportLog& Log;
        const int Exceptions = std::uncaught_exceptions();
        ~AbandonLogOnThrow()
        {
            if (std::uncaught_exceptions() > Exceptions)
                Log.Abandon();
        }
    } abandonLogOnThrow{log};

    constexpr size_t progressWindowSize = 400000;
    ImportProgress bar(progress, bytes.size() > progressWindowSize);
    std::unique_ptr<ProgressRun> run;
    if (bytes.size() > progressWindowSize)
        run = std::make_unique<ProgressRun>(progress, GetMsgStr("GED_READ1"), 400, false);

    const GedcomReadProgress readProgress = [&](uint64_t done, uint64_t total) {
        bar.Position(static_cast<int>(total == 0 ? 0 : done * 100 / total));
    };
    GedcomReadResult read =
        owned != nullptr
            ? ReadGedcomTagTree(std::move(*owned), &log, readProgress, options.TreeSplit)
            : ReadGedcomTagTree(bytes, &log, readProgress, options.TreeSplit);
    if (owned != nullptr)
        std::string().swap(*owned);

    GedcomStaging staging(options.AppendMode);
    // A header made by the import is dated by the run, not by whoever
    // happens to hold the process's clock.
    GenHeader newHeader(options.Services.Time());
    bool ok = false;
    bool recordsMade = true;
    // A file whose level-0 lines carry no tag at all ("0 ") holds no record
    // and is no GEDCOM file, not an empty one.
    bool holdsRecords = false;
    if (read.Tree) {
        for (TagNode n = read.Tree->First(); n && !holdsRecords; n = n.NextSibling())
            holdsRecords = n.Level() == 0 && !n.Tag().empty();
    }
    if (read.Tree && holdsRecords) {
        if (options.AppendMode)
            staging.RecordExistingIds(store);
        GedcomImporter importer(*read.Tree, staging, newHeader, log, options);
        importer.OnRecord = [&](int pass, int percent) { bar.Position(pass * 100 + percent); };
        if (options.GiveBackStep != SIZE_MAX) {
            read.Tree->LendReleasedLines();
            importer.GiveBack = [&](TagNode from, TagNode to) {
                read.Tree->ReleaseLines(from, to);
            };
            importer.GiveBackStep = options.GiveBackStep;
        }
        bar.Step(100, "GED_READ2");
        if (importer.CreateImportRecords()) {
            bar.Step(200, "GED_READ3");
            if (importer.ReadImportRecords()) {
                bar.Step(300, "GED_READ4");
                importer.ApplyImportAdoptions();
                ok = true;
            } else {
                recordsMade = false;
            }
        } else {
            recordsMade = read.Tree->First().Level() != 0;
        }
        if (ok && !importer.EndsWithTrailer()) {
            // A file cut short reads as far as it goes; the caller is told.
            result.Incomplete = true;
            log.LogText(GedcomLogLineText(IncompleteFileText, read.Tree->Last()));
        } else if (!ok && log.ProblemCount() == 0) {
            // A refused file has a log of its own that says why.
            log.LogText(GedcomLogLineText(recordsMade ? NotGedcomText : RecordsNotMadeText,
                                          read.Tree->First()),
                        GedcomEntryKind::Fatal);
        }
        log.CountPassedOver(GedcomEntryKind::ChangeStamps, importer.ChangeStampsPassedOver());
        result.SourceSystem = importer.SourceSystem;
        result.SourceProductName = importer.SourceProductName;
        result.SourceVersion = importer.SourceVersion;
        result.OwnExportVersion = importer.OwnExportVersion;
    } else if (read.Tree) {
        log.LogText(GedcomLogLineText(NotGedcomText, read.Tree->First()), GedcomEntryKind::Fatal);
    }
    // The label maps are of no more use.
    staging.PersonLabels.Clear();
    staging.FamilyLabels.Clear();
    staging.NoteLabels.Clear();
    staging.SourceLabels.Clear();
    staging.RepositoryLabels.Clear();
    FreeTagTree(read.Tree);
    // The log is written out while the records are stored.
    log.CloseSoon();

    // The import finishes its log whatever the outcome; finishing it again
    // answers the same and writes nothing.
    auto finish = [&](GedcomImportStatus status) {
        result.Status = status;
        log.Finish();
        result.ProblemCount = log.ProblemCount();
        result.LogWriteFailed = log.WriteFailed();
        result.LogError = log.Error();
        return result;
    };
    if (!ok) {
        staging.Clear();
        return finish(GedcomImportStatus::NotGedcom);
    }

    result.People = staging.People.size();
    result.Families = staging.Families.size();
    result.Notes = staging.Notes.size();
    result.Sources = staging.Sources.size();
    result.Repositories = staging.Repositories.size();
    result.ProblemCount = log.ProblemCount();
    if (result.Incomplete && options.ConfirmIncomplete && !options.ConfirmIncomplete(result)) {
        staging.Clear();
        return finish(GedcomImportStatus::Declined);
    }

    const bool hadPeople = !store.People.empty();
    if (options.AppendMode) {
        // New ids lie above every id in the store, so no insert can clash;
        // a refusal can only mean that memory ran out.
        if (!staging.StoreImportedRecords(store)) {
            log.LogText(StoreFailedText, GedcomEntryKind::Fatal);
            return finish(GedcomImportStatus::StoreFailed);
        }
        if (!hadPeople)
            store.Header = std::move(newHeader);
    } else {
        RecordStore fresh;
        if (!staging.StoreImportedRecords(fresh)) {
            log.LogText(StoreFailedText, GedcomEntryKind::Fatal);
            return finish(GedcomImportStatus::StoreFailed);
        }
        fresh.Header = std::move(newHeader);
        store.Swap(fresh);
    }
    // The records are in place; the memory the reading passed through
    // goes back to the system.
    ReturnFreeMemory();
    // From here on, running out of memory is the log's failure, never a
    // failed import.
    try {
        // Finish writes the clean log only when nothing was counted.
        return finish(GedcomImportStatus::Imported);
    } catch (const std::bad_alloc&) {
        result.Status = GedcomImportStatus::Imported;
        result.LogWriteFailed = true;
        return result;
    }
}

GedcomImportResult ImportGedcomFile(const std::filesystem::path& path, RecordStore& store,
                                    Progress& progress, const GedcomImportOptions& options)
{
    GedcomImportResult result;
    std::error_code ec;
    // Only regular files: a device or a pipe named by the user is refused
    // before anything is read.
    std::optional<std::string> bytes;
    bool outOfMemory = false;
    if (std::filesystem::is_regular_file(path, ec)) {
        // The bytes are read once, into the memory the tree keeps as its
        // text; as many as the file had when it was opened.
        try {
            bytes = ReadGedcomFileBytes(path, false, GedcomSplitThreads(options.TreeSplit));
        } catch (const std::bad_alloc&) {
            // A file that fits no memory is no file that cannot be read:
            // the user is told that memory ran out.
            bytes.reset();
            outOfMemory = true;
        }
    }
    if (!bytes) {
        result.Status =
            outOfMemory ? GedcomImportStatus::OutOfMemory : GedcomImportStatus::CannotOpen;
        std::optional<GedcomImportLog> ownLog;
        GedcomImportLog& log = options.Log ? *options.Log : ownLog.emplace(UserImportLogPath());
        log.Reset(options.Services.Time());
        log.SetFileName(path.string());
        log.SetExportedFromText({});
        log.LogText(outOfMemory ? ReadOutOfMemoryText : CannotOpenText, GedcomEntryKind::Fatal);
        log.Finish();
        result.ProblemCount = log.ProblemCount();
        result.LogWriteFailed = log.WriteFailed();
        result.LogError = log.Error();
        return result;
    }
    return ImportGedcom(*bytes, &*bytes, path.string(), store, progress, options);
}

GedcomImportResult ImportGedcomBytes(std::string_view bytes, std::string_view fileName,
                                     RecordStore& store, Progress& progress,
                                     const GedcomImportOptions& options)
{
    return ImportGedcom(bytes, nullptr, fileName, store, progress, options);
}

namespace {

template <class Run>
GedcomImportResult WithHeaderApart(RecordStore& store, GenHeader& header,
                                   const GedcomImportOptions& options, Run run)
{
    const bool replacesHeader = !options.AppendMode || store.People.empty();
    GedcomImportResult result = run();
    if (result.Ok() && replacesHeader && &header != &store.Header)
        header = store.Header;
    return result;
}

} // namespace

GedcomImportResult ImportGedcomFile(const std::filesystem::path& path, RecordStore& store,
                                    GenHeader& header, Progress& progress,
                                    const GedcomImportOptions& options)
{
    return WithHeaderApart(store, header, options,
                           [&] { return ImportGedcomFile(path, store, progress, options); });
}

GedcomImportResult ImportGedcomBytes(std::string_view bytes, std::string_view fileName,
                                     RecordStore& store, GenHeader& header, Progress& progress,
                                     const GedcomImportOptions& options)
{
    return WithHeaderApart(store, header, options, [&] {
        return ImportGedcomBytes(bytes, fileName, store, progress, options);
    });
}

} // namespace kestrin
