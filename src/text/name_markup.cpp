/*
 * Builds display text for person names, couples, facts and record holders as plain text, RTF or
 * HTML. A caller picks a writer with NameMarkupOf and passes it to one of the Write functions,
 * which decide the content and order while the writer supplies the marks. Raw text goes through
 * Escape once, before any decoration, so Bold, Quoted, Link and the like expect text that is
 * already escaped and must not escape it again. StoredText and Date take raw text instead.
 * WriteCouple builds on WritePreferredName, which builds on WriteName. The writers hold no state,
 * so one shared object of each kind serves all calls.
 */
#include "text/name_markup.h"

#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Serves as the plain writer and as the base of the other two, which override only what differs. A
// change here therefore reaches further: RTF inherits Link, PartnerJoin, UnionDate and Date, and
// HTML inherits Quoted, Finish and Group.
class PlainNameMarkup : public NameMarkup
{
  public:
    std::string Escape(std::string_view text) const override { return std::string(text); }
    std::string Bold(std::string_view text) const override { return std::string(text); }
    std::string Quoted(std::string_view text) const override
    {
        return "\"" + std::string(text) + "\"";
    }
    // The target is dropped and only the text is kept, so a caller may ask for links without
    // checking the output kind.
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
    std::string StoredText(std::string_view text) const override
    {
        return MarkupToPlainText(text, true);
    }
    std::string Date(const DateParts& date) const override
    {
        std::string text;
        // Start "1900", Join '-' and End "1905" give "1900 - 1905". A nonzero Join other than '-'
        // gives " & ", and zero adds no separator.
        if (date.Substitute)
            text += "\xC2\xB1 "; // plus-minus sign
        text += date.Start;
        if (date.Join != 0)
            text += date.Join == '-' ? " - " : " & ";
        text += date.End;
        return text;
    }
};

// Two texts with the separator between them when both are there, else the
// one that is.
std::string JoinNonEmpty(const std::string& first, const std::string& second,
                         std::string_view separator)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    std::string out = first;
    out += separator;
    out += second;
    return out;
}

// Marks joined by ",": the note's, the source's or both.
std::string JoinMarks(const std::string& note, const std::string& source)
{
    return JoinNonEmpty(note, source, ",");
}

class RtfNameMarkup : public PlainNameMarkup
{
  public:
    std::string Escape(std::string_view text) const override { return TextToRtf(text); }
    std::string Bold(std::string_view text) const override
    {
        // The space after each control word ends it and is not shown by an RTF reader. Without it,
        // a name starting with a letter would be read as part of the control word.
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
        // The braces confine the small size and the raised position to the marks, so text written
        // after them keeps its own format.
        return "{\\fs14{\\*\\updnprop10000}\\up11{\\~" + marks + "}}";
    }
    // WriteName builds an index entry only when this is true and the IndexEntry option is set.
    bool WritesIndexEntries() const override { return true; }
    // The index entry is a hidden XE field, which ends at a double quote.
    std::string Finish(std::string text, std::string_view indexEntry) const override
    {
        // The outer braces keep the hidden field and the visible name together as one group. Text
        // "Ann" with entry "Smith, Ann [5]" becomes "{{\v{\xe Smith, Ann [5]}}{Ann}}".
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
        // Empty text stays empty instead of becoming "{}", because WriteCouple tests captions for
        // emptiness to decide on the "&".
        return text.empty() ? text : "{" + text + "}";
    }
    std::string Underlined(std::string_view text) const override
    {
        return "\\ul " + std::string(text) + "\\ul0 ";
    }
    std::string StoredText(std::string_view text) const override { return TextToRtf(text); }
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
        // A mark becomes a link only when it has both text and a target. An empty mark must stay
        // empty, or JoinMarks would put a comma beside nothing.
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
        // No leading space is written here, unlike the inherited plain form.
        return "<span class=\"supp_dates\">" + std::string(bracket) + "</span>";
    }
    std::string Underlined(std::string_view text) const override
    {
        return "<u>" + std::string(text) + "</u>";
    }
    // Passes true where Escape passes false, so the two are not interchangeable for HTML, whereas
    // RTF converts both the same way.
    std::string StoredText(std::string_view text) const override
    {
        return MarkupToHtml(text, true);
    }
    // A translated month name or abbreviation may hold characters that mean
    // something in HTML.
    std::string Date(const DateParts& date) const override
    {
        std::string text;
        if (date.Substitute)
            text += "&plusmn; ";
        text += EscapeHtml(date.Start);
        if (date.Join != 0)
            text += date.Join == '-' ? " - " : " &amp; ";
        text += EscapeHtml(date.End);
        return text;
    }
};

} // namespace

// Any value other than the RTF and HTML constants gets the plain writer. The objects are built on
// the first call and live until the program ends, so callers may keep the reference.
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

namespace {

// Joins surname and given names in a display order; the separator stands
// only between two non-empty parts. An unknown order gives nothing.
std::string JoinNameParts(const std::string& surname, const std::string& given, int32_t order)
{
    std::string_view separator;
    bool givenFirst = false;
    // For surname "Smith" and given name "Ann", orders 0 to 3 give "Smith, Ann", "Smith Ann",
    // "Ann, Smith" and "Ann Smith".
    switch (order) {
    case 0:
        separator = ", ";
        break;
    case 1:
        separator = " ";
        break;
    case 2:
        separator = ", ";
        givenFirst = true;
        break;
    case 3:
        separator = " ";
        givenFirst = true;
        break;
    default:
        return {};
    }
    return givenFirst ? JoinNonEmpty(given, surname, separator)
                      : JoinNonEmpty(surname, given, separator);
}

// "title", "suffix" or "title/suffix".
std::string TitleSuffixTag(const std::string& title, const std::string& suffix)
{
    return JoinNonEmpty(title, suffix, "/");
}

// The note and source marks after a name ("N12", "S3"), each with the page
// it links to when there is one; empty when the name cites neither.
std::string CitationMarks(const NameParts& name, const NameMarkup& markup,
                          const NameTargets* targets)
{
    CitationMark note;
    CitationMark source;
    // An id of 0 means no citation, and its mark stays empty. Without targets the mark is still
    // written, only with no page to link to.
    if (name.NoteId != 0) {
        note.Text = markup.Escape(GetGeneralStr("STR_NOTEABBREV")) + std::to_string(name.NoteId);
        if (targets != nullptr)
            note.Target = targets->Note;
    }
    if (name.SourceId != 0) {
        source.Text =
            markup.Escape(GetGeneralStr("STR_SOURCEABBREV")) + std::to_string(name.SourceId);
        if (targets != nullptr)
            source.Target = targets->Source;
    }
    return markup.Citations(note, source);
}

} // namespace

// The name is composed here from its parts in the order chosen; every mark
// of the output kind comes from its writer.
std::string WriteName(const NameMarkup& markup, const NameParts& name, uint16_t options,
                      const NameTargets* targets)
{
    namespace opt = name_options;

    // 1. The pieces, escaped for the markup.
    std::string surname = markup.Escape(name.Surname);
    std::string given = markup.Escape(name.Given);
    const std::string familiar = markup.Escape(name.Familiar);
    const std::string title = markup.Escape(name.Title);
    const std::string suffix = markup.Escape(name.Suffix);
    // These copies are taken before the options clear, embolden or extend the names, so the index
    // entry is free of display choices.
    const std::string indexSurname = surname;
    std::string indexGiven = given;

    // 2.-4.
    if (options & opt::NoSurname)
        surname.clear();
    // An empty surname must not be made bold: the marks alone would count as text, and
    // JoinNameParts would add a separator for a missing name.
    if ((options & opt::BoldSurname) && !surname.empty())
        surname = markup.Bold(surname);
    if ((options & opt::Familiar) && !familiar.empty())
        given += " (" + markup.Quoted(familiar) + ")";

    // 5. The index entry keeps the surname and always shows the familiar
    // name, in the name's own order.
    const bool indexed = markup.WritesIndexEntries() && (options & opt::IndexEntry);
    std::string indexEntry;
    if (indexed) {
        if (!familiar.empty())
            indexGiven += " (" + familiar + ")";
        indexEntry = JoinNameParts(indexSurname, indexGiven, name.Order);
    }

    // 6.-9.
    const int32_t order = (options & opt::GivenFirst)     ? 3
                          : (options & opt::SurnameFirst) ? 0
                                                          : name.Order;
    // GivenFirst wins when both order options are set. Either one overrides the name's own order
    // for the visible text only, not for the index entry.
    std::string text = JoinNameParts(surname, given, order);
    const std::string tag = TitleSuffixTag(title, suffix);
    if ((options & opt::TitleSuffix) && !tag.empty())
        text += " [" + tag + "]";
    // The placeholder is used only if neither a name part nor a shown tag was written. An unknown
    // order also leads here, as JoinNameParts then returns nothing.
    if (text.empty())
        text = markup.Escape(GetGeneralStr("STR_NAMELESS"));

    // 10.-13.
    if (indexed && !tag.empty())
        indexEntry += " [" + tag + "]";
    // The link wraps the name and its title tag but is closed before the id and the citations are
    // added. Citation marks can be links themselves, and HTML links must not nest.
    if ((options & opt::Link) && targets != nullptr && !targets->Person.empty())
        text = markup.Link(targets->Person, text);
    if (options & opt::PersonId)
        text += " [" + std::to_string(name.PersonId) + "]";
    if (options & opt::Citations)
        text += CitationMarks(name, markup, targets);

    // 14.
    if (!indexEntry.empty())
        indexEntry += " [" + std::to_string(name.PersonId) + "]";
    // Finish comes last because the RTF form encloses everything written so far, citations
    // included, in one group.
    return markup.Finish(std::move(text), indexEntry);
}

// A null name gives empty text. A surname equal to the unnamed text, compared before escaping, is
// written alone: the options are ignored, so it gets no id, link, citation or index entry.
std::string WritePreferredName(const NameMarkup& markup, const NameParts* name, uint16_t options,
                               const NameTargets* targets)
{
    if (name == nullptr)
        return {};
    const std::string unnamed = GetGeneralStr("STR_UNNAMED");
    return markup.Group(name->Surname == unnamed ? markup.Escape(unnamed)
                                                 : WriteName(markup, *name, options, targets));
}

std::string WriteCouple(const NameMarkup& markup, const CoupleParts& couple, uint16_t options)
{
    // Each partner's name (or the placeholder), coloured on request, joined
    // by "&".
    const std::string placeholder = markup.Escape(GetGeneralStr("STR_NDEFPARTNR"));
    std::string captions[2];
    // An unknown partner gets the placeholder, while a known partner without a name leaves the
    // caption empty. Colour goes on last, around the finished caption, so it covers the
    // placeholder too.
    for (int i = 0; i < 2; ++i) {
        const PartnerParts& partner = couple.Partners[i];
        if (!partner.Known)
            captions[i] = placeholder;
        else if (partner.Name)
            captions[i] = WritePreferredName(markup, &*partner.Name, options, &partner.Targets);
        if (options & name_options::ColourBySex)
            captions[i] = markup.Coloured(captions[i], partner.Sex);
    }
    // The "&" needs a caption on both sides; otherwise the one that exists stands alone.
    std::string text = captions[0].empty() || captions[1].empty()
                           ? captions[0] + captions[1]
                           : captions[0] + std::string(markup.PartnerJoin()) + captions[1];

    // The bracket is escaped piece by piece here, so UnionDate receives finished markup and only
    // places it.
    if ((options & name_options::UnionDate) && !couple.UnionDate.empty())
        text += markup.UnionDate("[" + markup.Escape(GetGeneralStr("STR_MARRYABBREV")) + ": " +
                                 markup.Escape(couple.UnionDate) + "]");
    // A couple has no family id.
    if ((options & name_options::FamilyId) && couple.FamilyId != 0)
        text += " [" + markup.Escape(GetGeneralStr("STR_FIDABBREV")) + ":" +
                std::to_string(couple.FamilyId) + "]";
    return text;
}

std::string WriteFact(const NameMarkup& markup, const FactParts& fact, uint16_t options)
{
    namespace opt = fact_options;
    // The label is a code table text from a language file or the user's own
    // type name, so it is escaped like every stored text (plain text has
    // neither escapes nor marks).
    const std::string text = markup.Escape(fact.Text);
    if (!(options & opt::Label))
        return text;
    std::string label = markup.Escape(fact.Label);
    // Underline goes inside bold, so HTML gives "<b><u>Born</u></b>", and the punctuation added
    // afterwards stays undecorated.
    if (options & opt::UnderlineLabel)
        label = markup.Underlined(label);
    if (options & opt::BoldLabel)
        label = markup.Bold(label);
    // Label "Born" with text "1900" gives "Born: 1900"; without text it closes as "Born."
    return text.empty() ? label + "." : label + ": " + text;
}

std::string WriteHolder(const NameMarkup& markup, const HolderParts& holder)
{
    std::string text = markup.Escape(holder.Name);
    // The stop is applied before the address is added, so that it follows the name.
    EnsureFullStop(text);
    const std::string address = markup.Escape(holder.Address);
    if (!address.empty())
        text += " " + address;
    // The detail is trimmed while still raw, before conversion can turn its outer spaces into
    // markup. The second full stop call then works on the whole text, so it concerns the end of
    // the detail.
    if (!holder.Detail.empty()) {
        text += " " + markup.StoredText(Trim(holder.Detail));
        EnsureFullStop(text);
    }
    return text;
}

} // namespace kestrin
