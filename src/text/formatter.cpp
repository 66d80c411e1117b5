#include "text/formatter.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace kestrin {
namespace {

// Limits that keep a hostile width or precision from asking for a huge
// buffer; no text of the program needs more.
constexpr int MaxWidth = 999;
constexpr int MaxPrecision = 99;
constexpr int MaxIndex = 99;

enum class ArgClass { Text, Whole, Decimal };

// One conversion: where it stands in the text, the argument it takes and
// the printf spec without the index ("%-5.2f").
struct Conversion
{
    size_t Begin = 0;
    size_t End = 0;
    int ArgIndex = 0;
    ArgClass Class = ArgClass::Text;
    char Type = 's';
    std::string Spec;
};

struct Piece
{
    bool IsConversion = false;
    std::string_view Literal;
    Conversion Conv;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads up to `maxDigits` digits at `pos`; -1 when there are none or too many.
int ReadNumber(std::string_view text, size_t& pos, int maxValue)
{
    size_t start = pos;
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > maxValue)
            return -1;
        ++pos;
    }
    return pos == start ? -1 : value;
}

// Parses the conversion that starts with the '%' at `pos`. False when the
// characters do not form a conversion this formatter fills.
bool ParseConversion(std::string_view text, size_t pos, Conversion& conv, int& explicitIndex)
{
    size_t p = pos + 1;
    explicitIndex = -1;
    // An index ("%1:s") is digits followed by a colon; digits without a colon
    // are the width.
    {
        size_t q = p;
        int index = ReadNumber(text, q, MaxIndex);
        if (index >= 0 && q < text.size() && text[q] == ':') {
            explicitIndex = index;
            p = q + 1;
        }
    }
    std::string spec = "%";
    while (p < text.size() && (text[p] == '-' || text[p] == '+' || text[p] == ' ' ||
                               text[p] == '#' || text[p] == '0')) {
        spec += text[p++];
    }
    if (spec.size() > 6)
        return false;
    if (p < text.size() && IsDigit(text[p])) {
        size_t start = p;
        if (ReadNumber(text, p, MaxWidth) < 0)
            return false;
        spec.append(text.substr(start, p - start));
    }
    if (p < text.size() && text[p] == '.') {
        size_t start = p++;
        if (p < text.size() && IsDigit(text[p]) && ReadNumber(text, p, MaxPrecision) < 0)
            return false;
        spec.append(text.substr(start, p - start));
    }
    if (p >= text.size())
        return false;
    const char type = text[p];
    switch (type) {
    case 's':
        conv.Class = ArgClass::Text;
        break;
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        conv.Class = ArgClass::Whole;
        break;
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        conv.Class = ArgClass::Decimal;
        break;
    default:
        return false;
    }
    spec += type;
    conv.Begin = pos;
    conv.End = p + 1;
    conv.Type = type;
    conv.Spec = std::move(spec);
    return true;
}

// Splits a text into literal runs and conversions, numbering the arguments
// the way indexed formats do: a conversion without an index takes the
// argument after the one the previous conversion took.
std::vector<Piece> Parse(std::string_view text)
{
    std::vector<Piece> pieces;
    size_t literalStart = 0;
    int nextArg = 0;
    auto flushLiteral = [&](size_t end) {
        if (end > literalStart)
            pieces.push_back(Piece{false, text.substr(literalStart, end - literalStart), {}});
    };
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '%') {
            ++pos;
            continue;
        }
        if (pos + 1 < text.size() && text[pos + 1] == '%') {
            flushLiteral(pos + 1); // keeps one '%'
            pos += 2;
            literalStart = pos;
            continue;
        }
        Conversion conv;
        int explicitIndex = -1;
        if (!ParseConversion(text, pos, conv, explicitIndex)) {
            ++pos; // a lone '%' stays literal
            continue;
        }
        flushLiteral(pos);
        conv.ArgIndex = explicitIndex >= 0 ? explicitIndex : nextArg;
        nextArg = conv.ArgIndex + 1;
        pos = conv.End;
        literalStart = pos;
        pieces.push_back(Piece{true, {}, std::move(conv)});
    }
    flushLiteral(text.size());
    return pieces;
}

bool Fits(ArgClass cls, FormatArg::Kind kind)
{
    switch (cls) {
    case ArgClass::Text:
        return true; // numbers print in their plain form
    case ArgClass::Whole:
        return kind == FormatArg::Kind::Signed || kind == FormatArg::Kind::Unsigned;
    case ArgClass::Decimal:
        return kind != FormatArg::Kind::Text;
    }
    return false;
}

bool FitsArgs(const std::vector<Piece>& pieces, std::span<const FormatArg> args)
{
    for (const Piece& piece : pieces) {
        if (!piece.IsConversion)
            continue;
        const Conversion& conv = piece.Conv;
        if (conv.ArgIndex >= static_cast<int>(args.size()))
            return false;
        if (!Fits(conv.Class, args[conv.ArgIndex].GetKind()))
            return false;
    }
    return true;
}

std::string PlainForm(const FormatArg& arg)
{
    switch (arg.GetKind()) {
    case FormatArg::Kind::Text:
        return std::string(arg.Text());
    case FormatArg::Kind::Signed:
        return fmt::format("{}", arg.Signed());
    case FormatArg::Kind::Unsigned:
        return fmt::format("{}", arg.Unsigned());
    case FormatArg::Kind::Real:
        return fmt::format("{}", arg.Real());
    }
    return {};
}

// Fills one conversion whose argument is known to fit it.
std::string FillConversion(const Conversion& conv, const FormatArg& arg)
{
    // A bare %s or %d (no flags, width or precision) is the argument's plain
    // form; logs fill millions of them.
    if (conv.Spec.size() == 2 && (conv.Type == 's' || ((conv.Type == 'd' || conv.Type == 'i') &&
                                                       arg.GetKind() == FormatArg::Kind::Signed))) {
        return PlainForm(arg);
    }
    switch (conv.Class) {
    case ArgClass::Text:
        if (arg.GetKind() == FormatArg::Kind::Text)
            return fmt::sprintf(conv.Spec, arg.Text());
        return fmt::sprintf(conv.Spec, PlainForm(arg));
    case ArgClass::Whole:
        if (arg.GetKind() == FormatArg::Kind::Signed)
            return fmt::sprintf(conv.Spec, arg.Signed());
        return fmt::sprintf(conv.Spec, arg.Unsigned());
    case ArgClass::Decimal:
        switch (arg.GetKind()) {
        case FormatArg::Kind::Real:
            return fmt::sprintf(conv.Spec, arg.Real());
        case FormatArg::Kind::Signed:
            return fmt::sprintf(conv.Spec, static_cast<double>(arg.Signed()));
        case FormatArg::Kind::Unsigned:
            return fmt::sprintf(conv.Spec, static_cast<double>(arg.Unsigned()));
        case FormatArg::Kind::Text:
            break;
        }
        break;
    }
    throw fmt::format_error("argument does not fit the conversion");
}

// Strict: every conversion must be filled, or the result is false. Lenient:
// a conversion that cannot be filled is copied as it stands (its argument
// is missing) or shows its argument's plain form (its argument has another
// kind).
bool Render(std::string_view text, const std::vector<Piece>& pieces,
            std::span<const FormatArg> args, bool lenient, std::string& out)
{
    out.clear();
    for (const Piece& piece : pieces) {
        if (!piece.IsConversion) {
            out.append(piece.Literal);
            continue;
        }
        const Conversion& conv = piece.Conv;
        const bool present = conv.ArgIndex < static_cast<int>(args.size());
        if (present && Fits(conv.Class, args[conv.ArgIndex].GetKind())) {
            try {
                out += FillConversion(conv, args[conv.ArgIndex]);
                continue;
            } catch (const fmt::format_error&) {
                if (!lenient)
                    return false;
            }
        } else if (!lenient) {
            return false;
        }
        if (present) {
            out += PlainForm(args[conv.ArgIndex]);
        } else {
            out.append(text.substr(conv.Begin, conv.End - conv.Begin));
        }
    }
    return true;
}

std::map<int, ArgClass> UsedArgs(const std::vector<Piece>& pieces)
{
    std::map<int, ArgClass> used;
    for (const Piece& piece : pieces) {
        if (piece.IsConversion)
            used.try_emplace(piece.Conv.ArgIndex, piece.Conv.Class);
    }
    return used;
}

bool Matches(const std::vector<Piece>& textPieces, const std::vector<Piece>& englishPieces)
{
    const std::map<int, ArgClass> english = UsedArgs(englishPieces);
    std::set<int> seen;
    for (const Piece& piece : textPieces) {
        if (!piece.IsConversion)
            continue;
        auto it = english.find(piece.Conv.ArgIndex);
        if (it == english.end() || it->second != piece.Conv.Class)
            return false;
        seen.insert(piece.Conv.ArgIndex);
    }
    return seen.size() == english.size();
}

} // namespace

bool FormatConversionsMatch(std::string_view text, std::string_view english)
{
    return Matches(Parse(text), Parse(english));
}

namespace {

// The pieces of the texts formatted last. Logs and lists fill the same few
// texts over and over; a text is parsed again only when it has dropped out.
class ParseCache
{
  public:
    const std::vector<Piece>& PiecesOf(std::string_view text)
    {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].Used && entries_[i].Text == text)
                return Returned(i);
        }
        // The entry handed out last may still be in use by the caller.
        if (next_ == lastReturned_)
            next_ = (next_ + 1) % entries_.size();
        const size_t slot = next_;
        next_ = (next_ + 1) % entries_.size();
        Entry& entry = entries_[slot];
        entry.Text.assign(text);
        entry.Pieces = Parse(entry.Text);
        entry.Used = true;
        return Returned(slot);
    }

  private:
    struct Entry
    {
        std::string Text;
        std::vector<Piece> Pieces; // literals point into Text
        bool Used = false;
    };
    const std::vector<Piece>& Returned(size_t slot)
    {
        lastReturned_ = slot;
        return entries_[slot].Pieces;
    }

    // One call holds two entries at most: the one it asks for and the one it
    // asked for before, which is never the one replaced.
    std::array<Entry, 16> entries_;
    size_t next_ = 0;
    size_t lastReturned_ = SIZE_MAX;
};

} // namespace

std::string FormatCheckedArgs(std::string_view text, std::string_view english,
                              std::span<const FormatArg> args)
{
    thread_local ParseCache cache;
    const std::vector<Piece>& englishPieces = cache.PiecesOf(english);
    std::string out;
    if (text != english) {
        const std::vector<Piece>& textPieces = cache.PiecesOf(text);
        if (Matches(textPieces, englishPieces) && FitsArgs(textPieces, args) &&
            Render(text, textPieces, args, false, out)) {
            return out;
        }
    }
    if (FitsArgs(englishPieces, args) && Render(english, englishPieces, args, false, out))
        return out;
    Render(english, englishPieces, args, true, out);
    return out;
}

} // namespace kestrin
