/*
 * Builds GEDCOM export lines and spreads a long or multi-line value over continuation lines. Line
 * breaks are unified first; then each piece is measured unescaped and handed to FormatGedcomLine,
 * which doubles the at signs and adds CR LF. Because cutting comes before escaping, ValueWidth and
 * AppendEscaped must agree on when an "@" is doubled: both go by whether the tag is DATE. Nothing
 * is kept between calls.
 */
#include "exchange/gedcom_line_writer.h"

namespace kestrin {

namespace {

constexpr size_t GedcomLineLimit = 255;
constexpr size_t LineEndLength = 2;

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves at least one byte, so a walk over malformed UTF-8 still ends; pos must lie inside the
// text.
size_t NextBoundary(std::string_view text, size_t pos)
{
    ++pos;
    while (pos < text.size() && IsUtf8Continuation(text[pos]))
        ++pos;
    return pos;
}

size_t PreviousBoundary(std::string_view text, size_t pos)
{
    // pos must be above 0, or the subtraction wraps round.
    --pos;
    while (pos > 0 && IsUtf8Continuation(text[pos]))
        --pos;
    return pos;
}

size_t DigitCount(int value)
{
    size_t digits = value < 0 ? 2 : 1;
    // Widened before negating, since the negative of the smallest int does not fit an int. For -12
    // the count starts at 2, sign included, and one division makes it 3.
    for (long long v = value < 0 ? -(long long)value : value; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// CR LF and a lone CR become LF; with breaks not allowed every break becomes
// a blank.
std::string NormaliseBreaks(std::string_view text, bool keepBreaks)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            c = '\n';
        }
        out += (c == '\n' && !keepBreaks) ? ' ' : c;
    }
    return out;
}

void AppendEscaped(std::string& out, std::string_view value, bool doubleAt)
{
    for (const char c : value) {
        out += c;
        if (c == '@' && doubleAt)
            out += '@';
    }
}

// Width of the value's characters in [begin, end) as written.
class ValueWidth
{
  public:
    ValueWidth(std::string_view text, bool doubleAt, GedcomLengthUnit unit)
        : text_(text), doubleAt_(doubleAt), unit_(unit)
    {
    }

    // The width of the character at pos, which ends at next.
    size_t Of(size_t pos, size_t next) const
    {
        // Tested before the unit, because a doubled at sign is two wide in characters and in bytes
        // alike.
        if (text_[pos] == '@' && doubleAt_)
            return 2;
        return unit_ == GedcomLengthUnit::Utf8Bytes ? next - pos : 1;
    }

    size_t Of(size_t begin, size_t end, size_t limit) const
    {
        size_t width = 0;
        // Stops once limit is passed, so a result above limit says only that the text is too wide:
        // a thousand letters against 255 give 256.
        for (size_t pos = begin; pos < end && width <= limit;) {
            const size_t next = NextBoundary(text_, pos);
            width += Of(pos, next);
            pos = next;
        }
        return width;
    }

  private:
    std::string_view text_;
    bool doubleAt_;
    GedcomLengthUnit unit_;
};

} // namespace

std::string FormatGedcomLine(int level, std::string_view firstWord, std::string_view secondWord,
                             std::string_view value)
{
    std::string line = std::to_string(level);
    for (const std::string_view word : {firstWord, secondWord}) {
        if (word.empty())
            continue;
        line += ' ';
        line += NormaliseBreaks(word, false);
    }
    if (!value.empty()) {
        line += ' ';
        AppendEscaped(line, NormaliseBreaks(value, false), secondWord != "DATE");
    }
    line += "\r\n";
    return line;
}

std::string FormatGedcomValueLines(bool allowLineBreaks, int level,
                                   std::optional<std::string_view> xref, std::string_view tag,
                                   std::string_view value, GedcomLengthUnit unit)
{
    const std::string text = NormaliseBreaks(value, allowLineBreaks);
    const ValueWidth width(text, tag != "DATE", unit);
    const std::string_view firstWord = xref.value_or(std::string_view());
    // The 2 is for the blanks before the tag and before the value: level 1 with NOTE and no xref
    // takes 1 + 2 + 4 = 7.
    size_t prefix = DigitCount(level) + 2 + tag.size() + (xref ? xref->size() + 1 : 0);

    if (text.find('\n') == std::string::npos &&
        prefix + width.Of(0, text.size(), GedcomLineLimit) + LineEndLength <= GedcomLineLimit)
        return FormatGedcomLine(level, firstWord, tag, text);

    // The next level may have a digit more (9 becomes 10); the 4 is the length of CONT or CONC.
    const size_t continuationPrefix = DigitCount(level + 1) + 2 + 4;
    std::string out;
    std::string_view lineTag = tag;
    std::string_view lineXref = firstWord;
    int lineLevel = level;
    size_t pos = 0;
    for (;;) {
        std::string_view nextTag = "CONT";
        size_t end = allowLineBreaks ? text.find('\n', pos) : std::string::npos;
        if (end == std::string::npos)
            end = text.size();
        if (prefix + width.Of(pos, end, GedcomLineLimit) + LineEndLength > GedcomLineLimit) {
            nextTag = "CONC";
            // The longest piece that fits, never cutting a character or a
            // doubled "@" in two.
            const size_t room = GedcomLineLimit - LineEndLength;
            // A prefix of 7 leaves 253 - 7 = 246 for the text; a prefix that fills the line still
            // gets 1.
            const size_t budget = prefix < room ? room - prefix : 1;
            size_t cut = pos;
            size_t used = 0;
            while (cut < end) {
                const size_t next = NextBoundary(text, cut);
                const size_t w = width.Of(cut, next);
                // The first character is taken whatever its width, so each pass moves on and the
                // outer loop ends.
                if (used + w > budget && cut > pos)
                    break;
                used += w;
                cut = next;
            }
            // Keep blanks off both sides of the cut, so readers that trim
            // lines lose none; a piece of blanks alone is cut where it is.
            size_t softCut = cut;
            // For "ab cd" cut before the "c", the cut moves back over the blank and then before
            // the "b": the pieces are "a" and "b cd".
            while (softCut > pos && (text[softCut] == ' ' || text[softCut - 1] == ' '))
                softCut = PreviousBoundary(text, softCut);
            // An empty piece would leave pos where it is for ever, hence the fallback to cut.
            end = softCut > pos ? softCut : cut;
        }
        out += FormatGedcomLine(lineLevel, lineXref, lineTag,
                                std::string_view(text).substr(pos, end - pos));
        pos = end;
        if (pos >= text.size())
            break;
        // Only a CONT line uses up a break. The end test above comes first, so a value ending in a
        // break still gets a last, empty CONT line.
        if (nextTag == "CONT" && text[pos] == '\n')
            ++pos;
        prefix = continuationPrefix;
        lineLevel = level + 1;
        lineXref = {};
        lineTag = nextTag;
    }
    return out;
}

} // namespace kestrin
