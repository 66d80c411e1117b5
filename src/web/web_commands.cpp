/*
 * Runs the web commands from the menu down to the files in the output folder. DispatchWebCommand
 * asks, checks the folder, calls the commit hook and hands over to RunWebCommand, which splits the
 * command into page sets for GenerateWebPageSet. The WebContext carries the shared state:
 * settings, store, the lists of written and failed files, and the counters and flags told at the
 * end. Those lists may hold entries of earlier runs, so a run notes their sizes at its start and
 * reports only what came after. An abort travels in a program-wide flag, lowered before each
 * person page and after each set.
 */
#include "web/web_commands.h"

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/atomic_file.h"
#include "model/large_memory.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "text/formatter.h"
#include "text/text_tables.h"
#include "web/template_engine.h"
#include "web/web_album_index.h"
#include "web/web_ancestors.h"
#include "web/web_assets.h"
#include "web/web_common_tokens.h"
#include "web/web_descendants.h"
#include "web/web_evidence.h"
#include "web/web_files.h"
#include "web/web_immediate_family.h"
#include "web/web_name_index.h"
#include "web/web_people_list.h"
#include "web/web_person_details.h"
#include "web/web_pictures.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

namespace kestrin {

namespace {

constexpr std::array<WebMenuItem, 8> MenuItems = {{
    {"WebCurrentPers1", WebCommand::CurrentPerson},
    {"WebSelectedPers1", WebCommand::SelectedPeople},
    {"WebAllPeople1", WebCommand::AllPeople},
    {"WebNamesIndex1", WebCommand::NamesIndex},
    {"WebEvidenceIndex1", WebCommand::EvidenceIndex},
    {"WebAlbumsIndex1", WebCommand::AlbumsIndex},
    {"StatisticsPage1", WebCommand::StatisticsPage},
    {"CompleteWebsite1", WebCommand::CompleteWebSite},
}};

// The sets a complete site writes after the person pages, in order.
constexpr std::array<WebPageSet, 6> SiteSets = {
    WebPageSet::NamesIndex,    WebPageSet::PeopleList, WebPageSet::Gendex,
    WebPageSet::EvidenceIndex, WebPageSet::AlbumIndex, WebPageSet::Statistics,
};

// At most this many failed names are listed in the message.
constexpr size_t ListedFailures = 5;
// The wanted length for ShortenFolderPath; a long last folder name can still exceed it.
constexpr size_t MessagePathLength = 48;

// An index page: its template expanded and written under its name.
void WriteIndexPage(WebContext& context, WebTemplate kind, std::string_view baseName)
{
    // Without any template text the page is left out and no failure is recorded.
    const std::string pageTemplate = ChooseTemplate(context.Settings, kind);
    if (pageTemplate.empty())
        return;
    const std::string page = ExpandTemplate(context, WebPageKindOf(kind), pageTemplate);
    WriteWebFile(context, std::string(baseName) + context.Settings.PageExtension(), page);
}

void WriteCurrentPersonPage(WebContext& context, RecordId person)
{
    // An id of 0 and an id that is not in the store end alike: a message, and no page.
    if (person == 0 || FindPersonById(context.Store.People, person) == nullptr) {
        context.Messages.ShowMessageBox(GetMsgStr("MSG_WEBNOPERSON"), MkInformation);
        return;
    }
    const std::string pageTemplate = ChooseTemplate(context.Settings, WebTemplate::PersonalPage);
    // Lowered first, since a flag left raised by an earlier walk would make the finished page look
    // aborted and keep it from being written.
    SetAnimationAborted(false);
    const std::string page = ExpandPersonPage(context, pageTemplate, person);
    if (!AnimationAborted())
        WriteWebFile(context, RecordPageName(context.Settings, 'P', person), page);
}

// The files that writes of earlier runs, cut short, left in the folder and
// its image folder; each write of this run leaves that to this one call.
void RemoveLeftovers(const WebContext& context)
{
    RemoveWriteLeftovers(context.OutputFolder);
    // An image folder that is a link is passed over, so nothing is deleted in the place it points
    // to.
    if (!ImageFolderIsLink(context.OutputFolder))
        RemoveWriteLeftovers(context.OutputFolder / std::string(WebImageFolder));
}

void ReportFailedWrites(WebContext& context, size_t firstFailure)
{
    // The message gives the full count but at most five names. With 3 older entries and 11 in all,
    // the count is 8 and the loop lists entries 3 to 7.
    const size_t count = context.FailedWrites.size() - firstFailure;
    std::string names;
    for (size_t i = firstFailure;
         i < context.FailedWrites.size() && i < firstFailure + ListedFailures; ++i) {
        const FailedWebWrite& failure = context.FailedWrites[i];
        names += failure.Name;
        if (!failure.Reason.empty())
            names += " (" + failure.Reason + ")";
        names += '\n';
    }
    context.Messages.ShowMessageBox(
        FormatStr(TextTable::Msg, "MSG_WEBWRITEFAIL", static_cast<int64_t>(count), names), MkError);
}

// The question before a run: a folder that holds the open database or
// other files is said to, since pages replace files of the same name.
std::string_view OutputFolderQuestion(const WebContext& context)
{
    std::error_code error;
    // The comparison is of the folders themselves, not of their spelling, so a link to the
    // database folder is recognised too. When it fails it gives false, and the next test decides.
    if (!context.DatabaseFolder.empty() &&
        std::filesystem::equivalent(context.OutputFolder, context.DatabaseFolder, error))
        return "MSG_QUERYOUTPUTFOLDERDB";
    const std::filesystem::directory_iterator entries(context.OutputFolder, error);
    // A missing folder sets error and gets the plain question; WebFolderProblem turns it down
    // after the answer.
    if (!error && entries != std::filesystem::directory_iterator())
        return "MSG_QUERYOUTPUTFOLDERFILES";
    return "MSG_QUERYOUTPUTFOLDER";
}

// The command's page sets.
void RunWebCommand(WebContext& context, WebCommand command, const WebCommandHooks& hooks)
{
    // The results of the sets are dropped here: an aborted run simply ends, and DispatchWebCommand
    // reads the failures from the context.
    switch (command) {
    case WebCommand::CurrentPerson:
        GenerateWebPageSet(context, WebPageSet::CurrentPerson, hooks);
        break;
    case WebCommand::SelectedPeople:
        GenerateWebPageSet(context, WebPageSet::SelectedPeople, hooks);
        break;
    case WebCommand::AllPeople:
        GenerateWebPageSet(context, WebPageSet::AllPeople, hooks);
        break;
    case WebCommand::NamesIndex:
        // One command, three sets; the last two hang on their options and write nothing while
        // these are off.
        for (const WebPageSet set :
             {WebPageSet::NamesIndex, WebPageSet::PeopleList, WebPageSet::Gendex})
            GenerateWebPageSet(context, set, hooks);
        break;
    case WebCommand::EvidenceIndex:
        GenerateWebPageSet(context, WebPageSet::EvidenceIndex, hooks);
        break;
    case WebCommand::AlbumsIndex:
        GenerateWebPageSet(context, WebPageSet::AlbumIndex, hooks);
        break;
    case WebCommand::StatisticsPage:
        GenerateWebPageSet(context, WebPageSet::Statistics, hooks);
        break;
    case WebCommand::CompleteWebSite:
        GenerateCompleteWebSite(context, hooks);
        break;
    }
}

} // namespace

std::span<const WebMenuItem> WebMenuItems()
{
    return MenuItems;
}

std::optional<WebCommand> WebCommandNamed(std::string_view itemName)
{
    // Names are compared whole and with their case; an unknown one gives no command rather than a
    // default.
    for (const WebMenuItem& item : MenuItems) {
        if (item.Name == itemName)
            return item.Command;
    }
    return std::nullopt;
}

void InstallWebTokenHandlers(WebTokenHandlers& handlers)
{
    InstallCommonWebTokens(handlers);
    InstallNameIndexTokens(handlers);
    InstallPeopleListTokens(handlers);
    InstallPictureTokens(handlers);
    InstallAlbumIndexTokens(handlers);
    InstallPersonDetailsTokens(handlers);
    InstallImmediateFamilyTokens(handlers);
    InstallAncestorTokens(handlers);
    InstallDescendantTokens(handlers);
    InstallEvidenceTokens(handlers);
}

std::string WebFolderProblem(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return GetMsgStr("MSG_WEBNOFOLDER");
    // Only a file made there proves the folder takes new files. It is made
    // under a name nothing has yet, so that no file or link already there
    // is opened.
    std::string probe = (folder / ".kestrin-write-check-XXXXXX").string();
    // mkostemp puts the name it found in place of the six X in probe itself, which is why the
    // string is not const and why unlink below removes the right file. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return GetMsgStr("MSG_WEBREADONLY");
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// With a limit of 20, "/home/user/docs/trees/site" (26 characters) keeps the head "/home/". The
// tail starts as "/site" and grows to "/trees/site", as 6 + 3 + 11 is just 20; "/docs" would make
// it 25. The result is "/home/.../trees/site".
std::string ShortenFolderPath(std::string_view path, size_t maxLength)
{
    if (path.size() <= maxLength)
        return std::string(path);
    // Keep the first folder and as many of the last ones as fit.
    const size_t firstEnd = path.find('/', 1);
    // A path with no second slash has no middle to leave out and comes back whole, even when it is
    // too long. The same holds below when the last slash is the one that ends the first folder.
    if (firstEnd == std::string_view::npos)
        return std::string(path);
    const std::string_view head = path.substr(0, firstEnd + 1);
    size_t tailStart = path.rfind('/');
    if (tailStart == std::string_view::npos || tailStart <= firstEnd)
        return std::string(path);
    // The tail grows leftwards by one folder at a time and stops before it would meet the head or
    // pass the limit. Its first piece is taken without a test, so the last name is kept whole at
    // any length.
    for (;;) {
        const size_t before = path.rfind('/', tailStart - 1);
        if (before == std::string_view::npos || before <= firstEnd ||
            head.size() + 3 + (path.size() - before) > maxLength)
            break;
        tailStart = before;
    }
    return std::string(head) + "..." + std::string(path.substr(tailStart));
}

bool GeneratePersonPages(WebContext& context, std::span<const RecordId> people)
{
    const int count = static_cast<int>(people.size());
    const std::string pageTemplate = ChooseTemplate(context.Settings, WebTemplate::PersonalPage);
    const auto progressText = [count](int ordinal) {
        return FormatStr(TextTable::Msg, "MSG_WEB_PRGRS", static_cast<int64_t>(ordinal),
                         static_cast<int64_t>(count));
    };
    // The text starts with ordinal 1, or with 0 for an empty list, for which the loop does nothing
    // and the result is true.
    const ProgressRun run(context.Steps, progressText(count > 0 ? 1 : 0), count, true);
    bool aborted = false;
    int started = 0;
    for (const RecordId person : people) {
        ProcessPendingEvents();
        // The position counts the people finished, the text names the one in hand: the second of
        // three shows position 1 and ordinal 2.
        context.Steps.SetPosition(started);
        ++started;
        context.Steps.SetText(progressText(started));
        ProcessPendingEvents();
        // An abort seen here comes before the person is begun, so the count is taken back. One
        // seen after the expansion leaves the person counted, though the page is dropped.
        if (context.Steps.Aborted()) {
            aborted = true;
            --started;
            break;
        }
        // Lowered for each person, so that the test after the expansion speaks only of this
        // person's walks.
        SetAnimationAborted(false);
        const std::string page = ExpandPersonPage(context, pageTemplate, person);
        ProcessPendingEvents();
        // A walk stopped by Abort left the page short: it is not written.
        if (AnimationAborted()) {
            aborted = true;
            break;
        }
        WriteWebFile(context, RecordPageName(context.Settings, 'P', person), page);
    }
    context.Steps.SetPosition(started);
    context.Steps.SetText(aborted ? GetMsgStr("MSG_ABORT_SPELL") : GetGeneralStr("STR_DONE"));
    ProcessPendingEvents();
    return !aborted;
}

bool GenerateWebPageSet(WebContext& context, WebPageSet set, const WebCommandHooks& hooks)
{
    // Pages, charts and tables are large buffers made and dropped by the
    // thousand: their pages are reused while the run lasts, then handed back.
    const ReturnFreeMemoryAtEnd returnMemory;
    bool completed = true;
    // The flag is raised before the attempt. A complete site comes through here seven times, yet
    // tries the sheet and the images once, even when they fail.
    if (!context.StyleSheetWritten) {
        context.StyleSheetWritten = true;
        const WaitCursorGuard cursor(context.Cursor);
        ProcessPendingEvents();
        std::vector<FailedWebWrite> failures;
        WriteStyleSheetAndImages(context.OutputFolder, context.Settings, &failures,
                                 &context.PagesWritten);
        // The asset writer knows no context, so its failures are collected in a list and recorded
        // here to be reported along with those of the pages.
        for (const FailedWebWrite& failure : failures)
            RecordFailedWrite(context, failure.Name, failure.Reason);
    }
    switch (set) {
    case WebPageSet::CurrentPerson:
        WriteCurrentPersonPage(context, hooks.CurrentPerson);
        break;
    case WebPageSet::SelectedPeople: {
        // Without the hook, or with nobody chosen, no page is made and the set counts as
        // completed.
        const std::vector<RecordId> chosen =
            hooks.ChoosePeople ? hooks.ChoosePeople() : std::vector<RecordId>();
        if (!chosen.empty())
            completed = GeneratePersonPages(context, chosen);
        break;
    }
    case WebPageSet::AllPeople: {
        // The ids are gathered first because GeneratePersonPages takes a span and needs the total
        // for its progress text.
        std::vector<RecordId> everybody;
        everybody.reserve(context.Store.People.size());
        for (const auto& [id, person] : context.Store.People)
            everybody.push_back(id);
        completed = GeneratePersonPages(context, everybody);
        break;
    }
    case WebPageSet::EvidenceIndex:
        WriteIndexPage(context, WebTemplate::EvidenceIndex, "evidence");
        break;
    case WebPageSet::NamesIndex: {
        WriteIndexPage(context, WebTemplate::NameIndex, "surname");
        // The letter pages have a template of their own, so they are written even when the surname
        // page had none.
        const std::string letterTemplate =
            ChooseTemplate(context.Settings, WebTemplate::NameLetter);
        if (!letterTemplate.empty())
            WriteLetterPages(context, letterTemplate);
        break;
    }
    case WebPageSet::AlbumIndex:
        // Both lists of the page from one reading of the folder, which may
        // hold hundreds of thousands of files.
        context.AlbumPages = std::make_shared<const WebAlbumPages>(FindAlbumPages(context));
        WriteIndexPage(context, WebTemplate::AlbumIndex, "albums");
        // Dropped as soon as the page is done, so that a later run reads the folder afresh instead
        // of showing an old listing.
        context.AlbumPages.reset();
        break;
    case WebPageSet::Statistics:
        WriteIndexPage(context, WebTemplate::StatisticsPage, "statistics");
        break;
    case WebPageSet::PeopleList:
        if (context.Settings.Option(web_options::MakePeopleList))
            WriteIndexPage(context, WebTemplate::PeopleList, "people");
        break;
    case WebPageSet::Gendex:
        if (context.Settings.Option(web_options::MakeGendex))
            WriteWebFile(context, "gendex.txt", BuildGendexText(context));
        break;
    }
    // From here on completed alone carries the abort; a flag left raised could be taken by a later
    // walk for its own.
    SetAnimationAborted(false);
    return completed;
}

void GenerateCompleteWebSite(WebContext& context, const WebCommandHooks& hooks)
{
    const ReturnFreeMemoryAtEnd returnMemory;
    ProcessPendingEvents();
    // Taken before the first set, so that a failed style sheet or image also holds back the
    // closing message.
    const size_t firstFailure = context.FailedWrites.size();
    const bool completed = GenerateWebPageSet(context, WebPageSet::AllPeople, hooks);
    if (completed) {
        // Only the selected and the all people sets can come back incomplete, and neither is in
        // SiteSets, so these results need no test.
        for (const WebPageSet set : SiteSets)
            GenerateWebPageSet(context, set, hooks);
    }
    // Stands before the return below, so that an aborted run clears up too.
    RemoveLeftovers(context);
    // The closing message is for a whole run without failures. In the other cases the skipped
    // pictures stay untold here, and DispatchWebCommand shows them.
    if (!completed || context.FailedWrites.size() != firstFailure)
        return;
    std::string closing = GetMsgStr("MSG_WEBSITECOMPLETE");
    // Asking for the text marks these pictures as told, so DispatchWebCommand then finds none left
    // and shows no second message.
    if (const std::string skipped = TellSkippedPictures(context); !skipped.empty())
        closing += "\n\n" + skipped;
    // Every navigation bar links the home page, which is the user's to make.
    if (!HomePageExists(context.OutputFolder))
        closing += "\n\n" + GetMsgStr("MSG_WEBNOHOMEPAGE");
    context.Messages.ShowMessageBox(closing, MkInformation);
}

void ReportWebRunOutOfMemory(WebContext& context, size_t written) noexcept
{
    // Two attempts, the second needing less memory than the first. If that runs out as well there
    // is no message: the exception is swallowed, because one leaving a noexcept function would end
    // the program.
    try {
        context.Messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_WEBOUTOFMEMORY",
                                                  static_cast<int64_t>(written),
                                                  context.OutputFolder.string()),
                                        MkError);
        return;
    } catch (const std::bad_alloc&) {
    }
    // The text as it stands: filling it in took memory.
    try {
        const std::string* current = nullptr;
        const std::string* english = nullptr;
        if (FindTextStrs(TextTable::Msg, "MSG_WEBOUTOFMEMORYSHORT", current, english))
            context.Messages.ShowMessageBox(*current, MkError);
    } catch (const std::bad_alloc&) {
    }
}

std::string TellSkippedPictures(WebContext& context)
{
    const std::vector<FailedWebWrite>& skipped = context.SkippedPictures;
    // The minimum guards against a mark that lies beyond the end of the list. With 3 told and 5 in
    // the list, first is 3, so the entries 3 and 4 are new and the count is 2.
    const size_t first = std::min(context.SkippedPicturesTold, skipped.size());
    context.SkippedPicturesTold = skipped.size();
    if (first == skipped.size())
        return {};
    std::string names;
    for (size_t i = first; i < skipped.size() && i < first + ListedSkippedPictures; ++i)
        names += skipped[i].Name + " (" + skipped[i].Reason + ")\n";
    // The dots show that names were left out; the count in the message still covers them.
    if (skipped.size() - first > ListedSkippedPictures)
        names += "...\n";
    return FormatStr(TextTable::Msg, "MSG_WEBPIXSKIPPED",
                     static_cast<int64_t>(skipped.size() - first), names);
}

bool HomePageExists(const std::filesystem::path& folder)
{
    // A check that fails counts as no home page, which costs no more than a needless reminder.
    std::error_code error;
    return std::filesystem::exists(folder / std::string(HomePageFileName), error);
}

void DispatchWebCommand(WebContext& context, WebCommand command, const WebCommandHooks& hooks)
{
    // Both questions come before anything is written; an answer other than yes ends the command
    // there.
    if (command == WebCommand::AlbumsIndex &&
        context.Messages.ShowMessageBox(GetMsgStr("MSG_ALBUMSGENERATED"), MkConfirm) != MrYes)
        return;
    const std::string folder = context.OutputFolder.string();
    if (context.Messages.ShowMessageBox(FormatStr(TextTable::Msg, OutputFolderQuestion(context),
                                                  ShortenFolderPath(folder, MessagePathLength)),
                                        MkConfirm) != MrYes)
        return;
    // Comes after the confirmation because the check makes and deletes a file in the folder.
    if (const std::string problem = WebFolderProblem(context.OutputFolder); !problem.empty()) {
        context.Messages.ShowMessageBox(
            FormatStr(TextTable::Msg, "MSG_WEBFOLDERBAD", folder, problem), MkError);
        return;
    }
    // Once, before anything reads the store: the run's lists borrow its
    // records.
    if (hooks.CommitPages)
        hooks.CommitPages();
    context.NameIndexOmitted = false;
    // The lists are not emptied between runs here; the growth over these two sizes is this run's
    // share.
    const size_t firstFailure = context.FailedWrites.size();
    const size_t writtenBefore = context.PagesWritten.size();
    try {
        RunWebCommand(context, command, hooks);
    } catch (const std::bad_alloc&) {
        // Pages written so far stay in the folder and their number goes into the message. The
        // return passes over the clearing and the reports below, which would need memory
        // themselves.
        ReportWebRunOutOfMemory(context, context.PagesWritten.size() - writtenBefore);
        return;
    }
    // GenerateCompleteWebSite has already cleared up, before its closing message.
    if (command != WebCommand::CompleteWebSite)
        RemoveLeftovers(context);
    if (context.FailedWrites.size() > firstFailure)
        ReportFailedWrites(context, firstFailure);
    if (const std::string skipped = TellSkippedPictures(context); !skipped.empty())
        context.Messages.ShowMessageBox(skipped, MkWarning);
    // Set back once told, like the omitted index below, so that the next command does not tell it
    // again.
    if (context.TimedOutWalks > 0) {
        context.Messages.ShowMessageBox(
            FormatStr(TextTable::Msg, "MSG_WEBWALKTIMEOUT", int64_t{context.TimedOutWalks}),
            MkInformation);
        context.TimedOutWalks = 0;
    }
    if (context.NameIndexOmitted) {
        context.Messages.ShowMessageBox(GetMsgStr("MSG_NAMEINDEXOMIT"), MkInformation);
        context.NameIndexOmitted = false;
    }
}

} // namespace kestrin
