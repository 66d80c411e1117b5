/*
 * Builds the audit document by running the check functions over the store and appending the RTF
 * rows they return to one writer. The unused-record sets are collected first because their sizes
 * go into the step total, which decides whether a progress window is shown. A single AuditRun is
 * handed to the checks, so dates, names and row shading carry over from pass to pass. A single
 * AuditProgress counts the steps across passes; once it reports a stop, later passes add no rows,
 * but the document is still closed properly.
 */
#include "reports/analysis/audit_report.h"

#include "model/family_lists.h"
#include "reports/analysis/audit_couple_checks.h"
#include "reports/analysis/audit_file_checks.h"
#include "reports/analysis/audit_link_checks.h"
#include "reports/analysis/audit_person_checks.h"
#include "reports/analysis/audit_run.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <limits>

namespace kestrin {

namespace {

// The progress of the whole run: one step per record of every pass, the
// position climbing from 0 to the total less one over all of them.
class AuditProgress
{
  public:
    AuditProgress(kestrin::Progress& progress, size_t total, bool shown)
        : progress_(progress), total_(total), shown_(shown)
    {
        if (shown_)
            Start();
    }
    ~AuditProgress()
    {
        if (shown_)
            progress_.Finish();
    }
    // A copy would have its own destructor and call Finish a second time on the same window.
    AuditProgress(const AuditProgress&) = delete;
    AuditProgress& operator=(const AuditProgress&) = delete;

    // Before each record: false once the user stopped the run.
    bool Step()
    {
        // The stop is sticky: later calls return here without counting, so a loop that starts
        // after an abort ends at its first record.
        if (aborted_)
            return false;
        // The position is the count before this record: with a total of 2000 the calls show 0 to
        // 1999. A run without a window still counts but never looks for an abort.
        const size_t position = done_++;
        if (!shown_)
            return true;
        progress_.SetPosition(Clamp(position));
        progress_.SetText(FormatStr(TextTable::Msg, "MSG_PRGRSAUDIT", position, total_));
        // Events are handled before the flag is read, so an Abort click already waiting takes
        // effect in this step and the caller skips the record it was about to check.
        ProcessPendingEvents();
        aborted_ = progress_.Aborted();
        return !aborted_;
    }

    // The surname pass cannot be stopped: above its limit the window says
    // so without an Abort button, and afterwards shows the count again with
    // Abort (an Abort pressed meanwhile is forgotten by the new start).
    void Pause()
    {
        if (!shown_)
            return;
        progress_.Start(GetMsgStr("MSG_AUDIT_PAUSE"), Clamp(total_), false);
        progress_.SetPosition(Clamp(done_));
        ProcessPendingEvents();
    }
    void Resume()
    {
        if (!shown_)
            return;
        // Events that queued up during the surname pass are handled while the window without Abort
        // is still up; only then does Start bring the button back.
        ProcessPendingEvents();
        Start();
        // The surname pass takes no steps, so the count continues from where Pause showed it.
        progress_.SetPosition(Clamp(done_));
    }

    bool Aborted() const { return aborted_; }

  private:
    // Progress takes int while the counts are size_t: 3,000,000,000 becomes 2,147,483,647 instead
    // of a negative number.
    static int Clamp(size_t value)
    {
        return static_cast<int>(std::min<size_t>(value, std::numeric_limits<int>::max()));
    }
    void Start()
    {
        progress_.Start(FormatStr(TextTable::Msg, "MSG_NMBRAUDIT", total_), Clamp(total_), true);
    }

    kestrin::Progress& progress_;
    size_t total_;
    size_t done_ = 0;
    bool shown_;
    bool aborted_ = false;
};

// Writes the table's heading row, marked with \trhdr so that it repeats on each page. Its five
// right edges must equal those in StripedRowStart, or headings and issue rows no longer line up.
// Edges are positions, not widths: the last column runs from 6800 to 9630 and is 2830 wide.
void WriteHeaderRow(RtfWriter& writer)
{
    std::string row = "\\trowd\\trql\\trhdr\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3"
                      "\\trpaddb28\\trpaddfr3\\trpaddr28\n";
    for (const int edge : {200, 800, 4200, 6800, 9630})
        row += "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11"
               "\\cellx" +
               std::to_string(edge) + "\n";
    const auto heading = [&row](std::string_view text) {
        row += "\\pard\\intbl\\fs18 {\\b ";
        row += TextToRtf(text);
        row += "\\b0}\\cell\n";
    };
    // The narrow first column has no heading, but its cell must be written, as a row needs one
    // \cell for each \cellx.
    row += "\\pard\\intbl\\fs18 { }\\cell\n";
    heading(GetGeneralStr("STR_GENERICID"));
    heading(GetGeneralStr("STR_PERSON") + "/" + GetGeneralStr("STR_COUPLE"));
    heading(GetMsgStr("MSG_POT_ISSUE"));
    heading(GetMsgStr("MSG_REL_INFO"));
    row += "\\row\n";
    writer.Raw(row);
}

// One row listing the unused records of a kind, unless the run was stopped
// while they were counted.
void UnusedEvidence(RtfWriter& writer, AuditRun& run, AuditProgress& progress, const GENIDSET& ids,
                    std::string_view kindKey, std::string_view issueKey, std::string_view labelKey)
{
    std::string list;
    for (const RecordId id : ids) {
        // A stop leaves without writing, since a partial list would look complete. Ids 3 and 7
        // give "3, 7"; an empty set gives no row.
        if (!progress.Step())
            return;
        if (!list.empty())
            list += ", ";
        list += std::to_string(id);
    }
    if (list.empty())
        return;
    // The row stands for many records, so it carries id 0 and the "not applicable" text as its
    // name; the ids go into the information column.
    std::string row;
    run.WriteRow(row, GetGeneralStr(kindKey), 0, TextToRtf(GetMsgStr("MSG_NOTAPPLY_ABBREV")),
                 GetMsgStr(issueKey), TextToRtf(GetMsgStr(labelKey)) + ": " + list);
    writer.Raw(row);
}

} // namespace

ReportDocument BuildAuditReport(ReportContext& context, const AuditThresholds& options)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;

    GENIDSET unusedNotes;
    GENIDSET unusedSources;
    GENIDSET unusedRepositories;
    CollectUnusedEvidence(store, unusedNotes, UnusedNotes);
    CollectUnusedEvidence(store, unusedSources, UnusedSources);
    CollectUnusedEvidence(store, unusedRepositories, UnusedRepositories);

    const bool attachments = options.Switches[AuditAttachments];
    // Stays 0 with the switch off, which keeps attachments out of the total and skips the last
    // pass.
    const size_t attachmentCount =
        attachments ? store.PersonalAttachments.size() + store.FamilyAttachments.size() : 0;
    const size_t total = store.People.size() + store.ChildLinks.size() + store.Families.size() +
                         unusedNotes.size() + unusedSources.size() + unusedRepositories.size() +
                         attachmentCount;
    // Either limit is enough: 1500 steps with 500 attachments show no window, while 501
    // attachments do, however small the total.
    AuditProgress progress(context.Progress, total,
                           total > AuditProgressSteps ||
                               attachmentCount > AuditProgressAttachments);

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_AUDIT_BASIC"));
    WriteHeaderRow(writer);
    AuditRun run(store, options, context.DatabaseFolder);

    {
        // These rows belong to the file, not to a record, so kind is empty and id is 0. They go
        // through the same run and take the first shades; with both present, the first person's
        // issue is row 2 and starts with the even shade again.
        std::string rows;
        const std::string none = TextToRtf(GetMsgStr("MSG_NOTAPPLY_ABBREV"));
        const std::string seeProperties = TextToRtf(GetMsgStr("AUD_SEE_FILEPROPS"));
        if (context.Header().Researcher.empty())
            run.WriteRow(rows, {}, 0, none, GetMsgStr("AUD_NORESEARCHER_STR"), seeProperties);
        // The database's own name, whatever "Omit sub-titles" did to the
        // sub-title.
        if (context.Header().DBInfo.empty())
            run.WriteRow(rows, {}, 0, none, GetMsgStr("AUD_NODBNAME_STR"), seeProperties);
        writer.Raw(rows);
    }

    for (const auto& [id, person] : store.People) {
        if (!progress.Step())
            break;
        writer.Raw(AuditPersonIssues(run, person));
    }

    // This pass works on the whole store in one call, so it has no steps in the total and a stop
    // can only be seen before or after it.
    if (!progress.Aborted() && options.Switches[AuditSurnameSpelling]) {
        const bool pause = store.Names.size() > AuditSurnamePauseNames;
        if (pause)
            progress.Pause();
        writer.Raw(AuditSurnameSpellings(run));
        if (pause)
            progress.Resume();
    }

    if (!progress.Aborted()) {
        for (const auto& [familyId, link] : store.ChildLinks) {
            if (!progress.Step())
                break;
            writer.Raw(AuditChildLinkIssues(run, link));
        }
    }
    if (!progress.Aborted()) {
        for (const auto& [id, family] : store.Families) {
            if (!progress.Step())
                break;
            writer.Raw(AuditCoupleIssues(run, family));
        }
    }
    if (!progress.Aborted())
        UnusedEvidence(writer, run, progress, unusedNotes, "STR_NOTEABBREV", "AUD_UNUSEDNOTES",
                       "AUD_NOTEIDS");
    if (!progress.Aborted())
        UnusedEvidence(writer, run, progress, unusedSources, "STR_SOURCEABBREV",
                       "AUD_UNUSEDSOURCES", "AUD_SRCIDS");
    if (!progress.Aborted())
        UnusedEvidence(writer, run, progress, unusedRepositories, "STR_HOLDERABBREV",
                       "AUD_UNUSEDHOLDERS", "AUD_HLDRIDS");
    // No test for an abort is needed here, because Step refuses the first attachment after a stop.
    if (attachmentCount > 0) {
        for (const ATTACHMULTIMAP* container :
             {&store.PersonalAttachments, &store.FamilyAttachments}) {
            for (const auto& [owner, attachment] : *container) {
                // The break leaves only the inner loop; after a stop, the second container ends at
                // its own first Step.
                if (!progress.Step())
                    break;
                writer.Raw(AuditMissingAttachment(run, attachment));
            }
        }
    }

    writer.NotesStart();
    writer.Raw(RtfText("RTF_FNAUDIT"));
    writer.Raw("\\pard\\plain\\fs20\n\\par ");
    // Runs after a stop too: the rows found so far stay in a finished document, and the flag tells
    // that the run was cut short.
    context.FinishDocument(writer, progress.Aborted());
    return ReportDocument(writer.Take(), progress.Aborted());
}

} // namespace kestrin
