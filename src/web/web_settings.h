#pragma once

// The web settings: where the pages go, which templates they come from, the
// style sheet's font and colours and which optional files are made. They are
// kept in the section WebTemplates of the settings file; the set-up window
// shows and changes them, and every web run works on a copy of the
// committed values.

#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

inline constexpr std::string_view WebSettingsSection = "WebTemplates";

// The option bits of the value Style.
namespace web_options {
inline constexpr uint32_t WriteStyleSheet = 0x001;   // CSS_CheckBox
inline constexpr uint32_t BuiltInPerson = 0x002;     // UseDefaultPersTemplate
inline constexpr uint32_t BuiltInNames = 0x004;      // UseDefaultNamesTemplate
inline constexpr uint32_t BuiltInEvidence = 0x008;   // UseDefaultNoteTemplate
inline constexpr uint32_t BuiltInAlbums = 0x010;     // UseDefaultAlbumTemplate
inline constexpr uint32_t ChildOrder = 0x020;        // always set when read
inline constexpr uint32_t BuiltInStatistics = 0x040; // UseDefaultStatsTemplate
inline constexpr uint32_t MakePeopleList = 0x080;    // MakePeopleListCheckBox
inline constexpr uint32_t MakeGendex = 0x100;        // MakeGendexCheckBox
inline constexpr uint32_t HtmlExtension = 0x200;     // WebExtnRadioGroup item 1
inline constexpr uint32_t Default = 127;
} // namespace web_options

// The eleven page templates, in the order of their keys.
enum class WebTemplate : int {
    PersonalPage,
    NameIndex,
    NameLetter,
    PeopleList,
    EvidenceIndex,
    NotePage,
    SourcePage,
    AlbumIndex,
    PersonalAlbumPage,
    FamilyAlbumPage,
    StatisticsPage,
};
inline constexpr int WebTemplateCount = 11;

// The template's key in WebTemplates ("PersonalPage").
std::string_view WebTemplateKey(WebTemplate kind);
// The option bit that makes the template's kind use the built-in template.
uint32_t WebTemplateSwitch(WebTemplate kind);

// Colours are stored as Windows colour values: red in the low byte, then
// green, then blue.
inline constexpr int32_t WebDefaultKeyColour = 16770764;    // CCE6FF
inline constexpr int32_t WebDefaultHiliteColour = 16775408; // F0F8FF
inline constexpr int32_t WebDefaultOddRowColour = 16119285; // F5F5F5
inline constexpr int32_t WebDefaultBarColour = 13395456;    // 0066CC

// "RRGGBB" in upper-case hexadecimal digits, as style sheets write colours.
std::string ColourToHex(int32_t colour);

// What the value Style holds.
struct WebStyle
{
    std::string Font = "Verdana";
    uint32_t Options = web_options::Default;
    int32_t KeyColour = WebDefaultKeyColour;
    int32_t HiliteColour = WebDefaultHiliteColour;
    int32_t OddRowColour = WebDefaultOddRowColour;
    int32_t BarColour = WebDefaultBarColour;

    friend bool operator==(const WebStyle&, const WebStyle&) = default;
};

struct WebSettings
{
    int MaxGenAnc = 10;
    int MaxGenDesc = 10;
    std::string OutDirectory;
    std::array<std::string, WebTemplateCount> Templates;
    WebStyle Style;

    bool Option(uint32_t bit) const { return (Style.Options & bit) != 0; }
    const std::string& Template(WebTemplate kind) const
    {
        return Templates[static_cast<size_t>(kind)];
    }
    // ".htm", or ".html" while HtmlExtension is set.
    std::string PageExtension() const;

    friend bool operator==(const WebSettings&, const WebSettings&) = default;
};

// The file name of a record's page: the kind's letter ('P' a person, 'F' a
// family, 'N' a note, 'S' a source), the id, the suffix ("A" for an album
// page) and the run's page extension: "P12.htm", "F3A.html". Every record
// page a run writes, and every link to one, is named here.
std::string RecordPageName(const WebSettings& settings, char kind, RecordId id,
                           std::string_view suffix = {});

// Generation limits are kept within 10 to 15.
int ClampGenerations(int generations);

// The text without its enclosing double quotes when it begins and ends with
// one (a lone quote gives an empty text); otherwise the text unchanged.
std::string StripEnclosingQuotes(std::string_view text);

// Style as stored: the font in double quotes, the option bits, then the four
// colours, separated by commas.
std::string ComposeWebStyle(const WebStyle& style);
// Reads a stored Style into style. Commas, and blanks outside double quotes,
// separate the items. Item 1 is the font, 2 the bits (bit ChildOrder is
// added), 3 and 4 the key and highlight colours, and only when there are more
// than four items 5 and 6 the odd-row and bar colours. A number that does not
// convert, or a missing item 2 to 4, ends the reading there: what was read
// before stays. True when the value was read whole.
bool ParseWebStyle(std::string_view text, WebStyle& style);

// The user's documents folder ($XDG_DOCUMENTS_DIR, or the one named in
// user-dirs.dirs), else the home folder.
std::string DefaultWebFolder();

// Settings before anything was read: the defaults and the default folder.
WebSettings DefaultWebSettings();

// Reads the section over the values in settings, which stand for what is
// missing or damaged.
void ReadWebSettings(const IniFile& file, WebSettings& settings);
// Writes the committed values. The template keys of a group whose built-in
// switch is on are left as they are in the file.
void WriteWebSettings(IniFile& file, const WebSettings& settings);

// The program's settings file read into settings.
void LoadWebSettings(WebSettings& settings);
// Writes the settings to the program's settings file. A write that fails
// shows ERR_INIWEBEXCEPTION with the file's path and the reason; false then.
bool SaveWebSettings(const WebSettings& settings, MessageSink& messages);

} // namespace kestrin
