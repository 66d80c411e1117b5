#pragma once

// Merging identical notes, sources and repositories. Kind by kind, in
// ascending id order, a record whose content equals that of an earlier one
// is a duplicate: every reference to it is pointed at the earlier record
// (the survivor, so always the lowest id of its group) and, once the kind is
// walked, the duplicates are deleted. The run is one edit scope of the
// database: it is marked modified and its listeners hear of it once. A log
// "EVID_MERGE.TXT" in the user's data folder tells what was merged.

#include <filesystem>

namespace kestrin {

class Clock;
class Database;
class MessageSink;
class Opener;
class Progress;

// Asks first, merges, reports; true when anything was merged. Progress is
// shown only for more than 1000 records in all, without an Abort: a merge
// once confirmed runs to its end. The log's title carries the clock's time.
bool MergeDuplicateEvidence(Database& database, MessageSink& messages, Progress& progress,
                            const Clock& clock, Opener& opener);

std::filesystem::path EvidenceMergeLogPath();

// Opens the last merge's log with the user's program; nothing happens when
// there is none. When it cannot be shown, the user is told through messages.
void ShowEvidenceMergeLog(Opener& opener, MessageSink& messages);

} // namespace kestrin
