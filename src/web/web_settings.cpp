/*
 * Keeps the web site's settings in the settings file and supplies names and defaults derived from
 * them. Loading fills a WebSettings from its section, with the values already in it as fallback
 * for the folder and the style, so defaults are to be set first. Saving opens the file again,
 * updates the section and shows a message on failure. The style is one comma-separated line with a
 * quoted font name, whose writer ComposeWebStyle and reader ParseWebStyle must agree on the order
 * and the quoting.
 */
#include "web/web_settings.h"

#include "model/paths.h"
#include "text/text_tables.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace kestrin {

namespace {

struct TemplateRow
{
    std::string_view Key;
    uint32_t Switch;
};

// Looked up by the number of the WebTemplate value, so the rows must stand in the enum's order.
// Several templates share one switch.
constexpr std::array<TemplateRow, WebTemplateCount> TemplateRows = {{
    {"PersonalPage", web_options::BuiltInPerson},
    {"NameIndex", web_options::BuiltInNames},
    {"NameLetter", web_options::BuiltInNames},
    {"PeopleList", web_options::BuiltInNames},
    {"EvidenceIndex", web_options::BuiltInEvidence},
    {"NotePage", web_options::BuiltInEvidence},
    {"SourcePage", web_options::BuiltInEvidence},
    {"AlbumIndex", web_options::BuiltInAlbums},
    {"PersonalAlbumPage", web_options::BuiltInAlbums},
    {"FamilyAlbumPage", web_options::BuiltInAlbums},
    {"StatisticsPage", web_options::BuiltInStatistics},
}};

bool IsBlank(char c)
{
    // Without the cast, bytes from 128 up would be negative where char is signed and count as
    // blanks, breaking names in UTF-8.
    return static_cast<unsigned char>(c) <= ' ';
}

// Splits a list the way Style was always written and read: items separated
// by commas or blanks; a double quote starts an item that runs to the next
// lone double quote ("" stands for one). A comma at the very end gives a last
// empty item.
std::vector<std::string> SplitStyleItems(std::string_view text)
{
    // The text "A ""B""", 5 yields the items A "B" and 5.
    std::vector<std::string> items;
    size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        std::string item;
        if (text[pos] == '"') {
            ++pos;
            // A quoted item without a closing quote runs to the end of the text.
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text[pos++];
            }
        } else {
            // An item may be empty here: between two commas nothing is taken, so a,,b gives three
            // items.
            const size_t start = pos;
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ',')
                ++pos;
            item.assign(text.substr(start, pos - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            // Holds only when the comma is the last character; with a blank after it, no empty
            // item is added.
            if (pos == text.size())
                items.emplace_back();
            skipBlanks();
        }
    }
    return items;
}

template <class Number> bool ToNumber(std::string_view text, Number& value)
{
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The number must use up the whole text, so "12x" is refused, and value changes only on
    // success.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    value = parsed;
    return true;
}

// Looks in the first folder the environment names: XDG_CONFIG_HOME when set, else .config under
// HOME. A file that cannot be opened yields no lines and so an empty path.
std::filesystem::path UserDirsDocuments()
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path dirs;
    if (config != nullptr && *config != '\0')
        dirs = std::filesystem::path(config) / "user-dirs.dirs";
    else if (home != nullptr && *home != '\0')
        dirs = std::filesystem::path(home) / ".config" / "user-dirs.dirs";
    else
        return {};
    std::ifstream in(dirs);
    std::string line;
    constexpr std::string_view Prefix = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        // The prefix itself ends in a quote; the extra character in the length test keeps that one
        // from passing as the closing quote.
        if (!line.starts_with(Prefix) || line.size() < Prefix.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(Prefix.size(), line.size() - Prefix.size() - 1);
        if (value.starts_with("$HOME")) {
            if (home == nullptr)
                return {};
            // Drops the five characters of $HOME: with HOME set to /home/u, "$HOME/Docs" becomes
            // "/home/u/Docs".
            value = std::string(home) + value.substr(5);
        }
        return value;
    }
    return {};
}

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::string_view WebTemplateKey(WebTemplate kind)
{
    return TemplateRows[static_cast<size_t>(kind)].Key;
}

uint32_t WebTemplateSwitch(WebTemplate kind)
{
    return TemplateRows[static_cast<size_t>(kind)].Switch;
}

// The lowest byte is written first: 0x112233 gives "332211". Bits above the third byte are
// ignored.
std::string ColourToHex(int32_t colour)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto value = static_cast<uint32_t>(colour);
    std::string hex;
    for (int shift : {0, 8, 16}) {
        const unsigned byte = (value >> shift) & 0xFF;
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

std::string WebSettings::PageExtension() const
{
    return Option(web_options::HtmlExtension) ? ".html" : ".htm";
}

// Links, written pages and the check for an existing album share these names; with another
// extension setting, pages from earlier runs are no longer found.
std::string RecordPageName(const WebSettings& settings, char kind, RecordId id,
                           std::string_view suffix)
{
    std::string name(1, kind);
    name += std::to_string(id);
    name += suffix;
    name += settings.PageExtension();
    return name;
}

// 4 becomes 10, 12 stays and 20 becomes 15.
int ClampGenerations(int generations)
{
    return generations > 15 ? 15 : generations < 10 ? 10 : generations;
}

std::string StripEnclosingQuotes(std::string_view text)
{
    // A lone quote is both front and back, so it is handled apart: there is no pair to cut off.
    if (!text.empty() && text.front() == '"' && text.back() == '"')
        return text.size() == 1 ? std::string() : std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string ComposeWebStyle(const WebStyle& style)
{
    // A double quote in the font name is written twice, as the reader
    // expects; written once it would end the name and the line would no
    // longer read.
    std::string font;
    for (const char c : style.Font) {
        font += c;
        if (c == '"')
            font += '"';
    }
    return "\"" + font + "\"," + std::to_string(style.Options) + "," +
           std::to_string(style.KeyColour) + "," + std::to_string(style.HiliteColour) + "," +
           std::to_string(style.OddRowColour) + "," + std::to_string(style.BarColour);
}

bool ParseWebStyle(std::string_view text, WebStyle& style)
{
    const std::vector<std::string> items = SplitStyleItems(text);
    if (items.empty())
        return false;
    // Fields are stored as they are read, so after a false return those before the bad item hold
    // the new values.
    style.Font = items[0];
    uint32_t options = 0;
    if (items.size() < 2 || !ToNumber(items[1], options))
        return false;
    // ChildOrder is set whatever the stored number says.
    style.Options = options | web_options::ChildOrder;
    int32_t* const colours[] = {&style.KeyColour, &style.HiliteColour, &style.OddRowColour,
                                &style.BarColour};
    // The odd-row and bar colours came later: a list of four keeps them.
    const size_t last = items.size() > 4 ? 6 : 4;
    // Five items ask for six and fail, while items beyond the sixth are ignored.
    for (size_t item = 2; item < last; ++item) {
        if (item >= items.size() || !ToNumber(items[item], *colours[item - 2]))
            return false;
    }
    return true;
}

// The first match wins. XDG_DOCUMENTS_DIR and the user-dirs entry must name an existing folder,
// HOME only has to be non-empty, and the temporary folder comes last.
std::string DefaultWebFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && IsFolder(documents))
        return documents;
    if (const std::filesystem::path documents = UserDirsDocuments(); IsFolder(documents))
        return documents.string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    return std::filesystem::temp_directory_path().string();
}

WebSettings DefaultWebSettings()
{
    WebSettings settings;
    settings.OutDirectory = DefaultWebFolder();
    return settings;
}

void ReadWebSettings(const IniFile& file, WebSettings& settings)
{
    const std::string_view section = WebSettingsSection;
    settings.MaxGenAnc = ClampGenerations(file.ReadInteger(section, "MaxGenAnc", 10));
    settings.MaxGenDesc = ClampGenerations(file.ReadInteger(section, "MaxGenDesc", 10));
    settings.OutDirectory =
        StripEnclosingQuotes(file.ReadString(section, "OutDirectory", settings.OutDirectory));
    for (int kind = 0; kind < WebTemplateCount; ++kind) {
        settings.Templates[kind] = StripEnclosingQuotes(
            file.ReadString(section, WebTemplateKey(static_cast<WebTemplate>(kind)), ""));
    }
    // The current style serves as default text, so a missing key gives back the font and colours
    // it had.
    ParseWebStyle(file.ReadString(section, "Style", ComposeWebStyle(settings.Style)),
                  settings.Style);
}

void WriteWebSettings(IniFile& file, const WebSettings& settings)
{
    const std::string_view section = WebSettingsSection;
    file.WriteInteger(section, "MaxGenAnc", settings.MaxGenAnc);
    file.WriteInteger(section, "MaxGenDesc", settings.MaxGenDesc);
    file.WriteString(section, "Style", ComposeWebStyle(settings.Style));
    file.WriteString(section, "OutDirectory", settings.OutDirectory);
    for (int kind = 0; kind < WebTemplateCount; ++kind) {
        const auto templateKind = static_cast<WebTemplate>(kind);
        // With the built-in switch on, the template's key is not written, so a path stored earlier
        // is not overwritten.
        if (!settings.Option(WebTemplateSwitch(templateKind)))
            file.WriteString(section, WebTemplateKey(templateKind), settings.Templates[kind]);
    }
}

void LoadWebSettings(WebSettings& settings)
{
    ReadWebSettings(OpenSettingsFile(), settings);
}

bool SaveWebSettings(const WebSettings& settings, MessageSink& messages)
{
    IniFile file = OpenSettingsFile();
    // A file that exists but could not be read is not replaced by one that
    // holds only this section.
    bool saved = file.Status() != IniFile::LoadStatus::Failed;
    if (saved) {
        WriteWebSettings(file, settings);
        saved = UpdateSettingsFile(file);
    }
    if (!saved) {
        std::string text = GetErrStr("ERR_INIWEBEXCEPTION");
        text += "\n\n" + SettingsFilePath().string();
        if (!file.ErrorText().empty())
            text += "\n" + file.ErrorText();
        messages.ShowMessageBox(text, MkInformation);
    }
    return saved;
}

} // namespace kestrin
