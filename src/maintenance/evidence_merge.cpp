#include "maintenance/evidence_merge.h"

#include "model/atomic_file.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/progress.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin {

namespace {

// Above this many records in all the merge shows its progress.
constexpr size_t ProgressThreshold = 1000;

// The content of a record as one text in which every field keeps its own
// length, so that two records are equal only when each field is: a title
// "ab" with no location never meets a title "a" with location "b".
class ContentKey
{
  public:
    void Add(std::string_view field)
    {
        key += std::to_string(field.size());
        key += ':';
        key += field;
    }
    void AddTrimmed(std::string_view field) { Add(Trim(field)); }
    std::string Take() { return std::move(key); }

  private:
    std::string key;
};

std::string ContentOf(const GenNote& note)
{
    ContentKey key;
    key.AddTrimmed(note.Detail);
    key.Add(note.Date.GetText());
    return key.Take();
}

std::string ContentOf(const GenSource& source)
{
    ContentKey key;
    key.AddTrimmed(source.SourceTitle);
    key.AddTrimmed(source.SourceLocation);
    key.AddTrimmed(source.SourceAuthor);
    key.AddTrimmed(source.Detail);
    key.Add(source.Date.GetText());
    return key.Take();
}

std::string ContentOf(const GenHolder& holder)
{
    ContentKey key;
    for (const std::string* field :
         {&holder.Name, &holder.AddressLine1, &holder.AddressLine2, &holder.AddressLine3,
          &holder.AddressLine4, &holder.AddressLine5, &holder.Phone, &holder.Email, &holder.URL,
          &holder.Abbreviation, &holder.Detail})
        key.AddTrimmed(*field);
    return key.Take();
}

// The local date and time of the log's title, year first so that it reads
// the same everywhere.
std::string DateTimeText(const ClockDateTime& now)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day,
                  now.Hour, now.Minute, now.Second);
    return text;
}

class MergeRun
{
  public:
    MergeRun(RecordStore& store, Progress& progress, size_t total)
        : store(store), progress(progress), total(total)
    {
    }

    // One container; reference re-points a duplicate's references, erase
    // deletes it. True when it held duplicates.
    template <class Map, class Repoint, class Erase>
    bool Merge(Map& records, std::string_view word, Repoint repoint, Erase erase)
    {
        std::unordered_map<std::string, RecordId> survivors;
        std::vector<RecordId> duplicates;
        survivors.reserve(records.size());
        for (const auto& [id, record] : std::as_const(records)) {
            Step();
            const auto [at, first] = survivors.try_emplace(ContentOf(record), id);
            if (first)
                continue;
            repoint(store, id, at->second);
            duplicates.push_back(id);
            Log += FormatStr(TextTable::Msg, "MERGE_LOG", GetGeneralStr(word), id, at->second);
        }
        // Deleted only after the walk, so the container walked never changes
        // under it.
        for (RecordId id : duplicates)
            erase(records, id);
        return !duplicates.empty();
    }

    std::string Log;

  private:
    void Step()
    {
        if (total > ProgressThreshold) {
            progress.SetPosition(static_cast<int>(processed));
            progress.SetText(FormatStr(TextTable::Msg, "MSG_MERGEPRGRS",
                                       static_cast<int>(processed), static_cast<int>(total)));
            ++processed;
        }
        ProcessPendingEvents();
    }

    RecordStore& store;
    Progress& progress;
    size_t total;
    size_t processed = 0;
};

std::string MergeLogText(const std::string& lines, const Clock& clock)
{
    const std::string title =
        FormatStr(TextTable::Msg, "MSG_MERGE_TITLE", DateTimeText(clock.Now()));
    std::string text = title + '\n';
    text.append(CharCount(title), '-');
    text += '\n';
    text += lines;
    text += GetMsgStr("MSG_DELEVID");
    return text;
}

} // namespace

bool MergeDuplicateEvidence(Database& database, MessageSink& messages, Progress& progress,
                            const Clock& clock, Opener& opener)
{
    const RecordStore& shown = database.Store();
    const size_t total = shown.Notes.size() + shown.Sources.size() + shown.Repositories.size();
    if (messages.ShowMessageBox(GetMsgStr("MSG_CONFIRM_MERGE"), MkWarningQuestion) != MrYes)
        return false;

    bool merged = false;
    std::string logText;
    std::filesystem::path path;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        ProcessPendingEvents();
        NullProgress hidden;
        ProgressRun run(total > ProgressThreshold ? progress : hidden,
                        FormatStr(TextTable::Msg, "MSG_BASICPRGRS", static_cast<int>(total)),
                        static_cast<int>(total), false);
        EditScope scope(database);
        RecordStore& store = scope.Store();
        MergeRun merge(store, progress, total);
        // Repositories come last, so that pointing sources at surviving
        // repositories never changes what the sources compare by.
        merged |= merge.Merge(store.Notes, "STR_NOTE", ReplaceNoteReferences, DeleteNote);
        merged |= merge.Merge(store.Sources, "STR_SOURCE", ReplaceSourceReferences, DeleteSource);
        merged |= merge.Merge(store.Repositories, "STR_HOLDER", ReplaceRepositoryReferences,
                              DeleteRepository);
        // The log is made before the merge is kept: memory that runs out
        // on the way undoes the merge, never leaves it without its log.
        if (merged) {
            logText = MergeLogText(merge.Log, clock);
            path = EvidenceMergeLogPath();
        }
    }
    ProcessPendingEvents();

    if (!merged) {
        messages.ShowMessageBox(GetMsgStr("MSG_NOMERGE"), MkInformation);
        return false;
    }
    // The merge stands: from here on, memory that runs out costs a message,
    // never the word that nothing was changed.
    try {
        if (!EnsureFolder(path.parent_path()) || !WriteFileAtomically(path, logText)) {
            messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_LOGOPENFAIL", path.string()),
                                    MkError);
            return true;
        }
        if (messages.ShowMessageBox(GetMsgStr("MSG_MERGELOG"), MkConfirm) == MrYes)
            ShowEvidenceMergeLog(opener, messages);
    } catch (const std::bad_alloc&) {
    }
    return true;
}

std::filesystem::path EvidenceMergeLogPath()
{
    return UserDataFilePath("EVID_MERGE.TXT");
}

void ShowEvidenceMergeLog(Opener& opener, MessageSink& messages)
{
    const std::filesystem::path path = EvidenceMergeLogPath();
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        OpenLogFile(opener, messages, path);
}

} // namespace kestrin
