#pragma once

// The tokens a web template can hold and the page kinds that expand them.
// A token marker is an HTML comment, "<!--@" + name + "@-->", so a marker
// left in a page shows nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

struct WebContext;

// Each token has the same number in every table.
enum class WebToken : int {
    DBNAME = 0,
    FULLNAME = 1,
    LNK_NAME = 2,
    LNK_PREV = 3,
    LNK_NEXT = 4,
    METADB = 5,
    METAKEYS = 6,
    METAPROG = 7,
    METAAUTHOR = 8,
    METACOPY = 9,
    GENDATE_L = 10,
    GENDATE_S = 11,
    PERDATA = 12,
    IMMEDFAM = 13,
    DESC = 14,
    ANC = 15,
    LNK_PERPIX = 16,
    LNK_PERPIXSH = 17,
    NAVBAR = 18,
    ALBUM_PERPIX = 19,
    ALBUM_PERPIXSH = 20,
    ALBUM_FAMPIX = 21,
    ALBUM_FAMPIXSH = 22,
    COUPLENAMES = 23,
    LNK_COUPLENAMES = 24,
    SIMPLEID = 25,
    NOTEDATA = 26,
    NOTEFOR = 27,
    SRCEDATA = 28,
    SRCEFOR = 29,
    EVIDENCE1 = 30,
    EVIDENCE2 = 31,
    SURNAME = 32,
    LETTER = 33,
    CHAR = 34,
    PERSALBUM = 35,
    FAMALBUM = 36,
    STATISTICS = 37,
    PEOPLELIST = 38,
};
inline constexpr int WebTokenCount = 39;

// "DBNAME" and "<!--@DBNAME@-->".
std::string_view WebTokenName(WebToken token);
std::string WebTokenMarker(WebToken token);

// One token table per page kind.
enum class WebPageKind : int {
    Person,
    PersonalAlbum,
    FamilyAlbum,
    Note,
    Source,
    EvidenceIndex,
    SurnameIndex,
    Letter,
    AlbumIndex,
    Statistics,
    PeopleList,
};
inline constexpr int WebPageKindCount = 11;

// What NAVBAR's second argument says about the index page being built, so
// that the bar leaves out the link to that page.
inline constexpr int32_t NavBarSurnameIndex = 1;
inline constexpr int32_t NavBarAlbumIndex = 2;
inline constexpr int32_t NavBarEvidenceIndex = 3;
// SURNAME's first argument on the surname index: its number of columns.
inline constexpr uint32_t SurnameIndexColumns = 6;

// A token's value as HTML. first is a record id, a letter code or a column
// count; second the page type, read only by NAVBAR. A handler may write
// further files and may expand a template of another page kind.
using WebTokenHandler =
    std::function<std::string(WebContext& context, uint32_t first, int32_t second)>;

// The value handler of each token. A token without one has an empty value,
// which removes its marker from the page.
class WebTokenHandlers
{
  public:
    void Set(WebToken token, WebTokenHandler handler)
    {
        handlers_[static_cast<size_t>(token)] = std::move(handler);
    }
    const WebTokenHandler& Get(WebToken token) const
    {
        return handlers_[static_cast<size_t>(token)];
    }

  private:
    std::array<WebTokenHandler, WebTokenCount> handlers_;
};

} // namespace kestrin
