#pragma once

// Replacing a text throughout the store: in the chosen fields of the chosen
// kinds of record, in one run, with a count of the replacements and a log of
// the records changed. There is no undo beyond the edit scope the run is
// given.

#include "model/database.h"
#include "model/record_store.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

class MessageSink;
class Opener;
class Progress;

// Replaces every occurrence of search in text, left to right, and returns how
// many were replaced. A replacement is never searched again, so one that
// holds the search text does not repeat. Without matchCase letters are
// compared by their Unicode lower case; with wholeWords an occurrence counts
// only when neither neighbour is a word character (a letter, a digit or
// "_"). The left neighbour is the text as changed so far, as in an editor
// that replaces while it searches. An occurrence that already reads exactly
// as the replacement is left alone and not counted, and a text without any
// other is left exactly as it was.
int ReplaceInText(std::string& text, std::string_view search, std::string_view replacement,
                  bool matchCase, bool wholeWords);
// The same, leaving text alone: the new text goes to out, which is only
// written when the answer is above 0. Occurrences left alone because they
// already read as the replacement are added to unchanged, when given.
int ReplaceTextInto(std::string_view text, std::string_view search, std::string_view replacement,
                    bool matchCase, bool wholeWords, std::string& out, int* unchanged = nullptr);

// The kinds of record, by their index in the window's list and their bit in
// ReplaceOptions::Kinds.
enum ReplaceKind : int {
    ReplaceNames = 0,
    ReplaceFacts = 1,
    ReplaceNotes = 2,
    ReplaceSources = 3,
    ReplaceAttachments = 4,
    ReplaceRepositories = 5,
};
inline constexpr int ReplaceKindCount = 6;

struct ReplaceOptions
{
    std::string Search;
    std::string Replacement;
    bool MatchCase = true;
    bool WholeWords = true;
    bool LogChanges = true;
    // Bit k: kind k is processed.
    int Kinds = 1 << ReplaceFacts;
    // Per kind, bit n: the kind's attribute n+1 (names: surname, given
    // names, familiar name, title and suffix; facts: type, place, detail;
    // notes: text; sources: title, location, author, detail; attachments:
    // detail; repositories: name, address, memo).
    std::array<int, ReplaceKindCount> Masks{0, 2, 0, 0, 0, 0};
};

struct ReplaceResult
{
    int Replacements = 0;   // every occurrence replaced
    int ChangedRecords = 0; // records logged (only counted when logging)
    int Unchanged = 0;      // occurrences that already read as the replacement
    std::string LogBody;    // one line per changed record, "\n" line ends
};

// The number of records a run walks: what a progress bar counts.
int CountReplaceRecords(const RecordStore& store, int kinds);

// Runs the replacement over the store of the scope. The progress, when given,
// counts one step per record walked; the run cannot be aborted.
ReplaceResult RunGlobalReplace(EditScope& scope, const ReplaceOptions& options,
                               Progress* progress = nullptr);

// The whole command: the run in one edit scope of the database (so it is
// marked modified and its listeners hear of it once, and only when something
// changed), then, when anything was replaced and logging is on, the log
// written and opened. The wait cursor and any message are the database's.
ReplaceResult PerformGlobalReplace(Database& database, const ReplaceOptions& options,
                                   Opener& opener, Progress* progress = nullptr);

// "%d replacement done" or "%d replacements done".
std::string ReplaceCountText(int replacements);
// The same for a run; a run that found the text only where it already read
// as the replacement has nothing to replace.
std::string ReplaceCountText(const ReplaceResult& result);

// The whole log: header and body, with CR LF line ends.
std::string ReplaceLogText(const ReplaceOptions& options, const ReplaceResult& result);

// Where the log is written: REPLACE_LOG.TXT in the user's data folder.
std::filesystem::path ReplaceLogPath();

// Writes the log over the old one, all or nothing, and opens it with the
// user's program. A log that cannot be written is reported to messages with
// its full path, and the old log stays as it was; false then.
bool WriteAndOpenReplaceLog(const ReplaceOptions& options, const ReplaceResult& result,
                            Opener& opener, MessageSink& messages);

} // namespace kestrin
