/*
 * Finds attachments whose file is gone and surnames with several similar spellings, and returns
 * the rows as RTF text. AuditMissingAttachment resolves the stored name with AuditAttachmentPath,
 * and shows it shortened by BareFileName. AuditSurnameSpellings walks a grouped surname list and
 * writes a row whenever a group ends.
 */
#include "reports/analysis/audit_file_checks.h"

#include "model/display_names.h"
#include "names/surname_grouping.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <system_error>

namespace kestrin {

std::filesystem::path AuditAttachmentPath(const std::filesystem::path& databaseFolder,
                                          std::string_view fileName)
{
    std::filesystem::path path(fileName);
    // "/data/tree" and "img/a.jpg" give "/data/tree/img/a.jpg". With an empty folder a relative
    // name stays as it is and resolves against the working directory.
    if (path.is_relative() && !databaseFolder.empty())
        path = databaseFolder / path;
    return path;
}

std::string_view BareFileName(std::string_view fileName)
{
    // The result views into fileName and must not outlive it. A name ending in a separator gives
    // an empty view.
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

std::string AuditMissingAttachment(AuditRun& run, const GenAttach& attachment)
{
    std::error_code error;
    // exists() asks for the file's status only; a device or pipe is never
    // opened. A name that cannot be looked up counts as missing.
    if (std::filesystem::exists(AuditAttachmentPath(run.DatabaseFolder(), attachment.Filename),
                                error))
        return {};
    const RecordStore& store = run.Store();
    const bool family = attachment.IsFamilyAttachment();
    const std::string name = family ? FormatFamilyName(store, attachment.ReferenceID, 1, 15)
                                    : FormatPersonName(&store.Names, attachment.ReferenceID, 1, 7);
    const std::string info = TextToRtf(GetGeneralStr("STR_FILENAME")) + ": " +
                             TextToRtf(BareFileName(attachment.Filename));
    std::string out;
    run.WriteRow(out, GetGeneralStr(family ? "STR_FAMILYABBREV" : "STR_PERSONABBREV"),
                 attachment.ReferenceID, name, GetMsgStr("AUD_ATTACHGONE"), info);
    return out;
}

std::string AuditSurnameSpellings(AuditRun& run)
{
    NameInfoList list;
    GroupSimilarSurnames(run.Store(), &list, AuditSurnameSimilarity);
    std::string out;
    if (list.empty())
        return out;
    const std::string kind = GetGeneralStr("STR_PERSONABBREV");
    const std::string people = TextToRtf(GetMsgStr("AUD_MULTPPL_STR"));
    const std::string issue = GetMsgStr("AUD_SNSPELL_STR");
    std::string spellings;
    // Entries of one group must stand together, since a change of number closes a row. Groups 1,
    // 1, 2 give one row at the third entry and another after the loop.
    int32_t group = list.front().Group;
    for (const NameInfo& info : list) {
        if (info.Group != group) {
            run.WriteRow(out, kind, 0, people, issue, spellings);
            spellings.clear();
            group = info.Group;
        }
        if (!spellings.empty())
            spellings += "\\line\n";
        // The entry counts itself besides its SameSurname list, so four others make "5 x Smith".
        // Text is escaped before joining, which keeps the line breaks working as RTF.
        spellings += TextToRtf(std::to_string(1 + info.SameSurname.size()) + " x " + info.Surname);
    }
    if (!spellings.empty())
        run.WriteRow(out, kind, 0, people, issue, spellings);
    FreeNameInfoList(list);
    return out;
}

} // namespace kestrin
