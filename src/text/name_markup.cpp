#include "text/name_markup.h"

#include "text/markup.h"

#include <algorithm>

namespace kestrin {

namespace {

class PlainNameMarkup : public NameMarkup
{
  public:
    std::string Escape(std::string_view text) const override { return std::string(text); }
    std::string Bold(std::string_view text) const override { return std::string(text); }
    std::string Quoted(std::string_view text) const override
    {
        return "\"" + std::string(text) + "\"";
    }
    std::string Link(std::string_view, std::string_view text) const override
    {
        return std::string(text);
    }
    std::string Citations(const CitationMark&, const CitationMark&) const override { return {}; }
    std::string Finish(std::string text, std::string_view) const override { return text; }
    std::string Coloured(std::string_view text, int sex) const override
    {
        return WrapInColour(text, MarkupPlain, sex);
    }
    std::string_view PartnerJoin() const override { return " & "; }
    std::string UnionDate(std::string_view bracket) const override
    {
        return " " + std::string(bracket);
    }
    std::string Group(std::string text) const override { return text; }
    std::string Underlined(std::string_view text) const override { return std::string(text); }
};

// Marks joined by ",": the note's, the source's or both.
std::string JoinMarks(const std::string& note, const std::string& source)
{
    if (note.empty())
        return source;
    if (source.empty())
        return note;
    return note + "," + source;
}

class RtfNameMarkup : public PlainNameMarkup
{
  public:
    std::string Escape(std::string_view text) const override { return TextToRtf(text); }
    std::string Bold(std::string_view text) const override
    {
        return "\\b " + std::string(text) + "\\b0 ";
    }
    std::string Quoted(std::string_view text) const override
    {
        return "\\ldblquote " + std::string(text) + "\\rdblquote ";
    }
    // Raised small marks, kept on the name's line.
    std::string Citations(const CitationMark& note, const CitationMark& source) const override
    {
        const std::string marks = JoinMarks(note.Text, source.Text);
        if (marks.empty())
            return {};
        return "{\\fs14{\\*\\updnprop10000}\\up11{\\~" + marks + "}}";
    }
    bool WritesIndexEntries() const override { return true; }
    // The index entry is a hidden XE field, which ends at a double quote.
    std::string Finish(std::string text, std::string_view indexEntry) const override
    {
        text = "{" + text + "}";
        if (indexEntry.empty())
            return text;
        std::string entry(indexEntry);
        std::erase(entry, '"');
        return "{{\\v{\\xe " + entry + "}}" + text + "}";
    }
    std::string Coloured(std::string_view text, int sex) const override
    {
        return WrapInColour(text, MarkupRtf, sex);
    }
    std::string Group(std::string text) const override
    {
        return text.empty() ? text : "{" + text + "}";
    }
    std::string Underlined(std::string_view text) const override
    {
        return "\\ul " + std::string(text) + "\\ul0 ";
    }
};

class HtmlNameMarkup : public PlainNameMarkup
{
  public:
    std::string Escape(std::string_view text) const override { return MarkupToHtml(text, false); }
    std::string Bold(std::string_view text) const override
    {
        return "<b>" + std::string(text) + "</b>";
    }
    std::string Link(std::string_view target, std::string_view text) const override
    {
        return HtmlLink(target, text);
    }
    std::string Citations(const CitationMark& note, const CitationMark& source) const override
    {
        const auto linked = [this](const CitationMark& mark) {
            return mark.Text.empty() || mark.Target.empty() ? mark.Text
                                                            : Link(mark.Target, mark.Text);
        };
        const std::string marks = JoinMarks(linked(note), linked(source));
        if (marks.empty())
            return {};
        return "<sup>&nbsp;" + marks + "</sup>";
    }
    std::string Coloured(std::string_view text, int sex) const override
    {
        return WrapInColour(text, MarkupHtml, sex);
    }
    std::string_view PartnerJoin() const override { return " &amp; "; }
    std::string UnionDate(std::string_view bracket) const override
    {
        return "<span class=\"supp_dates\">" + std::string(bracket) + "</span>";
    }
    std::string Underlined(std::string_view text) const override
    {
        return "<u>" + std::string(text) + "</u>";
    }
};

} // namespace

const NameMarkup& NameMarkupOf(int markup)
{
    static const PlainNameMarkup plain;
    static const RtfNameMarkup rtf;
    static const HtmlNameMarkup html;
    if (markup == MarkupRtf)
        return rtf;
    if (markup == MarkupHtml)
        return html;
    return plain;
}

} // namespace kestrin
