/*
 * Builds an RTF table of all attachments, those of persons first and those of families after, each
 * part sorted by the owner's name. CollectAttachments makes the sorted list, and
 * BuildAttachmentListReport walks it once, writing an owner line whenever the owner changes and
 * then one row per attachment. The grouping relies on that order, since an owner is compared only
 * with the one before. The list points into the record store, so the store must not change while
 * the report is built.
 */
#include "reports/analysis/attachment_list_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <algorithm>

namespace kestrin {

namespace {

// Family names in the sort key: the man first, names with options 6.
constexpr uint16_t FamilyKeyOptions = 0x2006;

// Sets a padding of 28 twips on all four sides of the cells; the 3 after each trpaddf word gives
// the unit as twips.
constexpr std::string_view AttachmentRowStart =
    "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3"
    "\\trpaddr28\n";

std::string HeaderRow()
{
    constexpr std::string_view Cell =
        "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11";
    std::string out = "\\trowd\\trhdr";
    // Skips the six characters of \trowd, already written above so that \trhdr can follow it
    // directly. The constant must therefore go on starting with that word.
    out += AttachmentRowStart.substr(6);
    // Right edges of the cells in twips: a narrow cell up to 200, one of 4200 and one of 5230.
    // DataRow repeats these edges, and both must change together or the header no longer lines up
    // with the rows.
    for (const int edge : {200, 4400, 9630})
        out += fmt::format("{}\\cellx{}\n", Cell, edge);
    out += "\\pard\\intbl\\fs18 \\ql{ }\\cell\n";
    out += "\\pard\\intbl\\fs18 \\ql{\\b " + TextToRtf(GetGeneralStr("STR_FILENAME")) + " \\i (" +
           TextToRtf(ChangeTextCase(GetGeneralStr("STR_FILETYPE"), CaseLower)) +
           ")\\i0\\b0}\\cell\n";
    out += "\\pard\\intbl\\fs18 \\ql{\\b " + TextToRtf(GetGeneralStr("STR_DETAIL")) + "/" +
           TextToRtf(GetGeneralStr("STR_SOURCE")) + "\\b0}\\cell\n";
    out += "\\row\\pard\\plain\n";
    return out;
}

// Writes one row of three cells, the first without border or shade so that the rows look indented
// under their owner. Both texts must already be RTF, as nothing is escaped here.
std::string DataRow(std::string_view fileCell, std::string_view detailCell, int shade)
{
    const std::string shaded = fmt::format("\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat{}", shade);
    std::string out(AttachmentRowStart);
    out += "\\cellx200\n";
    out += shaded + "\\cellx4400\n";
    out += shaded + "\\cellx9630\n";
    out += "\\pard\\intbl\\fs18 \\ql{ }\\cell\n";
    out += "\\pard\\intbl\\fs18 \\ql{";
    out += fileCell;
    out += "}\\cell\n\\pard\\intbl\\fs18 \\ql{";
    out += detailCell;
    out += "}\\cell\n\\row\\pard\\plain\n";
    return out;
}

} // namespace

std::vector<AttachInfo> CollectAttachments(const RecordStore& store, const DisplaySettings& display)
{
    std::vector<AttachInfo> list;
    list.reserve(store.PersonalAttachments.size() + store.FamilyAttachments.size());
    // Bound by reference because the address of attachment is kept; the address of a copy would be
    // dangling after each pass.
    for (const auto& [owner, attachment] : store.PersonalAttachments)
        list.push_back(
            {&attachment, false, TextSortKey(GetPersonName(&store.Names, owner, display))});
    for (const auto& [owner, attachment] : store.FamilyAttachments)
        list.push_back(
            {&attachment, true, TextSortKey(FormatFamilyName(store, owner, 0, FamilyKeyOptions))});
    // A stable sort keeps entries with equal keys in store order. One owner's attachments thus
    // keep their sequence, and two owners of the same name stay apart if the store lists each
    // owner's attachments together.
    std::stable_sort(list.begin(), list.end(), [](const AttachInfo& a, const AttachInfo& b) {
        if (a.Family != b.Family)
            return !a.Family;
        return a.SortKey < b.SortKey;
    });
    return list;
}

std::string_view AttachmentFileName(std::string_view stored)
{
    // Both kinds of slash count on every platform: "a/b\c.jpg" gives "c.jpg". A path that ends in
    // a slash gives an empty name. The result is a view into stored and must not outlive it.
    const size_t slash = stored.find_last_of("/\\");
    return slash == std::string_view::npos ? stored : stored.substr(slash + 1);
}

ReportDocument BuildAttachmentListReport(ReportContext& context)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    const ReportNameOptionWords nameOptions = ReportNameOptions(context.Settings);
    std::vector<AttachInfo> list = CollectAttachments(store, context.Display);

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_LISTATTACH"));
    writer.TableComment("Attachment List Table");
    writer.Raw(HeaderRow());

    const std::string sourceLabel = TextToRtf(GetGeneralStr("STR_SOURCE"));
    ReportLoop loop(context.Progress, list.size(), AttachmentListProgressThreshold,
                    "MSG_NUMBERATTACH", "MSG_PRGRSATTACH");
    // Owner ids other than 0 make the first entry differ from this start value, so it gets its
    // owner line.
    RecordId lastOwner = 0;
    bool lastFamily = false;
    int groupRows = 0;
    for (const AttachInfo& entry : list) {
        // Stopping early ends the rows but not the document: the notes and the closing part are
        // still written, and Aborted is passed on with the result.
        if (!loop.Next())
            break;
        const GenAttach& attachment = *entry.Attachment;
        // The family flag is compared too, because a person and a family can have the same number:
        // family 12 right after person 12 starts a new group.
        if (attachment.ReferenceID != lastOwner || entry.Family != lastFamily) {
            const std::string owner =
                entry.Family
                    ? FormatFamilyName(store, attachment.ReferenceID, MarkupRtf, nameOptions.Family)
                    : FormatPersonName(&store.Names, attachment.ReferenceID, MarkupRtf,
                                       nameOptions.Person);
            writer.Raw("\\ltrpar\\tqr\\tx9630\\fs20\\fi28\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10"
                       "\\brdrcf8{" +
                       owner + "}\\tab\\par \\pard\\plain\\fs18\n");
            groupRows = 0;
        }
        lastOwner = attachment.ReferenceID;
        lastFamily = entry.Family;

        std::string fileCell = TextToRtf(AttachmentFileName(attachment.Filename));
        const std::string type = attachment.GetFileType();
        if (!type.empty())
            fileCell += " \\i {\\cf3(" + TextToRtf(type) + ")}\\i0 ";
        std::string detailCell =
            TextToRtf(MakeTextPreview(attachment.Detail, AttachmentPreviewLength));
        // A SourceID of 0 means no source. An id that the store does not find adds nothing either,
        // and the cell then holds only the detail preview.
        if (attachment.SourceID != 0) {
            if (const GenSource* source = store.Sources.Find(attachment.SourceID)) {
                detailCell += " / \\b " + sourceLabel + " " + std::to_string(source->ID) +
                              ": \\b0 " + TextToRtf(source->SourceTitle);
            }
        }
        // Shades alternate 9, 10, 9 within a group. The count restarts at each owner line, so the
        // first row below it has shade 9.
        writer.Raw(DataRow(fileCell, detailCell, groupRows % 2 == 1 ? 10 : 9));
        ++groupRows;
    }
    writer.NotesStart();
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
