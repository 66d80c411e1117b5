#pragma once

// Stripping private data to make a copy of the database that can be given
// away: from every private person, and from the families in which such a
// person is a partner, facts and attachments are deleted, evidence links and
// user ids cleared, and the person and the families point to one shared note
// "Private information withheld". Notes and sources that the run leaves
// without any reference are deleted too unless the caller keeps them.

#include "model/database.h"
#include "model/display_texts.h"
#include "model/ini_file.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace kestrin {

class MessageSink;

struct StripOptions
{
    // Strip everything; otherwise only what is chosen below.
    bool StripAll = true;
    // Personal fact type codes to strip when not StripAll.
    std::set<int32_t> FactTypes;
    bool Attachments = true; // personal and partner-family attachments
    bool Unions = true;      // the facts of the partner families
    // Replace the private people's names by "Name Withheld".
    bool WithholdNames = false;
    // The surname appearance the withheld surname takes (0 upper case,
    // 1 initial capital, 2 as entered).
    int SurnameCase = 0;
    // The user's surname exceptions, which the withheld surname follows too.
    SurnameExceptions Exceptions;
    // Leave notes and sources in place that the run left unused.
    bool KeepUnusedEvidence = false;
};

// What a strip run leaves for the next one on the same database.
struct StripState
{
    bool Stripped = false;
    RecordId WithheldNoteId = 0;
};

// A database was opened, created or imported: nothing of it was stripped.
void ResetStripState(StripState& state);

struct StripResult
{
    int PrivatePeople = 0;
    // Notes and sources deleted because the run took their last reference.
    int NotesDeleted = 0;
    int SourcesDeleted = 0;
};

// The strip run over every private person in id order, all in the given
// scope; state.Stripped is set when there was a private person.
StripResult StripPrivateData(EditScope& scope, const StripOptions& options, StripState& state);

// The fact codes of a comma-separated list: items that read as a number
// from 0 to 40; anything else is skipped.
std::set<int32_t> ParseStripFactTypes(std::string_view text);
// The codes joined by "," in ascending order.
std::string JoinStripFactTypes(const std::set<int32_t>& codes);

// After the strip: tells how many notes and sources went with their last
// reference, when any did.
void TellStripResult(MessageSink& messages, const StripResult& result);

// The choices kept in the settings section StripPrivateForm.
StripOptions LoadStripSettings(const IniFile& file);
void SaveStripSettings(IniFile& file, const StripOptions& options);

} // namespace kestrin
