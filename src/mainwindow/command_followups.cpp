/*
 * Holds the decisions that follow a command's window, apart from the window code itself. The list
 * functions turn a choice into a page to bring up, after checking that the record is stored. The
 * tool functions read the user's tool lines and start one, and the merge pair picks the person to
 * show before and after a merge. User ids and pasted persons change the database through an
 * EditScope, opened only once the early refusals are past.
 */
#include "mainwindow/command_followups.h"

#include "mainwindow/file_commands.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/access.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/person_clip.h"
#include "model/progress.h"
#include "model/records.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

constexpr int SurnameUpperCase = 0;
constexpr int SurnameInitialCapital = 1;
constexpr int SurnameAsEntered = 2;

constexpr uint8_t IntersexCode = 3;

} // namespace

// ---- Lists ------------------------------------------------------------------

BringUp PeopleListFollowUp(const RecordStore& store, const ListChoice& choice)
{
    // A cancelled list or an id that is not stored gives the default BringUp, whose Page::None
    // brings up nothing.
    if (!choice.Ok || FindPersonById(store.People, choice.Chosen) == nullptr)
        return {};
    return {BringUp::Page::Person, choice.Chosen, BringUp::Tab::First};
}

BringUp FamilyListFollowUp(const RecordStore& store, const ListChoice& choice)
{
    if (!choice.Ok || FindFamilyById(store.Families, choice.Chosen) == nullptr)
        return {};
    return {BringUp::Page::Family, choice.Chosen, BringUp::Tab::First};
}

BringUp NamesListFollowUp(const RecordStore& store, const NameChoice& choice)
{
    // The choice carries a pointer into the names, not a copy, so that name must still exist when
    // this runs.
    if (!choice.Ok || choice.Chosen == nullptr ||
        FindPersonById(store.People, choice.Chosen->PersonID) == nullptr)
        return {};
    return {BringUp::Page::Person, choice.Chosen->PersonID, BringUp::Tab::Names};
}

BringUp AttachmentsListFollowUp(const RecordStore& store, const AttachmentChoice& choice)
{
    if (!choice.Ok || choice.Chosen == nullptr)
        return {};
    const RecordId owner = choice.Chosen->ReferenceID;
    // Person and family ids are looked up in separate tables, so the flag has to pick the table;
    // the id alone does not tell whose attachment it is.
    if (choice.IsFamily) {
        if (FindFamilyById(store.Families, owner) == nullptr)
            return {};
        return {BringUp::Page::Family, owner, BringUp::Tab::Attachments};
    }
    if (FindPersonById(store.People, owner) == nullptr)
        return {};
    return {BringUp::Page::Person, owner, BringUp::Tab::Attachments};
}

// Only the row for the page in front is passed on: indexes 2 and 5 with the family page give
// PersonRow -1 and FamilyRow 5. A negative index means that no jump was recorded.
FactRowJump PlacesJumpRows(int jumpPersonFactIndex, int jumpFamilyFactIndex, int pageTag)
{
    FactRowJump jump;
    if (pageTag == PersonPageTag && jumpPersonFactIndex >= 0)
        jump.PersonRow = jumpPersonFactIndex;
    if (pageTag == FamilyPageTag && jumpFamilyFactIndex >= 0)
        jump.FamilyRow = jumpFamilyFactIndex;
    return jump;
}

// ---- Tools ------------------------------------------------------------------

std::string SoundexSurname(const RecordStore& store, RecordId personId)
{
    const GenName* name = GetPreferredName(store.Names, personId);
    return name ? name->Surname : std::string();
}

const GenPerson* RelationshipReference(const RecordStore& store, int pageTag, RecordId personId,
                                       RecordId familyId)
{
    if (pageTag == PersonPageTag)
        return FindPersonById(store.People, personId);
    if (pageTag == FamilyPageTag) {
        const GenFamily* family = FindFamilyById(store.Families, familyId);
        return family ? FindPersonById(store.People, family->PrimeID) : nullptr;
    }
    return nullptr;
}

std::vector<std::string> ToolsMenuNames(const std::vector<std::string>& toolsMenuItems)
{
    std::vector<std::string> names;
    for (const std::string& line : toolsMenuItems) {
        // The limit counts names kept, so lines skipped for an empty name do not use up a place.
        if (names.size() >= static_cast<std::size_t>(MaxUserTools))
            break;
        // Without an equals sign find gives npos and the whole line becomes the name.
        // ToolCommandLine passes over such a line, so choosing it yields an empty command unless
        // another line has that name.
        std::string name = line.substr(0, line.find('='));
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

std::string ToolCommandLine(const std::vector<std::string>& toolsMenuItems, std::string_view name)
{
    for (const std::string& line : toolsMenuItems) {
        const std::size_t equals = line.find('=');
        // Only the first equals sign separates: "Edit=/bin/ed a=b" has the name "Edit" and the
        // command line "/bin/ed a=b". When two lines share a name, the earlier one wins.
        if (equals != std::string::npos && std::string_view(line).substr(0, equals) == name)
            return line.substr(equals + 1);
    }
    return {};
}

bool RunUserTool(Opener& opener, std::string_view commandLine)
{
    if (commandLine.empty())
        return false;
    const std::filesystem::path path{std::string(commandLine)};
    if (IsExecutableProgram(path))
        return opener.StartProgram(path, {});
    return opener.OpenFile(path);
}

// ---- Maintenance ------------------------------------------------------------

RecordId MergeFallbackPerson(const RecordStore& store, RecordId shownPersonId)
{
    // With ids 3, 5 and 9 stored, shown person 5 falls back to 9, and 9, having no higher id,
    // falls back to 5. A result of 0 means that nobody else is stored.
    const GenPerson* fallback = NextPerson(store.People, shownPersonId);
    if (fallback == nullptr)
        fallback = PreviousPerson(store.People, shownPersonId);
    return fallback ? fallback->ID : 0;
}

RecordId PersonAfterMerge(const RecordStore& store, RecordId shownPersonId, RecordId fallback)
{
    // The shown person is kept whenever it survived. The fallback is looked up as well, because
    // the merge may have removed it too.
    if (FindPersonById(store.People, shownPersonId) != nullptr)
        return shownPersonId;
    return FindPersonById(store.People, fallback) != nullptr ? fallback : 0;
}

bool ManageUserIdsFollowUp(Database& database, const UserIdChoice& choice)
{
    // MakeUserID may be unset, and calling an empty std::function throws, so that case is refused
    // along with Cancel.
    if (!choice.Ok || !choice.MakeUserID)
        return false;
    if (choice.Overwrite && database.Services().Messages().ShowMessageBox(
                                GetMsgStr("MSG_CONFIRMUSERID"), MkWarningQuestion) != MrYes)
        return false;
    // Set up after the question, so the wait cursor does not cover the message box; it lasts until
    // the function returns.
    WaitCursorGuard wait(database.Services().Cursor());
    EditScope scope(database);
    RecordStore& store = scope.Store();
    // Edit reports each changed record, so the database is marked modified
    // only when one got an id.
    for (auto& [id, person] : store.People) {
        if (choice.Overwrite || person.UserID.empty()) {
            std::string userId = choice.MakeUserID(id, false);
            // A new id equal to the old one is no edit. This also covers a format that yields an
            // empty id for a record that had none. The function still returns true when no record
            // changed.
            if (userId != person.UserID) {
                scope.Edit(person).UserID = std::move(userId);
            }
        }
    }
    for (auto& [id, family] : store.Families) {
        if (choice.Overwrite || family.UserID.empty()) {
            std::string userId = choice.MakeUserID(id, true);
            if (userId != family.UserID) {
                scope.Edit(family).UserID = std::move(userId);
            }
        }
    }
    return true;
}

// ---- Preferences ------------------------------------------------------------

SurnameAppearanceStep SurnameAppearanceChange(int oldFormat, int newFormat, bool storeHasPeople)
{
    SurnameAppearanceStep step;
    // Without people there are no surnames to convert, so the new format is taken without asking.
    if (!storeHasPeople) {
        step.TakeNew = true;
        return step;
    }
    // The default step is returned: no question, and TakeNew stays false because there is nothing
    // to take.
    if (newFormat == oldFormat)
        return step;
    const std::string first = GetMsgStr("MSG_SNAPPEARCHNG") + "\n\n";
    // Once surnames are recased, the case they were typed in cannot be worked out again, so
    // leaving this format asks with a warning. Changing between the two cased formats further down
    // asks with a plain confirmation.
    if (oldFormat == SurnameAsEntered) {
        step.QuestionKind = MkWarningQuestion;
        step.Question = first + GetMsgStr(newFormat == SurnameUpperCase ? "MSG_SNCHANGEUPPER"
                                                                        : "MSG_SNCHANGEINITIAL");
        return step;
    }
    // Surnames already stored can stay as they are under this format, so no question is needed.
    if (newFormat == SurnameAsEntered) {
        step.TakeNew = true;
        return step;
    }
    step.QuestionKind = MkConfirm;
    step.Question = first + GetMsgStr(newFormat == SurnameInitialCapital ? "MSG_SNFORMATINITIAL"
                                                                         : "MSG_SNFORMATUPPER");
    return step;
}

int32_t RebasedBackupCount(int32_t backupFreq, int32_t backupCnt, const ClockDateTime& now)
{
    switch (backupFreq) {
    case 0:
        return 0;
    case BackupWeekly:
        // ISO weeks do not follow the calendar year at its ends: 30 December 2024 already lies in
        // week 1 of 2025.
        return IsoYearWeek(now.Year, now.Month, now.Day);
    case BackupMonthly:
        // Year and month packed into one number that grows with time: March 2024 gives 202403, and
        // December 2024 to January 2025 goes from 202412 to 202501.
        return now.Year * 100 + now.Month;
    default:
        return backupCnt;
    }
}

// ---- Clipboard ----------------------------------------------------------------

RecordId PastePersonClip(Database& database, std::string_view clip, bool supportIntersex)
{
    if (clip.size() > MaxPersonClipBytes)
        return 0;
    // Clipboard data may end in one or more NULs; all are cut off so that the completeness check
    // sees only the text.
    while (!clip.empty() && clip.back() == '\0')
        clip.remove_suffix(1);
    if (!IsCompletePersonClip(clip))
        return 0;
    // The reader adds the clip's notes and sources as it meets them; a clip
    // without a usable person must add nothing, so it is tried on an empty
    // store first.
    {
        RecordStore probe;
        if (ReadPersonClip(probe, clip) == 0)
            return 0;
    }
    // Opened only after the trial read found a person, so a refused clip never starts an edit. The
    // clip is then read a second time, now into the real store.
    EditScope scope(database);
    RecordStore& store = scope.Store();
    const RecordId pasted = ReadPersonClip(store, clip);
    GenPerson* person = FindPersonById(store.People, pasted);
    if (person == nullptr)
        return 0;
    // The sex is adjusted after reading, since the reader is not told about the option; 0 is the
    // Unknown value.
    if (!supportIntersex && person->BirthSex == IntersexCode)
        scope.Edit(*person).BirthSex = 0;
    return pasted;
}

} // namespace kestrin
