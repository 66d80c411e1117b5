#pragma once

// The marks that display names, captions, facts, repositories and dates are
// written with, one writer per output kind behind one interface, and the
// writing of those texts from their plain parts. The records hand their parts
// (GenName::Parts, the family captions of model/display_names.h, GenFact::Parts,
// GenHolder's texts, GenDate::Parts); the reports and the web pages choose the
// writer of their output kind (reports/framework/name_texts.h) and the web
// pages add the pages names link to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Bits of the option word of a name (WriteName). The family and couple
// captions use the four highest bits of the same word for themselves.
namespace name_options {
inline constexpr uint16_t BoldSurname = 0x0001;       // RTF and HTML
inline constexpr uint16_t Familiar = 0x0002;          // ("familiar") after the given names
inline constexpr uint16_t TitleSuffix = 0x0004;       // [title/suffix]
inline constexpr uint16_t PersonId = 0x0008;          // [id]
inline constexpr uint16_t PersonIdWhenShown = 0x0010; // [id] while ShowPersonIds is on (see
                                                      // DisplaySettings::NameOptions)
inline constexpr uint16_t Citations = 0x0020;         // note and source marks, RTF and HTML
inline constexpr uint16_t Link = 0x0040;              // HTML: link to the person's page
inline constexpr uint16_t GivenFirst = 0x0080;        // "Given Surname" whatever the name says
inline constexpr uint16_t SurnameFirst = 0x0100;      // "Surname, Given" (without GivenFirst)
inline constexpr uint16_t NoSurname = 0x0200;
inline constexpr uint16_t IndexEntry = 0x0400;  // RTF: hidden index entry before the name
inline constexpr uint16_t ColourBySex = 0x0800; // family and couple captions
inline constexpr uint16_t UnionDate = 0x1000;   // family captions
inline constexpr uint16_t ManFirst = 0x2000;    // family captions
inline constexpr uint16_t FamilyId = 0x4000;    // family captions
inline constexpr uint16_t Default = 0x0016;     // plain window texts
} // namespace name_options

// Bits of the option word of a fact's text (WriteFact).
namespace fact_options {
inline constexpr uint16_t Label = 0x0001;
inline constexpr uint16_t DateFirst = 0x0002;
inline constexpr uint16_t BoldLabel = 0x0004;      // RTF and HTML, with Label
inline constexpr uint16_t UnderlineLabel = 0x0008; // RTF and HTML, with Label
inline constexpr uint16_t NoPlace = 0x0010;
inline constexpr uint16_t NoDetail = 0x0020;
} // namespace fact_options

// A date's text taken apart: its parts' plain texts and how they are joined.
struct DateParts
{
    bool Substitute = false; // shown after a plus-minus sign
    std::string Start;
    std::string End;
    // The join between the two parts when both are there: '-' a range, '&'
    // two dates of one event.
    char Join = 0;
};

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
    // A stored text with inline markup (a repository's detail) in this kind.
    virtual std::string StoredText(std::string_view text) const = 0;
    // A date's text: plain in RTF, escaped in HTML.
    virtual std::string Date(const DateParts& date) const = 0;
};

// The writer of a markup kind: MarkupRtf, MarkupHtml, any other plain text.
const NameMarkup& NameMarkupOf(int markup);

// A name record's plain parts as stored (views into the record) and the
// order the record shows them in.
struct NameParts
{
    std::string_view Surname;
    std::string_view Given;
    std::string_view Familiar;
    std::string_view Title;
    std::string_view Suffix;
    // 0 "Surname, Given", 1 "Surname Given", 2 "Given, Surname", 3 "Given
    // Surname"; any other order shows neither.
    int32_t Order = 0;
    uint32_t PersonId = 0;
    uint32_t NoteId = 0;
    uint32_t SourceId = 0;
};

// The pages a name links to where the output has links: the person's (the
// option Link) and those of the cited note and source. Empty for none.
struct NameTargets
{
    std::string Person;
    std::string Note;
    std::string Source;
};

// A name with the option bits of name_options. PersonIdWhenShown is settled
// by the caller (DisplaySettings::NameOptions): left in, it shows no id.
std::string WriteName(const NameMarkup& markup, const NameParts& name, uint16_t options,
                      const NameTargets* targets = nullptr);
// A person's preferred name as its own group; a name whose surname is the
// "unnamed" word shows that word alone; no name (null) gives an empty text.
std::string WritePreferredName(const NameMarkup& markup, const NameParts* name, uint16_t options,
                               const NameTargets* targets = nullptr);

// One side of a family or couple caption.
struct PartnerParts
{
    // False for a partner not known: the caption shows a placeholder.
    bool Known = false;
    // The partner's preferred name; none gives an empty caption.
    std::optional<NameParts> Name;
    int Sex = 0;
    NameTargets Targets;
};

// A family's or couple's caption taken apart: the partners in the order
// shown, the plain union date (empty for none) and the family's id (0 for a
// couple).
struct CoupleParts
{
    PartnerParts Partners[2];
    std::string UnionDate;
    uint32_t FamilyId = 0;
};

// "prime & partner" with the options ColourBySex, UnionDate and FamilyId.
std::string WriteCouple(const NameMarkup& markup, const CoupleParts& couple, uint16_t options);

// A fact's display text taken apart: its plain label (empty without the
// option Label) and its plain text "date, place / detail.".
struct FactParts
{
    std::string Label;
    std::string Text;
};

// The fact's text with the option bits of fact_options: "Label: text." or
// the text alone without Label.
std::string WriteFact(const NameMarkup& markup, const FactParts& fact, uint16_t options);

// A repository's full text taken apart: its plain name with the
// abbreviation, its plain address with the contacts, and its stored detail.
struct HolderParts
{
    std::string Name;
    std::string Address;
    std::string_view Detail;
};

// "Name [abbreviation]. Address. Detail."
std::string WriteHolder(const NameMarkup& markup, const HolderParts& holder);

} // namespace kestrin
