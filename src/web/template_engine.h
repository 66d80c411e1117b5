#pragma once

// Turns a page template into a page: token markers ("<!--@PERDATA@-->")
// become the values of their handlers, label markers ("#_HomePage_#") the
// captions of the current language. The GENDEX text is made here too.

#include "model/records.h"
#include "web/web_context.h"
#include "web/web_settings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// One row of a token table. The first argument is the page's record id or
// letter when TakesPageArgument is set, else FixedFirst.
struct WebTokenRow
{
    WebToken Token;
    bool TakesPageArgument;
    uint32_t FixedFirst;
    int32_t Second;
};

// The rows of a page kind's table, in the order they are replaced.
std::span<const WebTokenRow> WebTokenTable(WebPageKind kind);

// Expands a template with one table. The markers found in the template
// itself (case-sensitively) are replaced in the page, every occurrence in
// any letter case, left to right; a handler runs at most once. A marker the
// table lacks stays as written. Refused (empty result, counted) while the
// same table is already expanding. The TITLE element of the page is left as
// plain text: tags inside it are removed, line breaks become blanks.
std::string ExpandTemplate(WebContext& context, WebPageKind kind, std::string_view pageTemplate,
                           uint32_t pageArgument = 0);

std::string ExpandPersonPage(WebContext& context, std::string_view pageTemplate, RecordId person);
std::string ExpandPersonalAlbumPage(WebContext& context, std::string_view pageTemplate,
                                    RecordId person);
std::string ExpandFamilyAlbumPage(WebContext& context, std::string_view pageTemplate,
                                  RecordId family);
std::string ExpandNotePage(WebContext& context, std::string_view pageTemplate, RecordId note);
std::string ExpandSourcePage(WebContext& context, std::string_view pageTemplate, RecordId source);
std::string ExpandEvidenceIndexPage(WebContext& context, std::string_view pageTemplate);
std::string ExpandSurnameIndexPage(WebContext& context, std::string_view pageTemplate);
std::string ExpandAlbumIndexPage(WebContext& context, std::string_view pageTemplate);
std::string ExpandStatisticsPage(WebContext& context, std::string_view pageTemplate);
std::string ExpandPeopleListPage(WebContext& context, std::string_view pageTemplate);
// letter is the character code of "A" to "Z".
std::string ExpandLetterPage(WebContext& context, std::string_view pageTemplate, uint32_t letter);

// The table a page kind's template is expanded with.
WebPageKind WebPageKindOf(WebTemplate kind);

// The 24 label markers and the text keys of their captions.
struct WebLabel
{
    std::string_view Marker;
    std::string_view Key;
};
std::span<const WebLabel> WebLabels();
// The caption of a label in the current language, as looked up.
std::string WebLabelText(const WebLabel& label);

// Every label marker replaced, in any letter case, by its caption escaped
// for HTML. Markers the table lacks stay.
std::string ReplaceLabelMarkers(std::string_view text);

// Removes tags from the TITLE element and turns line breaks in it into
// blanks, so that a title shows as text.
void CleanTitleElement(std::string& page);

// The whole GENDEX file: one line per person in id order, "|"-separated
// fields. "|", CR and LF inside a field become blanks, so a line stays one
// record.
std::string BuildGendexText(const WebContext& context);

// The literal case-insensitive (A-Z) search the engine uses.
size_t FindIgnoringCase(std::string_view text, std::string_view pattern, size_t from = 0);
// Every occurrence of pattern, in any letter case, replaced by value, left to
// right; value is not searched again. False when nothing was found.
bool ReplaceIgnoringCase(std::string& text, std::string_view pattern, std::string_view value);

// A page while its markers are replaced: the same replacements as
// ReplaceIgnoringCase on the joined text, but kept as pieces of the template
// and of the values and joined once at the end, so that a large value is not
// copied again for every later marker. The texts handed in must outlive it.
class PiecedPage
{
  public:
    explicit PiecedPage(std::string_view text);
    // False when nothing was found.
    bool Replace(std::string_view pattern, std::string_view value);
    std::string Join() const;

  private:
    bool MatchesAt(size_t piece, size_t offset, std::string_view pattern) const;

    std::vector<std::string_view> pieces_;
};

} // namespace kestrin
