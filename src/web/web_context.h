#pragma once

// Everything one web run works through: the records it reads, a copy of the
// settings it was started with, where it writes, the program's services and
// every piece of state the run keeps while it goes. Nothing of a run is
// global, so two runs (or a test beside a run) never share state.

#include "model/clock.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "web/web_settings.h"
#include "web/web_tokens.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrin {

// The values of one token table during an expansion: each row's value and
// whether it was computed. Running refuses an expansion of the same table
// from inside one of its own handlers.
struct WebTableState
{
    std::array<std::string, WebTokenCount> Values;
    std::array<bool, WebTokenCount> Computed{};
    bool Running = false;
};

// A file the run could not write, and why.
struct FailedWebWrite
{
    std::string Name;
    std::string Reason;
};

struct WebNameIndex;
struct WebIndexDates;
struct WebPictureRun;
struct WebAlbumPages;
class PictureCodec;

struct WebContext
{
    // cursor: the windows' wait cursor; a run without windows shows none.
    WebContext(const RecordStore& store, WebSettings settings, std::filesystem::path outputFolder,
               Clock& clock, MessageSink& messages, Progress& progress,
               WaitCursor& cursor = NoWaitCursor())
        : Store(store), Settings(std::move(settings)), OutputFolder(std::move(outputFolder)),
          Time(clock), Messages(messages), Steps(progress),
          Cursor(cursor), Pages{[this](char kind, RecordId id) {
              return RecordPageName(Settings, kind, id);
          }}
    {
    }
    WebContext(const WebContext&) = delete;
    WebContext& operator=(const WebContext&) = delete;

    const RecordStore& Store;
    const WebSettings Settings;
    const std::filesystem::path OutputFolder;
    Clock& Time;
    MessageSink& Messages;
    Progress& Steps;
    WaitCursor& Cursor;
    // Where the names in the pages link to, named from this run's settings.
    const PageTargets Pages;
    // How the user wants names shown (the database's display settings).
    DisplaySettings Display;
    // The database's name as the program shows it, for the pages' titles
    // and description while the header's DBInfo is empty (a database
    // imported and not yet saved).
    std::string DatabaseName;

    WebTokenHandlers Handlers;
    std::array<WebTableState, WebPageKindCount> Tables;

    // Notes and sources whose pages this run has written (or tried to):
    // a page's text does not depend on who cites it, so once is enough.
    std::set<RecordId> CitedNotes;
    std::set<RecordId> CitedSources;
    // Dates of people and families, made once per run when a page needs them.
    DateMap BirthDates;
    DateMap DeathDates;
    DateMap UnionStarts;
    DateMap UnionEnds;
    // People's names as the descendants tables link them, made once a run:
    // the same descendants come back on page after page.
    std::unordered_map<RecordId, std::string> LinkedNames;
    // Surnames to the people who carry them, for the index pages.
    std::vector<std::pair<std::string, RecordId>> NameIndex;

    // Names of the files written, in order; files that could not be written;
    // names refused because they could leave the output folder.
    std::vector<std::string> PagesWritten;
    std::vector<FailedWebWrite> FailedWrites;
    int RefusedNames = 0;
    // Expansions refused because their table was already expanding.
    int RefusedExpansions = 0;

    // Made once per run by the first page that needs them: the keywords
    // meta tag, whether the date maps above are filled, the people sorted
    // by surname.
    std::optional<std::string> MetaKeywords;
    bool DatesBuilt = false;
    std::shared_ptr<const WebNameIndex> SortedNames;
    std::shared_ptr<const WebIndexDates> IndexDates;
    // Raised by the surname index when it left somebody out.
    bool NameIndexOmitted = false;

    // Reads the attached pictures and encodes their thumbnails; without one
    // the pages show no pictures. A relative attachment name is taken from
    // DatabaseFolder.
    const PictureCodec* Pictures = nullptr;
    std::filesystem::path DatabaseFolder;
    // Whether the run has written its style sheet and shadow images: once a
    // run, whichever page set comes first.
    bool StyleSheetWritten = false;
    // What the run made of its pictures so far.
    std::shared_ptr<WebPictureRun> PictureRun;
    // The pictures left out of the pages (the file and why), and how many of
    // them the user has been told about.
    std::vector<FailedWebWrite> SkippedPictures;
    size_t SkippedPicturesTold = 0;
    // The album pages of the output folder while the album index page is
    // written: its lists of people and of families come from one reading.
    std::shared_ptr<const WebAlbumPages> AlbumPages;
    // The notes and sources cited by the rows of the personal details table,
    // and by the union the immediate family table is drawing, while it is
    // built; its evidence row lists them.
    struct CitedEvidence
    {
        std::set<RecordId> Notes;
        std::set<RecordId> Sources;
    };
    CitedEvidence PersonCited;
    CitedEvidence FamilyCited;
    // Ancestor charts and descendant tables cut short by the walks' time
    // limit; their tables say so and the run tells how many.
    int TimedOutWalks = 0;
};

} // namespace kestrin
