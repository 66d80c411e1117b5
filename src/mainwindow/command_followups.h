#pragma once

// What the main window does after the windows of the list, tool,
// maintenance, preferences and clipboard commands: which record comes up,
// which rows are selected, and the store steps that those commands make
// themselves.

#include "mainwindow/command_windows.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/opener.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// ---- Lists ------------------------------------------------------------------

// A record to bring up after a list closed, and the tab of its page.
struct BringUp
{
    enum class Page { None, Person, Family };
    enum class Tab { First, Names, Attachments };
    Page Kind = Page::None;
    RecordId Id = 0;
    Tab OnTab = Tab::First;
};

// The people or families list: the chosen record on the first tab when the
// list ended with OK and the record is still stored.
BringUp PeopleListFollowUp(const RecordStore& store, const ListChoice& choice);
BringUp FamilyListFollowUp(const RecordStore& store, const ListChoice& choice);
// The names list: the chosen name's person on the Names tab.
BringUp NamesListFollowUp(const RecordStore& store, const NameChoice& choice);
// The attachments list: the attachment's owner on its Attachments tab.
BringUp AttachmentsListFollowUp(const RecordStore& store, const AttachmentChoice& choice);

// The fact rows selected after the places list: a recorded jump's row on the
// list of the page in front; -1 for none.
struct FactRowJump
{
    int PersonRow = -1;
    int FamilyRow = -1;
};
FactRowJump PlacesJumpRows(int jumpPersonFactIndex, int jumpFamilyFactIndex, int pageTag);

// ---- Tools ------------------------------------------------------------------

// The surname of the person's preferred name; empty when there is none.
std::string SoundexSurname(const RecordStore& store, RecordId personId);

// The relationship calculator's reference person: the shown person with the
// person page in front, the shown family's prime with the family page; null
// when not stored or neither page is in front.
const GenPerson* RelationshipReference(const RecordStore& store, int pageTag, RecordId personId,
                                       RecordId familyId);

// The user's tools are lines "name=command line".
// The names the Tools menu shows, in order: lines with an empty name are
// left out, and at most MaxUserTools.
std::vector<std::string> ToolsMenuNames(const std::vector<std::string>& toolsMenuItems);
// The command line of the first tool of that name; empty when none.
std::string ToolCommandLine(const std::vector<std::string>& toolsMenuItems, std::string_view name);
// The whole command line is one path, never split or given to a shell: a
// program is started, anything else opened with the user's program. Empty
// does nothing. False when nothing was started or opened.
bool RunUserTool(Opener& opener, std::string_view commandLine);

// ---- Maintenance ------------------------------------------------------------

// The person shown after a merge when the shown one was merged away: the
// next higher id, else the next lower, else 0. Chosen before the merge.
RecordId MergeFallbackPerson(const RecordStore& store, RecordId shownPersonId);
// After the merge: the shown person when still stored, else the fallback
// (when stored), else 0.
RecordId PersonAfterMerge(const RecordStore& store, RecordId shownPersonId, RecordId fallback);

// Gives a user id to every person, then every family, in id order, whose
// user id is empty (every one when overwriting); asks first before
// overwriting. The database is marked modified only when a record got an
// id. False when the user declined.
bool ManageUserIdsFollowUp(Database& database, const UserIdChoice& choice);

// ---- Preferences ------------------------------------------------------------

// What a change of the surname appearance asks and does.
struct SurnameAppearanceStep
{
    // 0: no question; else the ShowMessageBox kind and its text.
    int QuestionKind = 0;
    std::string Question;
    // Without a question: whether the new appearance is taken. With one,
    // Yes takes it and converts.
    bool TakeNew = false;
    bool Convert = false;
};
SurnameAppearanceStep SurnameAppearanceChange(int oldFormat, int newFormat, bool storeHasPeople);

// The backup reminder's count restarted from today: 0 for never, today's
// year and ISO week for weekly, year and month for monthly, any other
// frequency keeps the count.
int32_t RebasedBackupCount(int32_t backupFreq, int32_t backupCnt, const ClockDateTime& now);

// ---- Clipboard ----------------------------------------------------------------

// The largest person clip that Paste Person reads.
inline constexpr std::size_t MaxPersonClipBytes = 16u * 1024u * 1024u;

// Adds the clip's person under new ids and returns its id; 0, with the store
// unchanged, for a clip that is too large, not a clip, or holds no person.
// A terminating NUL is allowed, not needed. Without intersex support an
// intersex person becomes Unknown.
RecordId PastePersonClip(Database& database, std::string_view clip, bool supportIntersex);

} // namespace kestrin
