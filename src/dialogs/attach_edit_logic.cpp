/*
 * Compares two attachment records, builds the captions of a file box from one, and strips carriage
 * returns from memo text. The functions share no state and leave their arguments unchanged.
 */
#include "dialogs/attach_edit_logic.h"

#include "dialogs/editor_rules.h"
#include "model/file_utils.h"
#include "text/text_tables.h"

namespace kestrin {

bool AttachIsChanged(const GenAttach& working, const GenAttach& edited)
{
    return working.SourceID != edited.SourceID || working.ID != edited.ID ||
           working.Flags != edited.Flags || working.Filename != edited.Filename ||
           working.Fileinfo != edited.Fileinfo ||
           TextsDifferIgnoringCR(working.Detail, edited.Detail);
}

std::vector<std::string> AttachFileLines(const GenAttach& attachment)
{
    std::vector<std::string> lines;
    lines.push_back(GetGeneralStr("STR_FILENAME") + ": " + FileNamePart(attachment.Filename));
    const std::string type = attachment.GetFileType();
    if (!type.empty())
        lines.push_back(GetGeneralStr("STR_FILETYPE") + ": " + type);
    lines.push_back(GetGeneralStr("STR_LOCN") + ": " + FolderPart(attachment.Filename));
    return lines;
}

std::string DetailFromMemo(std::string_view text)
{
    // A lone carriage return is dropped, not turned into a line feed: "a\r\nb" gives "a\nb", but
    // "a\rb" gives "ab".
    std::string stored;
    stored.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            stored += c;
    }
    return stored;
}

} // namespace kestrin
