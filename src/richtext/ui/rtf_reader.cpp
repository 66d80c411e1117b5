#include "richtext/ui/rtf_reader.h"

#include "text/str_utils.h"
#include "text/win1252.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kestrin {

namespace {

// Character properties of a group.
struct CharState
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Hidden = false;
    int Colour = 0;     // index into the colour table; 0 is the default colour
    int Shift = 0;      // 1 superscript, -1 subscript
    int HalfPoints = 0; // 0 keeps the document's own size
    bool operator==(const CharState&) const = default;
};

// Paragraph properties of a group, in twips.
struct ParaState
{
    int LeftIndent = 0;
    int FirstIndent = 0;
    std::vector<int> TabStops;
    bool operator==(const ParaState&) const = default;
};

enum class Destination : uint8_t { Text, Skipped, ColourTable };

struct GroupState
{
    CharState Char;
    ParaState Para;
    Destination Dest = Destination::Text;
    int UnicodeSkip = 1; // fallback characters after each \uN
};

// What a control word does.
enum class Word : uint8_t {
    Skip,        // a destination that shows nothing
    ColourTable, // {\colortbl;\redN\greenN\blueN;...}
    Red,
    Green,
    Blue,
    Bold,        // \b \b0
    Italic,      // \i \i0
    Underline,   // \ul \ul0 (and the other underline styles)
    NoUnderline, // \ulnone
    Colour,      // \cfN
    Hidden,      // \v \v0
    Plain,       // \plain: character properties to their defaults
    FontSize,    // \fsN in half points
    Super,       // \super
    Sub,         // \sub
    NoSuperSub,  // \nosupersub
    Up,          // \upN: raised by N half points
    Down,        // \dnN: lowered by N half points
    Par,         // \par \sect \row
    Line,        // \line
    Page,        // \page
    Tab,         // \tab \cell
    Pard,        // \pard: paragraph properties to their defaults
    LeftIndent,  // \liN
    FirstIndent, // \fiN
    TabStop,     // \txN
    Unicode,     // \uN: a UTF-16 unit, N signed
    UnicodeSkip, // \ucN
    Binary,      // \binN: N raw bytes follow
    Character,   // a word that stands for one character
};

struct WordEntry
{
    std::string_view Name;
    Word Action;
    char16_t Char = 0; // for Word::Character
};

// Sorted by name for the binary search in FindWord.
constexpr auto WordTable = std::to_array<WordEntry>({
    {"annotation", Word::Skip},
    {"atnauthor", Word::Skip},
    {"atnid", Word::Skip},
    {"b", Word::Bold},
    {"bin", Word::Binary},
    {"blue", Word::Blue},
    {"bullet", Word::Character, u'\u2022'},
    {"cell", Word::Tab},
    {"cf", Word::Colour},
    {"colortbl", Word::ColourTable},
    {"datastore", Word::Skip},
    {"dn", Word::Down},
    {"emdash", Word::Character, u'\u2014'},
    {"emspace", Word::Character, u'\u2003'},
    {"endash", Word::Character, u'\u2013'},
    {"enspace", Word::Character, u'\u2002'},
    {"fi", Word::FirstIndent},
    {"fldinst", Word::Skip},
    {"fonttbl", Word::Skip},
    {"footer", Word::Skip},
    {"footerf", Word::Skip},
    {"footerl", Word::Skip},
    {"footerr", Word::Skip},
    {"footnote", Word::Skip},
    {"fs", Word::FontSize},
    {"green", Word::Green},
    {"header", Word::Skip},
    {"headerf", Word::Skip},
    {"headerl", Word::Skip},
    {"headerr", Word::Skip},
    {"i", Word::Italic},
    {"info", Word::Skip},
    {"ldblquote", Word::Character, u'\u201C'},
    {"li", Word::LeftIndent},
    {"line", Word::Line},
    {"listoverridetable", Word::Skip},
    {"listtable", Word::Skip},
    {"lquote", Word::Character, u'\u2018'},
    {"nonshppict", Word::Skip},
    {"nosupersub", Word::NoSuperSub},
    {"objdata", Word::Skip},
    {"object", Word::Skip},
    {"page", Word::Page},
    {"par", Word::Par},
    {"pard", Word::Pard},
    {"pict", Word::Skip},
    {"plain", Word::Plain},
    {"rdblquote", Word::Character, u'\u201D'},
    {"red", Word::Red},
    {"row", Word::Par},
    {"rquote", Word::Character, u'\u2019'},
    {"sect", Word::Par},
    {"shp", Word::Skip},
    {"stylesheet", Word::Skip},
    {"sub", Word::Sub},
    {"super", Word::Super},
    {"tab", Word::Tab},
    {"tc", Word::Skip},
    {"tx", Word::TabStop},
    {"u", Word::Unicode},
    {"uc", Word::UnicodeSkip},
    {"ul", Word::Underline},
    {"uld", Word::Underline},
    {"uldb", Word::Underline},
    {"ulnone", Word::NoUnderline},
    {"ulw", Word::Underline},
    {"up", Word::Up},
    {"v", Word::Hidden},
    {"xe", Word::Skip},
});

static_assert(std::is_sorted(WordTable.begin(), WordTable.end(),
                             [](const WordEntry& a, const WordEntry& b) {
                                 return a.Name < b.Name;
                             }),
              "FindWord searches the table by name");

const WordEntry* FindWord(std::string_view name)
{
    const auto it =
        std::lower_bound(WordTable.begin(), WordTable.end(), name,
                         [](const WordEntry& e, std::string_view n) { return e.Name < n; });
    return it != WordTable.end() && it->Name == name ? &*it : nullptr;
}

// Parameters beyond this are read as this; no RTF value is larger.
constexpr int64_t ParameterLimit = 1'000'000'000;
// Indents and tab stops further than 22 inches are no layout, only input.
constexpr int TwipsLimit = 31680;
constexpr size_t TabStopLimit = 64;
constexpr size_t ColourTableLimit = 4096;
// Screen pixels at 96 dots per inch from twips (1440 per inch).
constexpr double PixelsPerTwip = 96.0 / 1440.0;

class RtfReader
{
  public:
    RtfReader(std::string_view rtf, QTextDocument& document) : rtf(rtf), cursor(&document)
    {
        groups.reserve(RtfMaxGroupDepth + 1);
        groups.emplace_back();
    }

    void Read()
    {
        // Cleared inside the edit block, so that a view lays the new content
        // out once, as it does for setPlainText.
        cursor.beginEditBlock();
        cursor.document()->clear();
        while (pos < rtf.size()) {
            const char c = rtf[pos];
            if (c == '{') {
                ++pos;
                OpenGroup();
            } else if (c == '}') {
                ++pos;
                CloseGroup();
            } else if (c == '\\') {
                ++pos;
                ReadControl();
            } else if (c == '\r' || c == '\n') {
                ++pos; // line breaks of the RTF source show nothing
            } else {
                Text(NextCodePoint(rtf, pos));
            }
        }
        EndParagraph(groups.size() > 1 ? State().Para : closingPara);
        cursor.endEditBlock();
    }

  private:
    GroupState& State() { return groups.back(); }

    void OpenGroup()
    {
        fallbackToSkip = 0;
        if (groups.size() > static_cast<size_t>(RtfMaxGroupDepth)) {
            ++excessDepth;
            return;
        }
        groups.push_back(groups.back());
    }

    void CloseGroup()
    {
        fallbackToSkip = 0;
        if (excessDepth > 0) {
            --excessDepth;
        } else if (groups.size() > 1) {
            if (groups.size() == 2)
                closingPara = groups.back().Para; // the document's last paragraph
            groups.pop_back();
        }
        // A closing brace without its opening one is ignored.
    }

    // A backslash has been read: a control word "\letters[-digits][ ]" or a
    // control symbol "\x".
    void ReadControl()
    {
        if (pos >= rtf.size())
            return;
        if (static_cast<unsigned char>(rtf[pos]) >= 0x80) {
            NextCodePoint(rtf, pos); // no control symbol: a stray backslash
            return;
        }
        if (!IsAsciiLetter(rtf[pos])) {
            ReadControlSymbol(rtf[pos++]);
            return;
        }
        const size_t start = pos;
        while (pos < rtf.size() && IsAsciiLetter(rtf[pos]))
            ++pos;
        const std::string_view name = rtf.substr(start, pos - start);
        bool hasParameter = false;
        bool negative = false;
        int64_t value = 0;
        if (pos < rtf.size() && rtf[pos] == '-' && pos + 1 < rtf.size() &&
            IsAsciiDigit(rtf[pos + 1])) {
            negative = true;
            ++pos;
        }
        while (pos < rtf.size() && IsAsciiDigit(rtf[pos])) {
            hasParameter = true;
            value = std::min(value * 10 + (rtf[pos] - '0'), ParameterLimit);
            ++pos;
        }
        if (pos < rtf.size() && rtf[pos] == ' ')
            ++pos; // the blank that ends a control word belongs to it
        const int parameter = static_cast<int>(negative ? -value : value);
        if (const WordEntry* word = FindWord(name))
            ControlWord(*word, hasParameter, parameter);
    }

    void ReadControlSymbol(char symbol)
    {
        switch (symbol) {
        case '\'': {
            // \'XX: a byte of Windows-1252. An escape with fewer than two hex
            // digits shows nothing; what follows its digits is text again.
            int byte = 0;
            int digits = 0;
            while (digits < 2 && pos < rtf.size() && HexDigitValue(rtf[pos]) >= 0) {
                byte = byte * 16 + HexDigitValue(rtf[pos++]);
                ++digits;
            }
            if (digits == 2)
                Text(FromWin1252(static_cast<unsigned char>(byte)));
            break;
        }
        case '\\':
        case '{':
        case '}':
            Text(static_cast<unsigned char>(symbol));
            break;
        case '~':
            Text(0xA0);
            break;
        case '_':
            Text(0x2011);
            break;
        case '*':
            State().Dest = Destination::Skipped;
            break;
        case '\n':
        case '\r':
            Paragraph(false);
            break;
        default:
            break; // \- \| \: and the rest show nothing
        }
    }

    void ControlWord(const WordEntry& word, bool hasParameter, int parameter)
    {
        GroupState& state = State();
        CharState& ch = state.Char;
        ParaState& para = state.Para;
        const bool on = !hasParameter || parameter != 0;
        switch (word.Action) {
        case Word::Skip:
            state.Dest = Destination::Skipped;
            break;
        case Word::ColourTable:
            if (state.Dest == Destination::Text)
                state.Dest = Destination::ColourTable;
            break;
        case Word::Red:
            SetColourPart(red, parameter);
            break;
        case Word::Green:
            SetColourPart(green, parameter);
            break;
        case Word::Blue:
            SetColourPart(blue, parameter);
            break;
        case Word::Bold:
            ch.Bold = on;
            break;
        case Word::Italic:
            ch.Italic = on;
            break;
        case Word::Underline:
            ch.Underline = on;
            break;
        case Word::NoUnderline:
            ch.Underline = false;
            break;
        case Word::Colour:
            ch.Colour = std::max(parameter, 0);
            break;
        case Word::Hidden:
            ch.Hidden = on;
            break;
        case Word::Plain:
            ch = CharState{};
            ch.HalfPoints = 24;
            break;
        case Word::FontSize:
            ch.HalfPoints = hasParameter ? std::clamp(parameter, 2, 3276) : 24;
            break;
        case Word::Super:
            ch.Shift = 1;
            break;
        case Word::Sub:
            ch.Shift = -1;
            break;
        case Word::NoSuperSub:
            ch.Shift = 0;
            break;
        case Word::Up:
            ch.Shift = on ? 1 : 0;
            break;
        case Word::Down:
            ch.Shift = on ? -1 : 0;
            break;
        case Word::Par:
            Paragraph(false);
            break;
        case Word::Page:
            Paragraph(true);
            break;
        case Word::Line:
            Text(QChar::LineSeparator);
            break;
        case Word::Tab:
            Text('\t');
            break;
        case Word::Pard:
            para = ParaState{};
            break;
        case Word::LeftIndent:
            para.LeftIndent = std::clamp(parameter, 0, TwipsLimit);
            break;
        case Word::FirstIndent:
            para.FirstIndent = std::clamp(parameter, -TwipsLimit, TwipsLimit);
            break;
        case Word::TabStop:
            if (para.TabStops.size() < TabStopLimit)
                para.TabStops.push_back(std::clamp(parameter, 0, TwipsLimit));
            break;
        case Word::Unicode:
            if (hasParameter)
                UnicodeUnit(static_cast<char16_t>(static_cast<uint32_t>(parameter) & 0xFFFF));
            break;
        case Word::UnicodeSkip:
            state.UnicodeSkip = std::clamp(parameter, 0, 255);
            break;
        case Word::Binary:
            // Raw data of a picture or object: never shown.
            pos += std::min(static_cast<size_t>(std::max(parameter, 0)), rtf.size() - pos);
            break;
        case Word::Character:
            Text(word.Char);
            break;
        }
    }

    void SetColourPart(int& part, int value)
    {
        part = std::clamp(value, 0, 255);
        colourGiven = true;
    }

    // \uN with N as a UTF-16 unit: a surrogate pair is joined; a lone
    // surrogate shows as the replacement character.
    void UnicodeUnit(char16_t unit)
    {
        fallbackToSkip = 0; // a fallback left out before the next \u
        const bool inText = State().Dest == Destination::Text;
        if (QChar::isLowSurrogate(unit) && highSurrogate != 0) {
            const char32_t joined = QChar::surrogateToUcs4(highSurrogate, unit);
            highSurrogate = 0;
            if (inText)
                Text(joined);
        } else if (QChar::isHighSurrogate(unit)) {
            if (inText) {
                ResolveSurrogate();
                highSurrogate = unit;
            }
        } else if (inText) {
            Text(QChar::isLowSurrogate(unit) ? char32_t(QChar::ReplacementCharacter)
                                             : char32_t(unit));
        }
        fallbackToSkip = State().UnicodeSkip;
    }

    // One character of the text, wherever it came from.
    void Text(char32_t ch)
    {
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        const GroupState& state = State();
        if (state.Dest == Destination::ColourTable) {
            if (ch == ';')
                EndColour();
            return;
        }
        if (state.Dest != Destination::Text || state.Char.Hidden)
            return;
        ResolveSurrogate();
        if (ch < 0x20 && ch != '\t')
            return; // control characters are no text
        if (ch == 0xFFFC || ch == 0xFDD0 || ch == 0xFDD1)
            ch = QChar::ReplacementCharacter; // the document's own object and frame marks
        if (!run.isEmpty() && !(runState == state.Char))
            Flush();
        runState = state.Char;
        if (QChar::requiresSurrogates(ch)) {
            run += QChar(QChar::highSurrogate(ch));
            run += QChar(QChar::lowSurrogate(ch));
        } else {
            run += QChar(static_cast<char16_t>(ch));
        }
    }

    // A high surrogate that no low one followed shows as the replacement
    // character.
    void ResolveSurrogate()
    {
        if (highSurrogate == 0)
            return;
        highSurrogate = 0;
        if (!run.isEmpty() && !(runState == State().Char))
            Flush();
        runState = State().Char;
        run += QChar(QChar::ReplacementCharacter);
    }

    void EndColour()
    {
        if (colours.size() < ColourTableLimit)
            colours.push_back(colourGiven ? QColor(red, green, blue) : QColor());
        red = green = blue = 0;
        colourGiven = false;
        formatCached = false; // a colour the cached format lacked may be known now
    }

    void Paragraph(bool pageBreak)
    {
        const GroupState& state = State();
        if (state.Dest != Destination::Text || state.Char.Hidden)
            return;
        EndParagraph(state.Para);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        pageBreakBefore = pageBreak;
    }

    // The paragraph's properties are those in force where it ends.
    void EndParagraph(const ParaState& para)
    {
        ResolveSurrogate();
        Flush();
        if (para == ParaState{} && !pageBreakBefore)
            return;
        QTextBlockFormat format;
        format.setLeftMargin(para.LeftIndent * PixelsPerTwip);
        format.setTextIndent(para.FirstIndent * PixelsPerTwip);
        if (!para.TabStops.empty()) {
            QList<QTextOption::Tab> tabs;
            for (const int stop : para.TabStops)
                tabs.append(QTextOption::Tab(stop * PixelsPerTwip, QTextOption::LeftTab));
            format.setTabPositions(tabs);
        }
        if (pageBreakBefore)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }

    void Flush()
    {
        if (run.isEmpty())
            return;
        if (!formatCached || !(cachedState == runState)) {
            cachedFormat = CharFormat(runState);
            cachedState = runState;
            formatCached = true;
        }
        cursor.insertText(run, cachedFormat);
        run.clear();
    }

    QTextCharFormat CharFormat(const CharState& ch) const
    {
        QTextCharFormat format;
        if (ch.Bold)
            format.setFontWeight(QFont::Bold);
        if (ch.Italic)
            format.setFontItalic(true);
        if (ch.Underline)
            format.setFontUnderline(true);
        if (ch.Colour > 0 && static_cast<size_t>(ch.Colour) < colours.size() &&
            colours[ch.Colour].isValid())
            format.setForeground(colours[ch.Colour]);
        if (ch.Shift > 0)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (ch.Shift < 0)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (ch.HalfPoints > 0)
            format.setFontPointSize(ch.HalfPoints / 2.0);
        return format;
    }

    std::string_view rtf;
    size_t pos = 0;
    QTextCursor cursor;
    std::vector<GroupState> groups;
    int excessDepth = 0;    // open groups beyond the depth limit
    int fallbackToSkip = 0; // characters of a \uN fallback still to skip
    char16_t highSurrogate = 0;
    bool pageBreakBefore = false;
    ParaState closingPara;

    std::vector<QColor> colours; // entry 0 is the default colour
    int red = 0;
    int green = 0;
    int blue = 0;
    bool colourGiven = false;

    QString run; // text waiting to be inserted in runState
    CharState runState;
    bool formatCached = false;
    CharState cachedState;
    QTextCharFormat cachedFormat;
};

} // namespace

void ReadRtfIntoDocument(std::string_view rtf, QTextDocument& document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    RtfReader(rtf, document).Read();
    document.setUndoRedoEnabled(undo);
}

} // namespace kestrin
