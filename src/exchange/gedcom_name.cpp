/*
 * Takes a name value apart by its delimiters: first the part in double quotes, then the surname
 * between slashes, and what is left becomes the given name. A blank stands in for the part cut
 * out, so its neighbours do not run together, and runs of blanks are collapsed at the end. `Mary
 * "Polly" /Brown/ Sr` gives Familiar Polly, Surname Brown and Given "Mary Sr".
 */
#include "exchange/gedcom_name.h"

namespace kestrin {

namespace {

std::string_view TrimNamePart(std::string_view text)
{
    // The cast matters: where char is signed, UTF-8 bytes above 127 are negative and would be
    // trimmed as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string CollapseBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

} // namespace

std::string TextBetweenFirstAndLast(std::string_view text, char c)
{
    const size_t first = text.find(c);
    const size_t last = text.rfind(c);
    if (first == std::string_view::npos || last == first)
        return {};
    return std::string(text.substr(first + 1, last - first - 1));
}

std::string CutFirstToLast(std::string_view text, char c, char filler)
{
    const size_t first = text.find(c);
    const size_t last = text.rfind(c);
    if (first == std::string_view::npos || last == first)
        return std::string(text);
    std::string out(text.substr(0, first));
    out += filler;
    out += text.substr(last + 1);
    return out;
}

GedcomNameParts SplitGedcomName(std::string_view value)
{
    GedcomNameParts parts;
    parts.Familiar = std::string(TrimNamePart(TextBetweenFirstAndLast(value, '"')));
    const std::string withoutFamiliar(TrimNamePart(CutFirstToLast(value, '"', ' ')));
    parts.Surname = std::string(TrimNamePart(TextBetweenFirstAndLast(withoutFamiliar, '/')));
    const std::string rest(TrimNamePart(CutFirstToLast(withoutFamiliar, '/', ' ')));
    // A slash survives the cut just when the value held a single one, as in "Mary /Brown": what
    // follows it is the surname (Brown), what precedes it the given name (Mary).
    if (const size_t slash = rest.find('/'); slash != std::string::npos) {
        if (slash + 1 < rest.size())
            parts.Surname = std::string(TrimNamePart(std::string_view(rest).substr(slash + 1)));
        parts.Given = std::string(TrimNamePart(std::string_view(rest).substr(0, slash)));
        return parts;
    }
    parts.Given = CollapseBlanks(TrimNamePart(rest));
    return parts;
}

} // namespace kestrin
