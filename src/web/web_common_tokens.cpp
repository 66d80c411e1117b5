/*
 * Computes the text of the tokens that many page templates share and registers one handler for
 * each through InstallCommonWebTokens. A handler gets the run's context, a record id and a page
 * type, uses the one or two it needs, and returns finished HTML, or an empty text when there is
 * nothing to show. The handlers capture nothing, so what has to outlast one expansion lives in the
 * WebContext: the keywords tag is kept there after its first use, and PrepareRunDates fills the
 * date maps there once. DateHtml looks owners up in such a map, so the maps have to be prepared
 * before it is called.
 */
#include "web/web_common_tokens.h"

#include "model/access.h"
#include "model/build_info.h"
#include "model/calendar.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "web/template_engine.h"

#include <new>
#include <vector>

namespace kestrin {

namespace {

constexpr std::string_view DescriptionPrefix = "<META NAME=\"DESCRIPTION\" CONTENT=\"";
// Ends in a comma because MetaKeywords appends its surname list directly behind the fixed words.
constexpr std::string_view KeywordsPrefix =
    "<META NAME=\"KEYWORDS\" CONTENT=\"family,family tree,family history,genealogy,";
constexpr std::string_view GeneratorPrefix = "<META NAME=\"GENERATOR\" CONTENT=\"";
constexpr std::string_view AuthorPrefix = "<META NAME=\"AUTHOR\" CONTENT=\"";
constexpr std::string_view CopyrightPrefix = "<META NAME=\"COPYRIGHT\" CONTENT=\"";

constexpr int MaxKeywordSurnames = 200;
constexpr int32_t GregorianCalendar = 0;

// Has neither Link nor BoldSurname, so FULLNAME and COUPLENAMES give a name without a link or bold
// surname, unlike their LNK_ counterparts.
constexpr uint16_t PlainNameOptions = name_options::Familiar | name_options::TitleSuffix;

std::string PersonName(const WebContext& context, RecordId person, uint16_t options)
{
    return FormatPersonName(&context.Store.Names, person, MarkupHtml, options, &context.Pages);
}

std::string CoupleName(const WebContext& context, RecordId family, uint16_t options)
{
    // ManFirst is added here, so a caller passing LinkedNameOptions ends up with the same flags as
    // LinkedCoupleOptions.
    return FormatFamilyName(context.Store, family, MarkupHtml, options | name_options::ManFirst,
                            &context.Pages);
}

std::string NeighbourLink(const WebContext& context, RecordId person, bool next)
{
    // The id must belong to a person in the store before its neighbours are asked for; otherwise
    // the link is empty. The first person has no previous and the last no next neighbour, and a
    // null neighbour gives an empty text as well.
    if (FindPersonById(context.Store.People, person) == nullptr)
        return {};
    const GenPerson* neighbour = next ? NextPerson(context.Store.People, person)
                                      : PreviousPerson(context.Store.People, person);
    return neighbour != nullptr ? PersonName(context, neighbour->ID, LinkedNameOptions)
                                : std::string();
}

std::string MetaKeywords(WebContext& context)
{
    // The optional tells "not made yet" from "made but empty". An empty tag is kept too, so a
    // database without surnames is not counted again for each page, and the out-of-memory message
    // below appears once in a run.
    if (context.MetaKeywords)
        return *context.MetaKeywords;
    std::string tag;
    try {
        std::vector<NameCount> surnames;
        CollectSurnameStatistics(context.Store, context.Display, surnames, MaxKeywordSurnames,
                                 context.Messages);
        std::string list;
        for (const NameCount& surname : surnames) {
            // Joins with commas but without one at the end: two surnames Smith and Jones become
            // "smith,jones". With no surname the tag stays empty, so the fixed keywords are not
            // written alone.
            if (!list.empty())
                list += ',';
            list += ToLowerText(surname.Text);
        }
        if (!list.empty())
            tag = MetaTag(KeywordsPrefix, list);
    } catch (const std::bad_alloc&) {
        context.Messages.ShowMessageBox(ModuleErrorText("web_misc", 1, 2), MkError);
        tag.clear();
    }
    context.MetaKeywords = tag;
    return tag;
}

// A text placed inside a single-quoted script string that document.write
// puts into the page: backslash and quote escaped, and "</" never closes
// the script.
std::string ScriptString(std::string_view text)
{
    // Works on one character at a time and looks back at the input, not at the output. For "</b>"
    // the slash follows '<', so the result is "<\/b>"; for "a/b" the slash stays as it is. The
    // script turns both escapes back into the plain characters.
    std::string out;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\\' || c == '\'' || c == '"')
            out += '\\';
        if (c == '/' && pos > 0 && text[pos - 1] == '<')
            out += '\\';
        out += c;
    }
    return out;
}

std::string HeaderMeta(std::string_view prefix, const std::string& text)
{
    // An empty text gives no tag at all rather than one with an empty CONTENT.
    return text.empty() ? std::string() : MetaTag(prefix, text);
}

} // namespace

std::string MetaTag(std::string_view prefix, std::string_view content)
{
    std::string tag(prefix);
    tag += EscapeHtml(content);
    tag += "\">";
    return tag;
}

std::string FormatGenerationDate(const ClockDateTime& date, bool abbreviate)
{
    const std::string month = abbreviate ? GetMonthAbbrev(date.Year, date.Month, GregorianCalendar)
                                         : GetMonthName(date.Year, date.Month, GregorianCalendar);
    return std::to_string(date.Day) + " " + EscapeHtml(month) + " " + std::to_string(date.Year);
}

std::string ProgramDescription()
{
    // The blank goes in front of each value, so a non-empty result starts with a blank. With both
    // values empty the result is empty, and METAPROG then writes no tag.
    std::string description;
    for (const std::string_view value : {ProgramFileDescription, ProgramLegalCopyright}) {
        if (!value.empty()) {
            description += ' ';
            description += value;
        }
    }
    return description;
}

std::string BuildNavBar(int32_t pageType, std::string_view extension)
{
    // The Back link depends on the browser's history script, so it is written by a script too and
    // is absent where scripts do not run. The "#_..._#" markers stand for captions that are filled
    // in at the end.
    std::string bar = "<div class=\"horiz_navbar\">\n"
                      "<script type=\"text/javascript\" language=\"JavaScript\">\n"
                      "<!--\n"
                      "{document.write('<A HREF=\"javascript:history.go(-1)\">#_BackButton_#"
                      "<\\/A>&nbsp; | &nbsp;');}\n"
                      "//-->\n"
                      "</script>\n"
                      "<A HREF=\"index.htm\">#_HomePage_#</a>\n";
    // An index page gets no link to itself. Page type 0 matches none of the three tests and so
    // gets every link.
    if (pageType != NavBarSurnameIndex)
        bar += "&nbsp; | &nbsp;<A HREF=\"surname.htm\">#_SurnameIndex_#</a>\n";
    if (pageType != NavBarAlbumIndex)
        bar += "&nbsp; | &nbsp;<A HREF=\"albums.htm\">#_AlbumsIndex_#</a>\n";
    if (pageType != NavBarEvidenceIndex)
        bar += "&nbsp; | &nbsp;<A HREF=\"evidence.htm\">#_EvidIndex_#</a>\n";
    bar += "</div>\n";
    // Turns "surname.htm" into "surname.html" and likewise the other links. It runs while the
    // captions are still markers, so a caption that contains ".htm" is not changed.
    if (extension == ".html")
        ReplaceIgnoringCase(bar, ".htm", ".html");
    // The Back caption is written by the script: it must stay a string there.
    for (const WebLabel& label : WebLabels()) {
        if (label.Marker == "#_BackButton_#")
            ReplaceIgnoringCase(bar, label.Marker, ScriptString(EscapeHtml(WebLabelText(label))));
    }
    return ReplaceLabelMarkers(bar);
}

namespace {

const std::string& DatabaseNameOf(const WebContext& context)
{
    // Both branches name strings that live in the context or its store, so the returned reference
    // stays good as long as they do and nothing is copied.
    const std::string& info = context.Store.Header.DBInfo;
    return info.empty() ? context.DatabaseName : info;
}

} // namespace

void PrepareRunDates(WebContext& context)
{
    // The flag is set after both builds, so a build that throws leaves it false and the next call
    // starts over.
    if (context.DatesBuilt)
        return;
    BuildBirthDeathMaps(context.Store.PersonalFacts, context.BirthDates, context.DeathDates);
    BuildUnionDateMaps(context.Store.FamilyFacts, context.UnionStarts, context.UnionEnds);
    context.DatesBuilt = true;
}

void InstallCommonWebTokens(WebTokenHandlers& handlers)
{
    using T = WebToken;
    handlers.Set(T::DBNAME, [](WebContext& context, uint32_t, int32_t) {
        const std::string& info = DatabaseNameOf(context);
        return info.empty() ? std::string() : MarkupToHtml(info, true);
    });
    handlers.Set(T::FULLNAME, [](WebContext& context, uint32_t id, int32_t) {
        return PersonName(context, id, PlainNameOptions);
    });
    handlers.Set(T::LNK_NAME, [](WebContext& context, uint32_t id, int32_t) {
        return PersonName(context, id, LinkedNameOptions);
    });
    handlers.Set(T::LNK_PREV, [](WebContext& context, uint32_t id, int32_t) {
        return NeighbourLink(context, id, false);
    });
    handlers.Set(T::LNK_NEXT, [](WebContext& context, uint32_t id, int32_t) {
        return NeighbourLink(context, id, true);
    });
    // Here the database name goes through EscapeHtml as an attribute value, while DBNAME converts
    // the same text with MarkupToHtml for display in the page.
    handlers.Set(T::METADB, [](WebContext& context, uint32_t, int32_t) {
        return HeaderMeta(DescriptionPrefix, DatabaseNameOf(context));
    });
    handlers.Set(T::METAKEYS,
                 [](WebContext& context, uint32_t, int32_t) { return MetaKeywords(context); });
    handlers.Set(T::METAPROG, [](WebContext&, uint32_t, int32_t) {
        return HeaderMeta(GeneratorPrefix, ProgramDescription());
    });
    handlers.Set(T::METAAUTHOR, [](WebContext& context, uint32_t, int32_t) {
        return HeaderMeta(AuthorPrefix, context.Store.Header.Researcher);
    });
    handlers.Set(T::METACOPY, [](WebContext& context, uint32_t, int32_t) {
        return HeaderMeta(CopyrightPrefix, context.Store.Header.Copyright);
    });
    handlers.Set(T::COUPLENAMES, [](WebContext& context, uint32_t id, int32_t) {
        return CoupleName(context, id, PlainNameOptions);
    });
    handlers.Set(T::LNK_COUPLENAMES, [](WebContext& context, uint32_t id, int32_t) {
        return CoupleName(context, id, LinkedNameOptions);
    });
    // The clock is read at each expansion, so pages of one run that passes midnight can carry
    // different dates.
    handlers.Set(T::GENDATE_L, [](WebContext& context, uint32_t, int32_t) {
        return FormatGenerationDate(context.Time.Now(), false);
    });
    handlers.Set(T::GENDATE_S, [](WebContext& context, uint32_t, int32_t) {
        return FormatGenerationDate(context.Time.Now(), true);
    });
    handlers.Set(T::NAVBAR, [](WebContext& context, uint32_t, int32_t pageType) {
        return BuildNavBar(pageType, context.Settings.PageExtension());
    });
}

std::string DateHtml(const DateMap& dates, RecordId owner)
{
    // A missing owner is an ordinary case and gives an empty text; the lookup adds no entry to the
    // map.
    const auto found = dates.find(owner);
    return found == dates.end() ? std::string() : FormatDateText(found->second, MarkupHtml);
}

} // namespace kestrin
