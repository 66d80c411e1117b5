#pragma once

// The web menu's commands: what each item writes, in which order, under
// which file names and from which template, and what the user is asked and
// told on the way.

#include "model/records.h"
#include "web/web_context.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The items of the "Web Pages" menu.
enum class WebCommand : int {
    CurrentPerson,
    SelectedPeople,
    AllPeople,
    NamesIndex,
    EvidenceIndex,
    AlbumsIndex,
    StatisticsPage,
    CompleteWebSite,
};

struct WebMenuItem
{
    std::string_view Name; // the menu item's object name
    WebCommand Command;
};
std::span<const WebMenuItem> WebMenuItems();
// The command of a menu item, compared case-sensitively; none for any other
// name.
std::optional<WebCommand> WebCommandNamed(std::string_view itemName);

// One set of pages.
enum class WebPageSet : int {
    CurrentPerson = 0,
    SelectedPeople = 1,
    AllPeople = 2,
    EvidenceIndex = 3,
    NamesIndex = 4, // the surname index and the letter pages
    AlbumIndex = 5,
    Statistics = 6,
    PeopleList = 7, // only while MakePeopleList is set
    Gendex = 8,     // only while MakeGendex is set
};

// What a command needs of the main window.
struct WebCommandHooks
{
    // Puts the edits still pending on the main window's pages into the store.
    std::function<void()> CommitPages;
    // The current person, 0 for none.
    RecordId CurrentPerson = 0;
    // The people picker for web pages: the people chosen, none when it was
    // cancelled.
    std::function<std::vector<RecordId>()> ChoosePeople;
};

// Every token handler built so far.
void InstallWebTokenHandlers(WebTokenHandlers& handlers);

// Asks whether to write into the output folder (saying so when it holds the
// open database or other files), checks it can be written, then runs the
// command's page sets and tells what went wrong or that names were left
// out of the surname index. A run that memory stops part-way says how far
// it got (ReportWebRunOutOfMemory) and ends there.
void DispatchWebCommand(WebContext& context, WebCommand command, const WebCommandHooks& hooks = {});

// Tells the user that memory ran out part-way through a run: how many files
// were written into the folder and that the site there is incomplete (a
// shorter text when even that cannot be made).
void ReportWebRunOutOfMemory(WebContext& context, size_t written) noexcept;

// Writes one set of pages; false when the user aborted it.
bool GenerateWebPageSet(WebContext& context, WebPageSet set, const WebCommandHooks& hooks = {});

// The person page of each person, in the order given, through the run's
// progress with its Abort button; false when aborted. A page whose walk was
// aborted half way is not written.
bool GeneratePersonPages(WebContext& context, std::span<const RecordId> people);

// All person pages, then the index pages, the people list, GENDEX and the
// statistics page; says when the site is complete, and that the home page
// is still to be made when the folder has none.
void GenerateCompleteWebSite(WebContext& context, const WebCommandHooks& hooks = {});

// The pictures left out since the user was last told: the count, then each
// file and why, up to ListedSkippedPictures of them; empty when none. They
// count as told.
std::string TellSkippedPictures(WebContext& context);
inline constexpr size_t ListedSkippedPictures = 10;

// The home page every navigation bar links to; the site leaves it to the
// user.
inline constexpr std::string_view HomePageFileName = "index.htm";
bool HomePageExists(const std::filesystem::path& folder);

// Why files cannot be written into the folder; empty when they can.
std::string WebFolderProblem(const std::filesystem::path& folder);

// A folder path shortened to about maxLength characters for a message, the
// middle folders replaced by "...".
std::string ShortenFolderPath(std::string_view path, size_t maxLength);

} // namespace kestrin
