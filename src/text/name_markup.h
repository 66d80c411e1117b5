#pragma once

// The marks that display names and their captions are written with, one
// writer per output kind behind one interface. The model composes a name
// from its plain parts in the order it chose (GenName::FormatText and the
// family captions) and asks the writer of the output kind for every mark:
// escaping, bold, quotes, links, citation marks, colours and the RTF group
// with its hidden index entry.

#include <string>
#include <string_view>

namespace kestrin {

// A citation after a name: its mark ("N12") and the page it links to in
// HTML (empty for none).
struct CitationMark
{
    std::string Text;
    std::string Target;
};

class NameMarkup
{
  public:
    virtual ~NameMarkup() = default;

    // A stored or looked-up text made safe for this kind (EscapeForMarkup).
    virtual std::string Escape(std::string_view text) const = 0;
    // Bold text; the familiar name's quotes.
    virtual std::string Bold(std::string_view text) const = 0;
    virtual std::string Quoted(std::string_view text) const = 0;
    // A link to a page where the kind has links; the text alone elsewhere.
    virtual std::string Link(std::string_view target, std::string_view text) const = 0;
    // The note and source marks after a name, joined by ","; empty when both
    // are; nothing in plain text.
    virtual std::string Citations(const CitationMark& note, const CitationMark& source) const = 0;
    // True when names carry a hidden index entry (RTF).
    virtual bool WritesIndexEntries() const { return false; }
    // The finished name: in RTF a group, after the hidden index entry when
    // there is one (indexEntry is escaped already).
    virtual std::string Finish(std::string text, std::string_view indexEntry) const = 0;
    // A partner's caption in the colour of a birth sex (WrapInColour).
    virtual std::string Coloured(std::string_view text, int sex) const = 0;
    // The "&" between two partners.
    virtual std::string_view PartnerJoin() const = 0;
    // A bracketed union date after a couple's names.
    virtual std::string UnionDate(std::string_view bracket) const = 0;
    // A caption of a preferred name as its own group (RTF).
    virtual std::string Group(std::string text) const = 0;
    // A fact's label, underlined or bold.
    virtual std::string Underlined(std::string_view text) const = 0;
};

// The writer of a markup kind: MarkupRtf, MarkupHtml, any other plain text.
const NameMarkup& NameMarkupOf(int markup);

} // namespace kestrin
