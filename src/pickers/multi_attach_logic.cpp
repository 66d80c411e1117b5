/*
 * Turns pending files and chosen people or families into attachment records, and supplies the
 * names, colours, sort order and questions that go with them. Pending files and targets are plain
 * values outside the store; AttachFiles is the one function here that writes, copying each file
 * into a new record for each target. A target's family flag picks the store table searched or
 * written, since its id alone doesn't say which kind it is.
 */
#include "pickers/multi_attach_logic.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/record_store.h"
#include "pickers/pick_list_of_attach_logic.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

constexpr uint16_t TargetNameOptions = 6;

} // namespace

GenAttach MakePendingFile(const std::filesystem::path& path)
{
    GenAttach pending;
    pending.Filename = path.string();
    pending.Fileinfo = GetFileMimeType(path);
    return pending;
}

AttachTarget MakePersonTarget(const RecordStore& store, RecordId personId)
{
    return {false, personId, GetPersonNameStyled(&store.Names, personId, TargetNameOptions)};
}

AttachTarget MakeFamilyTarget(const RecordStore& store, RecordId familyId)
{
    return {true, familyId, FormatFamilyName(store, familyId, MarkupPlain, TargetNameOptions)};
}

RgbColour TargetColour(const RecordStore& store, const AttachTarget& target)
{
    if (target.IsFamily)
        return {};
    // The person is looked up at each call, so a target whose record is gone falls back to the
    // colour for sex 0.
    const GenPerson* person = FindPersonById(store.People, target.Id);
    return SexColour(person != nullptr ? person->BirthSex : 0);
}

int CompareTargets(const AttachTarget& a, const AttachTarget& b, int column, bool ascending)
{
    if (column == 0) {
        // Widened to 64 bits before the offset is added, so that the sum and the difference are
        // worked out in 64 bits.
        const int64_t keyA = static_cast<int64_t>(a.Id) + (a.IsFamily ? FamilyOwnerOffset : 0);
        const int64_t keyB = static_cast<int64_t>(b.Id) + (b.IsFamily ? FamilyOwnerOffset : 0);
        const int64_t difference = ascending ? keyA - keyB : keyB - keyA;
        // Reduced to a sign because narrowing a 64-bit difference to int could change its sign or
        // turn it into 0.
        return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
    }
    return CompareTextKeys(a.Name, b.Name, ascending);
}

std::string AttachQuestion(size_t files, size_t targets)
{
    // The target count is appended directly, so the message text has to bring its own separator at
    // the end.
    const std::string first =
        FormatStr(TextTable::Msg, files == 1 ? "MSG_QUERYACTION_1" : "MSG_QUERYACTION_PLURAL",
                  static_cast<int>(files));
    const std::string what = GetMsgStr(targets == 1 ? "MSG_SINGLETARGET" : "MSG_MULTITARGET");
    return first + std::to_string(targets) + " " + what + "?";
}

std::string RemoveFileQuestion(const GenAttach* file)
{
    const std::string name =
        file != nullptr ? FileNamePart(file->Filename) : GetMsgStr("MSG_SEL_FILE");
    return FormatStr(TextTable::Msg, "MSG_QUERYREMOVEATTACH", name);
}

std::string RemoveTargetQuestion(const AttachTarget& target)
{
    // The plus signs bind tighter than the conditional, so id 0 gives the undefined text alone,
    // without a number after it.
    const std::string what = target.Id == 0
                                 ? GetGeneralStr("STR_UNDEFINED")
                                 : GetMsgStr(target.IsFamily ? "MSG_FAM_FID" : "MSG_PER_PID") +
                                       " " + std::to_string(target.Id);
    return FormatStr(TextTable::Msg, "MSG_QUERYREMOVERECORD", what);
}

bool AttachFiles(Database& db, const std::vector<GenAttach>& files,
                 const std::vector<AttachTarget>& targets)
{
    // Returns before the edit scope opens, so an empty list counts as success and leaves the
    // database untouched.
    if (files.empty() || targets.empty())
        return true;
    EditScope scope(db);
    // Two targets and three files make six attachments: the three files for the first target, then
    // the same three for the second.
    for (const AttachTarget& target : targets) {
        ATTACHMULTIMAP& container =
            target.IsFamily ? scope.Store().FamilyAttachments : scope.Store().PersonalAttachments;
        for (const GenAttach& file : files) {
            // Created with the target's id and family flag, matching the container chosen above.
            // The first null result ends both loops, so later pairs are not tried.
            GenAttach* made = NewAttachment(container, target.Id, target.IsFamily);
            if (made == nullptr) {
                db.Services().Messages().ShowMessageBox(ModuleErrorText("MultiAttachDlg", 1, 1),
                                                        MkError);
                return false;
            }
            GenAttach& edited = scope.Edit(*made);
            edited.Filename = file.Filename;
            edited.Fileinfo = file.Fileinfo;
            edited.Detail = file.Detail;
            // The source is set through the store instead of being assigned like the other fields;
            // a file without a source skips the call.
            if (file.SourceID != 0)
                scope.Store().SetSourceId(edited, file.SourceID);
        }
    }
    return true;
}

} // namespace kestrin
