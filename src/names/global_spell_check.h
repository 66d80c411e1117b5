#pragma once

// The spelling check of chosen fields of every record of chosen kinds:
// names, facts, notes, sources, attachments and repositories. Each stored
// field is first tested without a window; only a field holding a refused
// word goes to the interactive checker, and only a field in which a word was
// replaced is written back.

#include "model/database.h"
#include "model/record_fields.h"
#include "names/spell_checker.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The kinds and their fields are those Replace offers (model/record_fields.h,
// FieldList::Edit): the kinds list by FieldKind, each kind's field items
// after its header (item i stands for bit 2^(i-1)).
inline constexpr int SpellKindCount = FieldKindCount;

// The choices, kept for the program's run. At first only facts, and of
// them only places.
struct GlobalSpellChoices
{
    std::array<bool, SpellKindCount> Kinds{false, true, false, false, false, false};
    std::array<uint32_t, SpellKindCount> FieldBits{0, 2, 0, 0, 0, 0};
};

// 1 plus the records of every chosen kind.
int GlobalSpellProgressMaximum(const RecordStore& store, const GlobalSpellChoices& choices);

// What the check shows and asks; the window implements it, tests script it.
class GlobalSpellHost
{
  public:
    virtual ~GlobalSpellHost() = default;
    // One record further: the progress step and its context (RTF).
    virtual void Step(std::string_view contextRtf) = 0;
    // The label of the field being checked ("Name/Surname").
    virtual void ShowField(std::string_view label) = 0;
    // Lets pending input through; true once the user asked to stop.
    virtual bool Aborted() = 0;
    // Checks a field that holds a refused word; true when a word was
    // replaced, with the corrected text in text. The checker's
    // StopRequested ends the whole check.
    virtual bool CheckField(std::string& text, bool markup) = 0;
};

struct GlobalSpellResult
{
    bool Aborted = false;
    int FieldsChanged = 0;
    int FieldsChecked = 0; // handed to CheckField
};

// Runs the check; corrected fields are written through an edit scope of
// the database (which marks it modified).
GlobalSpellResult RunGlobalSpellCheck(Database& database, SpellChecker& checker,
                                      const GlobalSpellChoices& choices, GlobalSpellHost& host);

// The context texts of the records; owners show the ids as the display
// settings do.
std::string NameCheckContext(const GenName& name);
std::string FactCheckContext(const RecordStore& store, const GenFact& fact,
                             const DisplaySettings& display);
std::string NoteCheckContext(const GenNote& note);
std::string SourceCheckContext(const GenSource& source);
std::string AttachmentCheckContext(const RecordStore& store, const GenAttach& attachment,
                                   const DisplaySettings& display);
std::string RepositoryCheckContext(const GenHolder& holder);

} // namespace kestrin
