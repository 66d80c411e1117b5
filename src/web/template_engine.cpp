/*
 * Turns page templates into finished web pages by replacing markers with computed values.
 * ExpandTemplate walks the token table of the page kind in order, asks the context's handlers for
 * the values the template needs and splices them into a PiecedPage, which is joined once at the
 * end and has its title cleaned. The values live in the context's per-kind state while the page
 * holds views of them, so a second expansion of the same kind is refused until the first is done.
 * The label markers and the GENDEX text are made by separate functions that do not pass through
 * this path.
 */
#include "web/template_engine.h"

#include "model/access.h"
#include "model/display_texts.h"
#include "model/gedcom_date.h"
#include "model/progress.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

// Indexed by the value of WebToken, so the order must follow that enum. A missing entry at the end
// would compile and leave an empty name.
constexpr std::array<std::string_view, WebTokenCount> TokenNames = {
    "DBNAME",          "FULLNAME",     "LNK_NAME",       "LNK_PREV",
    "LNK_NEXT",        "METADB",       "METAKEYS",       "METAPROG",
    "METAAUTHOR",      "METACOPY",     "GENDATE_L",      "GENDATE_S",
    "PERDATA",         "IMMEDFAM",     "DESC",           "ANC",
    "LNK_PERPIX",      "LNK_PERPIXSH", "NAVBAR",         "ALBUM_PERPIX",
    "ALBUM_PERPIXSH",  "ALBUM_FAMPIX", "ALBUM_FAMPIXSH", "COUPLENAMES",
    "LNK_COUPLENAMES", "SIMPLEID",     "NOTEDATA",       "NOTEFOR",
    "SRCEDATA",        "SRCEFOR",      "EVIDENCE1",      "EVIDENCE2",
    "SURNAME",         "LETTER",       "CHAR",           "PERSALBUM",
    "FAMALBUM",        "STATISTICS",   "PEOPLELIST",
};

using T = WebToken;

// A row whose first argument is the page's record id or letter.
constexpr WebTokenRow Paged(WebToken token)
{
    return {token, true, 0, 0};
}
// A row with fixed arguments.
constexpr WebTokenRow Fixed(WebToken token, uint32_t first = 0, int32_t second = 0)
{
    return {token, false, first, second};
}

// The nine rows every page without a record of its own starts with; navBar
// tells NAVBAR which index page is being built.
constexpr std::array<WebTokenRow, 9> CommonRows(int32_t navBar)
{
    return {Fixed(T::DBNAME),    Fixed(T::METADB),     Fixed(T::METAKEYS),
            Fixed(T::METAPROG),  Fixed(T::METAAUTHOR), Fixed(T::METACOPY),
            Fixed(T::GENDATE_L), Fixed(T::GENDATE_S),  Fixed(T::NAVBAR, 0, navBar)};
}
// The same nine for a page about one record: all take its id.
constexpr std::array<WebTokenRow, 9> CommonPagedRows()
{
    return {Paged(T::DBNAME),    Paged(T::METADB),     Paged(T::METAKEYS),
            Paged(T::METAPROG),  Paged(T::METAAUTHOR), Paged(T::METACOPY),
            Paged(T::GENDATE_L), Paged(T::GENDATE_S),  Paged(T::NAVBAR)};
}

// Keeps the rows of a before those of b. Order matters, because ExpandTemplate replaces markers in
// table order and a later row also finds its marker inside values that earlier rows inserted.
template <size_t N, size_t M>
constexpr std::array<WebTokenRow, N + M> Join(const std::array<WebTokenRow, N>& a,
                                              const std::array<WebTokenRow, M>& b)
{
    std::array<WebTokenRow, N + M> rows{};
    for (size_t i = 0; i < N; ++i)
        rows[i] = a[i];
    for (size_t i = 0; i < M; ++i)
        rows[N + i] = b[i];
    return rows;
}

// Every row takes the person's id. A marker that PERDATA's value contains can still be filled by
// the rows after it, such as ANC, but not by those before it.
constexpr std::array<WebTokenRow, 19> PersonRows = {
    Paged(T::LNK_PERPIX), Paged(T::LNK_PERPIXSH), Paged(T::DBNAME),     Paged(T::FULLNAME),
    Paged(T::LNK_NAME),   Paged(T::LNK_PREV),     Paged(T::LNK_NEXT),   Paged(T::METADB),
    Paged(T::METAKEYS),   Paged(T::METAPROG),     Paged(T::METAAUTHOR), Paged(T::METACOPY),
    Paged(T::GENDATE_L),  Paged(T::GENDATE_S),    Paged(T::NAVBAR),     Paged(T::PERDATA),
    Paged(T::IMMEDFAM),   Paged(T::DESC),         Paged(T::ANC),
};
constexpr std::array<WebTokenRow, 13> PersonalAlbumRows = {
    Paged(T::DBNAME),         Paged(T::FULLNAME),  Paged(T::LNK_NAME),   Paged(T::METADB),
    Paged(T::METAKEYS),       Paged(T::METAPROG),  Paged(T::METAAUTHOR), Paged(T::METACOPY),
    Paged(T::GENDATE_L),      Paged(T::GENDATE_S), Paged(T::NAVBAR),     Paged(T::ALBUM_PERPIX),
    Paged(T::ALBUM_PERPIXSH),
};
constexpr std::array<WebTokenRow, 13> FamilyAlbumRows = {
    Paged(T::DBNAME),         Paged(T::COUPLENAMES), Paged(T::LNK_COUPLENAMES),
    Paged(T::METADB),         Paged(T::METAKEYS),    Paged(T::METAPROG),
    Paged(T::METAAUTHOR),     Paged(T::METACOPY),    Paged(T::GENDATE_L),
    Paged(T::GENDATE_S),      Paged(T::NAVBAR),      Paged(T::ALBUM_FAMPIX),
    Paged(T::ALBUM_FAMPIXSH),
};
constexpr auto NoteRows =
    Join(CommonPagedRows(),
         std::array<WebTokenRow, 3>{Paged(T::SIMPLEID), Paged(T::NOTEDATA), Paged(T::NOTEFOR)});
constexpr auto SourceRows =
    Join(CommonPagedRows(),
         std::array<WebTokenRow, 3>{Paged(T::SIMPLEID), Paged(T::SRCEDATA), Paged(T::SRCEFOR)});
constexpr auto EvidenceIndexRows =
    Join(CommonRows(NavBarEvidenceIndex),
         std::array<WebTokenRow, 2>{Fixed(T::EVIDENCE1), Fixed(T::EVIDENCE2)});
constexpr auto SurnameIndexRows =
    Join(CommonRows(NavBarSurnameIndex),
         std::array<WebTokenRow, 1>{Fixed(T::SURNAME, SurnameIndexColumns)});
// The page argument is a letter here, not a record id, so the common rows are the fixed ones and
// just LETTER and CHAR receive it.
constexpr auto LetterRows =
    Join(CommonRows(0), std::array<WebTokenRow, 2>{Paged(T::LETTER), Paged(T::CHAR)});
constexpr auto AlbumIndexRows =
    Join(CommonRows(NavBarAlbumIndex),
         std::array<WebTokenRow, 2>{Fixed(T::PERSALBUM), Fixed(T::FAMALBUM)});
constexpr auto StatisticsRows =
    Join(CommonRows(0), std::array<WebTokenRow, 1>{Fixed(T::STATISTICS)});
constexpr auto PeopleListRows =
    Join(CommonRows(0), std::array<WebTokenRow, 1>{Fixed(T::PEOPLELIST)});

// Each marker with the key of its text. The key's prefix decides in WebLabelText which text table
// is asked, so a new key needs a prefix that leads to the right one.
constexpr std::array<WebLabel, 24> Labels = {{
    {"#_AlbumsIndex_#", "WEB_ALB_INDEX"},
    {"#_Ancestors_#", "REL_ANC_PLURAL"},
    {"#_DataSheet_#", "WEB_DATASHEET"},
    {"#_Descendants_#", "REL_DESC_PLURAL"},
    {"#_EvidIndex_#", "WEB_EVID_INDEX"},
    {"#_FamAlbum_#", "STR_ALBUM_FAM"},
    {"#_FamAlbums_#", "STR_ALBUM_FAM_PLURAL"},
    {"#_ImmedFamily_#", "WEB_IMMED_FAM"},
    {"#_IndexPage_#", "WEB_INDEX_PAGE"},
    {"#_ListofPeople_#", "WEB_PEOPLE_LIST"},
    {"#_NameOrder_#", "WEB_NAME_ORDER"},
    {"#_Note_#", "STR_NOTE"},
    {"#_EvidOrder_#", "WEB_EVID_ORDER"},
    {"#_PageUpdated_#", "WEB_PAGE_UPDATED"},
    {"#_PersAlbum_#", "STR_ALBUM_PER"},
    {"#_PersAlbums_#", "STR_ALBUM_PER_PLURAL"},
    {"#_PersFamStats_#", "WEB_PER_FAM_STATS"},
    {"#_PersDetails_#", "WEB_PER_DETAILS"},
    {"#_Source_#", "STR_SOURCE"},
    {"#_SurnameIndex_#", "WEB_SRNM_INDEX"},
    {"#_NoteEvid_#", "WEB_NOTE_FOR"},
    {"#_SourceEvid_#", "WEB_SRCE_FOR"},
    {"#_HomePage_#", "WEB_HOME_PAGE"},
    {"#_BackButton_#", "WEB_BACK_BUTTON"},
}};

// Changes A to Z and nothing else, whatever the locale. Bytes of multi-byte UTF-8 characters stay
// as they are, so positions found in a text hold for the original.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // The form with both end iterators returns false for texts of different length instead of
    // reading past the shorter.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Marks a table as expanding for the life of one expansion.
class RunningTable
{
  public:
    explicit RunningTable(WebTableState& state) : state_(state) { state_.Running = true; }
    // Runs on an exception too, so a handler that throws does not leave the table refused for
    // good.
    ~RunningTable() { state_.Running = false; }
    // A copy would clear the flag a second time, perhaps while another expansion is running.
    RunningTable(const RunningTable&) = delete;
    RunningTable& operator=(const RunningTable&) = delete;

  private:
    WebTableState& state_;
};

// A GENDEX field: the field separator and line breaks become blanks.
void AppendGendexField(std::string& out, std::string_view field)
{
    // The search starts at the new field, so the separators already written stay. The length does
    // not change: a carriage return and line feed become two blanks.
    const size_t from = out.size();
    out.append(field);
    for (size_t pos = out.find_first_of("|\r\n", from); pos != std::string::npos;
         pos = out.find_first_of("|\r\n", pos + 1)) {
        out[pos] = ' ';
    }
}

// The fact types BuildGendexText looks for to fill the date and place columns.
constexpr int32_t BirthFactType = 5;
constexpr int32_t DeathFactType = 17;

} // namespace

std::string_view WebTokenName(WebToken token)
{
    return TokenNames[static_cast<size_t>(token)];
}

// The marker is an HTML comment, so one that stays unfilled does not show on the page.
std::string WebTokenMarker(WebToken token)
{
    return "<!--@" + std::string(WebTokenName(token)) + "@-->";
}

// The spans point at constants that live as long as the program, so callers may keep them. A value
// outside the enum gives an empty table, and its template then comes back with no marker replaced.
std::span<const WebTokenRow> WebTokenTable(WebPageKind kind)
{
    switch (kind) {
    case WebPageKind::Person:
        return PersonRows;
    case WebPageKind::PersonalAlbum:
        return PersonalAlbumRows;
    case WebPageKind::FamilyAlbum:
        return FamilyAlbumRows;
    case WebPageKind::Note:
        return NoteRows;
    case WebPageKind::Source:
        return SourceRows;
    case WebPageKind::EvidenceIndex:
        return EvidenceIndexRows;
    case WebPageKind::SurnameIndex:
        return SurnameIndexRows;
    case WebPageKind::Letter:
        return LetterRows;
    case WebPageKind::AlbumIndex:
        return AlbumIndexRows;
    case WebPageKind::Statistics:
        return StatisticsRows;
    case WebPageKind::PeopleList:
        return PeopleListRows;
    }
    return {};
}

size_t FindIgnoringCase(std::string_view text, std::string_view pattern, size_t from)
{
    // An empty pattern is found at the starting position itself, as std::string_view::find does.
    if (pattern.empty())
        return from <= text.size() ? from : std::string_view::npos;
    const char first = pattern.front();
    // An upper-case letter differs from its lower-case form; a lower-case one needs the range
    // test.
    const bool firstIsLetter = LowerAscii(first) != first || (first >= 'a' && first <= 'z');
    for (size_t pos = from; pos + pattern.size() <= text.size(); ++pos) {
        if (!firstIsLetter) {
            // Markers start with "<" or "#": the library's search finds them fast.
            pos = text.find(first, pos);
            // The jump may have passed the loop's bound, so the room for the pattern is tested
            // again before comparing.
            if (pos == std::string_view::npos || pos + pattern.size() > text.size())
                return std::string_view::npos;
        } else if (LowerAscii(text[pos]) != LowerAscii(first)) {
            continue;
        }
        if (EqualIgnoringCase(text.substr(pos, pattern.size()), pattern))
            return pos;
    }
    return std::string_view::npos;
}

namespace {

// The replacement of ReplaceIgnoringCase, built in scratch and swapped in, so
// that an expansion's rows reuse two buffers instead of allocating a page's
// worth of memory per row.
bool ReplaceIgnoringCaseInto(std::string& text, std::string_view pattern, std::string_view value,
                             std::string& scratch)
{
    size_t found = FindIgnoringCase(text, pattern);
    // Returns before scratch is touched, so a text without the pattern costs one search and no
    // copying.
    if (found == std::string::npos)
        return false;
    scratch.clear();
    size_t copied = 0;
    while (found != std::string::npos) {
        scratch.append(text, copied, found - copied);
        scratch.append(value);
        // The search goes on in the old text behind the match, so a value that contains the
        // pattern is not expanded again and the loop ends.
        copied = found + pattern.size();
        found = FindIgnoringCase(text, pattern, copied);
    }
    scratch.append(text, copied, std::string::npos);
    // The old text's buffer stays in scratch for the next call. The value must therefore not point
    // into scratch, which is cleared above.
    text.swap(scratch);
    return true;
}

} // namespace

bool ReplaceIgnoringCase(std::string& text, std::string_view pattern, std::string_view value)
{
    std::string scratch;
    return ReplaceIgnoringCaseInto(text, pattern, value, scratch);
}

// Keeps views, not copies: the template and each value passed to Replace must outlive the page or
// at least the call of Join. Empty pieces are never stored.
PiecedPage::PiecedPage(std::string_view text)
{
    if (!text.empty())
        pieces_.push_back(text);
}

// Compares across piece borders, since a marker may begin in one piece and end in the next.
// Example: with the pieces "x#a" and "b#y", the pattern "#ab#" matches at piece 0, offset 1.
bool PiecedPage::MatchesAt(size_t piece, size_t offset, std::string_view pattern) const
{
    for (const char wanted : pattern) {
        while (piece < pieces_.size() && offset >= pieces_[piece].size()) {
            ++piece;
            offset = 0;
        }
        if (piece == pieces_.size() || LowerAscii(pieces_[piece][offset]) != LowerAscii(wanted))
            return false;
        ++offset;
    }
    return true;
}

// Builds a new list of pieces and takes it over only when something was found. The value goes
// straight to the new list, so this call does not search it, though later calls do.
bool PiecedPage::Replace(std::string_view pattern, std::string_view value)
{
    if (pattern.empty())
        return false;
    const char first = pattern.front();
    const char upper =
        (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    // For a character without a second case both entries are equal, which selects the faster
    // search for one character below. The zero ends the string for find_first_of.
    const char firstChars[] = {LowerAscii(first), upper, '\0'};
    std::vector<std::string_view> out;
    // One match splits a piece in three: the text before, the value and the text after.
    out.reserve(pieces_.size() + 2);
    bool found = false;
    size_t piece = 0;
    size_t offset = 0;
    while (piece < pieces_.size()) {
        const std::string_view text = pieces_[piece];
        const size_t spanStart = offset;
        size_t pos = offset;
        for (;;) {
            // Markers start with "<" or "#": one character, found by memchr.
            const size_t at = firstChars[0] == firstChars[1] ? text.find(first, pos)
                                                             : text.find_first_of(firstChars, pos);
            if (at == std::string_view::npos) {
                // No further match starts in this piece; the rest, from the end of the last match,
                // is kept as it is.
                out.push_back(text.substr(spanStart));
                ++piece;
                offset = 0;
                break;
            }
            if (!MatchesAt(piece, at, pattern)) {
                pos = at + 1;
                continue;
            }
            out.push_back(text.substr(spanStart, at - spanStart));
            out.push_back(value);
            found = true;
            // Past the match, which may run on into later pieces.
            size_t left = pattern.size();
            offset = at;
            // Example: "#ab#" at offset 1 of "x#a" takes 2 bytes there and 2 from "b#y", so the
            // outer loop resumes at offset 2 of the second piece and the list becomes "x", the
            // value, "y".
            while (left > 0) {
                const size_t take = std::min(left, pieces_[piece].size() - offset);
                left -= take;
                offset += take;
                if (left > 0) {
                    ++piece;
                    offset = 0;
                }
            }
            break;
        }
    }
    if (!found)
        return false;
    // A match at the start or end of a piece leaves an empty view behind.
    std::erase_if(out, [](std::string_view p) { return p.empty(); });
    pieces_ = std::move(out);
    return true;
}

std::string PiecedPage::Join() const
{
    // Adding up the sizes first means one allocation, however many pieces there are.
    size_t size = 0;
    for (const std::string_view piece : pieces_)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces_)
        text.append(piece);
    return text;
}

// Browsers show the content of a title as plain text, so tags that a value brought in would appear
// literally. They are dropped here, and line breaks become blanks. A page without a closed title
// element is left alone.
void CleanTitleElement(std::string& page)
{
    size_t open = FindIgnoringCase(page, "<title");
    // Skips elements whose names merely begin with the same letters: the character after the 6
    // matched ones must be a closing bracket or a blank.
    while (open != std::string::npos && open + 6 < page.size() && page[open + 6] != '>' &&
           page[open + 6] != ' ')
        open = FindIgnoringCase(page, "<title", open + 6);
    if (open == std::string::npos)
        return;
    const size_t start = page.find('>', open);
    if (start == std::string::npos)
        return;
    const size_t end = FindIgnoringCase(page, "</title", start + 1);
    if (end == std::string::npos)
        return;
    std::string title;
    bool inTag = false;
    for (size_t pos = start + 1; pos < end; ++pos) {
        const char c = page[pos];
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else {
            title += (c == '\r' || c == '\n') ? ' ' : c;
        }
    }
    // Dropping a tag shortens the title. At equal length just line breaks can differ, and these
    // are overwritten in place, so the rest of a large page is not moved.
    if (title.size() != end - start - 1)
        page.replace(start + 1, end - start - 1, title);
    else if (title != std::string_view(page).substr(start + 1, end - start - 1))
        std::copy(title.begin(), title.end(),
                  page.begin() + static_cast<std::ptrdiff_t>(start + 1));
}

std::string ExpandTemplate(WebContext& context, WebPageKind kind, std::string_view pageTemplate,
                           uint32_t pageArgument)
{
    WebTableState& state = context.Tables[static_cast<size_t>(kind)];
    // A handler, or an event run between rows, may ask for the same kind of page again. That would
    // overwrite the values the outer page still views, so it is counted and answered with an empty
    // text. Other kinds have their own state and may nest.
    if (state.Running) {
        ++context.RefusedExpansions;
        return {};
    }
    const RunningTable running(state);
    // Values of the previous expansion belong to another page argument and must not be used again.
    state.Values.fill({});
    state.Computed.fill(false);

    // A value can be tens of megabytes (a person with thousands of facts):
    // pieces keep it from being copied again for every later row.
    PiecedPage page(pageTemplate);
    for (const WebTokenRow& row : WebTokenTable(kind)) {
        ProcessPendingEvents();
        const std::string marker = WebTokenMarker(row.Token);
        // Looks in the template as given, so the work of a handler is spared when its marker is
        // absent. A marker that occurs just inside an inserted value is not filled. This test is
        // case-sensitive, unlike Replace.
        if (pageTemplate.find(marker) == std::string_view::npos)
            continue;
        const auto slot = static_cast<size_t>(row.Token);
        if (!state.Computed[slot]) {
            const WebTokenHandler& handler = context.Handlers.Get(row.Token);
            const uint32_t first = row.TakesPageArgument ? pageArgument : row.FixedFirst;
            // A token without a handler gives an empty text, so its marker disappears from the
            // page.
            state.Values[slot] = handler ? handler(context, first, row.Second) : std::string();
            state.Computed[slot] = true;
        }
        // The page keeps a view of this string, so the slot must stay unchanged until Join has
        // copied it.
        page.Replace(marker, state.Values[slot]);
    }
    std::string text = page.Join();
    CleanTitleElement(text);
    return text;
}

std::string ExpandPersonPage(WebContext& context, std::string_view pageTemplate, RecordId person)
{
    return ExpandTemplate(context, WebPageKind::Person, pageTemplate, person);
}

std::string ExpandPersonalAlbumPage(WebContext& context, std::string_view pageTemplate,
                                    RecordId person)
{
    return ExpandTemplate(context, WebPageKind::PersonalAlbum, pageTemplate, person);
}

std::string ExpandFamilyAlbumPage(WebContext& context, std::string_view pageTemplate,
                                  RecordId family)
{
    return ExpandTemplate(context, WebPageKind::FamilyAlbum, pageTemplate, family);
}

std::string ExpandNotePage(WebContext& context, std::string_view pageTemplate, RecordId note)
{
    return ExpandTemplate(context, WebPageKind::Note, pageTemplate, note);
}

std::string ExpandSourcePage(WebContext& context, std::string_view pageTemplate, RecordId source)
{
    return ExpandTemplate(context, WebPageKind::Source, pageTemplate, source);
}

// No page argument is passed: the tables of this page and of the surname, album, statistics and
// people list pages consist of fixed rows, which do not read it.
std::string ExpandEvidenceIndexPage(WebContext& context, std::string_view pageTemplate)
{
    return ExpandTemplate(context, WebPageKind::EvidenceIndex, pageTemplate);
}

std::string ExpandSurnameIndexPage(WebContext& context, std::string_view pageTemplate)
{
    return ExpandTemplate(context, WebPageKind::SurnameIndex, pageTemplate);
}

std::string ExpandAlbumIndexPage(WebContext& context, std::string_view pageTemplate)
{
    return ExpandTemplate(context, WebPageKind::AlbumIndex, pageTemplate);
}

std::string ExpandStatisticsPage(WebContext& context, std::string_view pageTemplate)
{
    return ExpandTemplate(context, WebPageKind::Statistics, pageTemplate);
}

std::string ExpandPeopleListPage(WebContext& context, std::string_view pageTemplate)
{
    return ExpandTemplate(context, WebPageKind::PeopleList, pageTemplate);
}

std::string ExpandLetterPage(WebContext& context, std::string_view pageTemplate, uint32_t letter)
{
    return ExpandTemplate(context, WebPageKind::Letter, pageTemplate, letter);
}

WebPageKind WebPageKindOf(WebTemplate kind)
{
    // Indexed by the value of WebTemplate, whose order the entries must follow. A missing one at
    // the end would silently become the page kind with value 0.
    static constexpr std::array<WebPageKind, WebTemplateCount> Kinds = {
        WebPageKind::Person,      WebPageKind::SurnameIndex,  WebPageKind::Letter,
        WebPageKind::PeopleList,  WebPageKind::EvidenceIndex, WebPageKind::Note,
        WebPageKind::Source,      WebPageKind::AlbumIndex,    WebPageKind::PersonalAlbum,
        WebPageKind::FamilyAlbum, WebPageKind::Statistics,
    };
    return Kinds[static_cast<size_t>(kind)];
}

std::span<const WebLabel> WebLabels()
{
    return Labels;
}

std::string WebLabelText(const WebLabel& label)
{
    if (label.Key.starts_with("REL_"))
        return GetKinStr(label.Key);
    if (label.Key.starts_with("STR_"))
        return GetGeneralStr(label.Key);
    return GetMsgStr(label.Key);
}

std::string ReplaceLabelMarkers(std::string_view text)
{
    std::string out(text);
    for (const WebLabel& label : Labels) {
        // Searching first means a label's text is fetched and escaped just for markers that occur.
        // Escaping keeps a character such as & in a translated label from being read as markup.
        if (FindIgnoringCase(out, label.Marker) != std::string::npos)
            ReplaceIgnoringCase(out, label.Marker, EscapeHtml(WebLabelText(label)));
    }
    return out;
}

// Writes one line per person: page name, surname, given name with the surname between slashes,
// then date and place of birth and of death. After the page name, a John Smith without facts gives
// "Smith|John /Smith/|||||", the last four bars closing the empty date and place fields.
std::string BuildGendexText(const WebContext& context)
{
    const RecordStore& store = context.Store;
    // Leaves the surname out of the name's text, because it is added between the slashes below.
    constexpr uint16_t GivenPart =
        name_options::NoSurname | name_options::Familiar | name_options::TitleSuffix;
    std::string text;
    text.reserve(store.People.size() * 64); // about one line's length
    std::string warnings;
    for (const auto& [id, person] : store.People) {
        ProcessPendingEvents();
        // A person without a name still gets a line, with the name fields blank.
        const GenName* name = GetPreferredName(store.Names, id);
        const std::string_view surname = name != nullptr ? std::string_view(name->Surname) : "";
        const std::string given = name != nullptr ? name->GetText(GivenPart) : std::string();
        const GenFact* birth = nullptr;
        const GenFact* death = nullptr;
        // The first birth and the first death in the store's order count; later facts of the same
        // type are ignored.
        for (const auto& [owner, fact] : store.PersonalFacts.Range(id)) {
            if (fact.Type == BirthFactType && birth == nullptr)
                birth = &fact;
            else if (fact.Type == DeathFactType && death == nullptr)
                death = &fact;
        }
        text += RecordPageName(context.Settings, 'P', id);
        text += '|';
        AppendGendexField(text, surname);
        text += '|';
        AppendGendexField(text, given);
        text += " /";
        AppendGendexField(text, surname);
        text += "/|";
        // Birth must come before death, as the columns are told apart by position alone. A missing
        // fact still writes both its bars so that the fields after it do not shift.
        for (const GenFact* fact : {birth, death}) {
            if (fact != nullptr) {
                AppendGendexField(text, FormatGedcomDate(fact->Date, warnings));
                text += '|';
                AppendGendexField(text, fact->Place);
                text += '|';
            } else {
                text += "||";
            }
        }
        text += '\n';
    }
    return text;
}

} // namespace kestrin
