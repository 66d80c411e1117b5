/*
 * Turns texts into the one-line form of a language file value and back. One pair of functions
 * swaps line breaks for a three-character marker and another pair swaps tabs for a backslash and a
 * t; the replacements go through one search helper, except that encoding line breaks walks the
 * text itself to treat CR LF as one break. The line break pair also trims, so a tab at either end
 * of a text survives only when tabs are encoded before line breaks and decoded after them. No
 * state is kept between calls.
 */
#include "text/language_file.h"

namespace kestrin {

namespace {

// Copies the stretch before each hit, then the replacement, and searches on behind the hit in the
// input, so inserted text is never searched again. With "#|#" replaced by a line feed, "a#|#b" has
// its hit at 1, resumes at 4 and copies the tail "b". Overlapping markers are taken from the left:
// "#|#|#" gives a line feed followed by "|#". The searched text must not be empty, since the
// position would then never advance; the callers here pass fixed markers.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            // When a marker ends the text, pos equals its size here and substr gives an empty
            // view, so nothing is appended.
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
}

} // namespace

// The result is a view into the caller's characters, so it must not outlive them. A value of
// nothing but blanks is used up by the first loop and comes back empty.
std::string_view TrimLanguageValue(std::string_view value)
{
    // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char is
    // signed, count as 32 or less and be trimmed away.
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= 32) {
        value.remove_prefix(1);
    }
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= 32) {
        value.remove_suffix(1);
    }
    return value;
}

std::string StripLanguageComment(std::string_view value)
{
    // The first pair of slashes decides, wherever it stands. A value that begins with it gives an
    // empty text.
    const std::size_t comment = value.find("//");
    if (comment == std::string_view::npos) {
        return std::string(value);
    }
    // The blanks between the text and the note go with the note: in a value with "Save", a space
    // and then a note, the cut leaves "Save " and the trim makes it "Save". The branch above does
    // not trim.
    return std::string(TrimLanguageValue(value.substr(0, comment)));
}

std::string EncodeLanguageText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // The line feed of a CR LF pair is skipped here; otherwise one Windows line break
            // would be written as two markers. The bound check covers a CR that is the last
            // character.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "#|#";
        } else if (c == '\n') {
            out += "#|#";
        } else {
            out += c;
        }
    }
    // Line breaks are markers by now, so those at the ends of the text survive the trim and only
    // blanks are lost: a line feed followed by "Hi " becomes "#|#Hi".
    return std::string(TrimLanguageValue(out));
}

std::string DecodeLanguageText(std::string_view value)
{
    // The trim has to come before the replacement. A decoded line feed is character 10 and would
    // be trimmed itself if it stood at an end of the text.
    return ReplaceAll(TrimLanguageValue(value), "#|#", "\n");
}

// Nothing is trimmed here, so a tab at the start or end of a message is kept as its two-character
// form.
std::string EncodeLanguageTabs(std::string_view text) { return ReplaceAll(text, "\t", "\\t"); }

std::string DecodeLanguageTabs(std::string_view value) { return ReplaceAll(value, "\\t", "\t"); }

} // namespace kestrin
