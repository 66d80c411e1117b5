#include "model/display_texts.h"

#include "model/code_tables.h"
#include "model/records.h"
#include "text/markup.h"
#include "text/name_markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <string>

namespace kestrin {

uint16_t DisplaySettings::NameOptions(uint16_t options) const
{
    if (!(options & name_options::PersonIdWhenShown))
        return options;
    const auto settled = static_cast<uint16_t>(options & ~name_options::PersonIdWhenShown);
    return ShowPersonIds ? static_cast<uint16_t>(settled | name_options::PersonId) : settled;
}

namespace {

// Joins surname and given names in a display order; the separator stands
// only between two non-empty parts. An unknown order gives nothing.
std::string JoinNameParts(const std::string& surname, const std::string& given, int32_t order)
{
    std::string_view separator;
    bool givenFirst = false;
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
    const std::string& first = givenFirst ? given : surname;
    const std::string& second = givenFirst ? surname : given;
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    std::string out = first;
    out += separator;
    out += second;
    return out;
}

// "title", "suffix" or "title/suffix".
std::string TitleSuffixTag(const std::string& title, const std::string& suffix)
{
    if (suffix.empty())
        return title;
    if (title.empty())
        return suffix;
    return title + "/" + suffix;
}

// The note and source marks after a name ("N12", "S3"), each with the page
// it links to when there are pages; empty when the name cites neither.
std::string CitationMarks(const GenName& name, const NameMarkup& markup, const PageTargets* pages)
{
    CitationMark note;
    CitationMark source;
    if (name.NoteID != 0) {
        note.Text = markup.Escape(GetGeneralStr("STR_NOTEABBREV")) + std::to_string(name.NoteID);
        if (pages != nullptr)
            note.Target = pages->PageOf('N', name.NoteID);
    }
    if (name.SourceID != 0) {
        source.Text =
            markup.Escape(GetGeneralStr("STR_SOURCEABBREV")) + std::to_string(name.SourceID);
        if (pages != nullptr)
            source.Target = pages->PageOf('S', name.SourceID);
    }
    return markup.Citations(note, source);
}

} // namespace

// The name is composed here from its parts in the order chosen; every mark
// of the output kind comes from its writer (text/name_markup.h).
std::string GenName::FormatText(int markupKind, uint16_t options, const PageTargets* pages) const
{
    namespace opt = name_options;
    const NameMarkup& markup = NameMarkupOf(markupKind);

    // 1. The pieces, escaped for the markup.
    std::string surname = markup.Escape(Surname);
    std::string given = markup.Escape(Given);
    const std::string familiar = markup.Escape(Familiar);
    const std::string title = markup.Escape(Title);
    const std::string suffix = markup.Escape(Suffix);
    const std::string indexSurname = surname;
    std::string indexGiven = given;

    // 2.-4.
    if (options & opt::NoSurname)
        surname.clear();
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
        indexEntry = JoinNameParts(indexSurname, indexGiven, DisplayAs);
    }

    // 6.-9.
    const int32_t order = (options & opt::GivenFirst)     ? 3
                          : (options & opt::SurnameFirst) ? 0
                                                          : DisplayAs;
    std::string text = JoinNameParts(surname, given, order);
    const std::string tag = TitleSuffixTag(title, suffix);
    if ((options & opt::TitleSuffix) && !tag.empty())
        text += " [" + tag + "]";
    if (text.empty())
        text = markup.Escape(GetGeneralStr("STR_NAMELESS"));

    // 10.-13.
    if (indexed && !tag.empty())
        indexEntry += " [" + tag + "]";
    if ((options & opt::Link) && pages != nullptr)
        text = markup.Link(pages->PageOf('P', PersonID), text);
    if (options & opt::PersonId)
        text += " [" + std::to_string(PersonID) + "]";
    if (options & opt::Citations)
        text += CitationMarks(*this, markup, pages);

    // 14.
    if (!indexEntry.empty())
        indexEntry += " [" + std::to_string(PersonID) + "]";
    return markup.Finish(std::move(text), indexEntry);
}

std::string GenName::GetText(uint16_t options) const
{
    return FormatText(MarkupPlain, options);
}

std::string GenFact::FormatText(int markup, uint16_t options) const
{
    namespace opt = fact_options;
    const bool userType =
        IsFamilyFact() ? Type == codes::FamilyUserDefined : Type == codes::PersonalUserDefined;

    // 1. Pieces.
    const std::string place = (options & opt::NoPlace) ? std::string() : Place;
    std::string date = (options & opt::DateFirst) ? Date.GetText() : std::string();
    std::string detail;
    if (!(options & opt::NoDetail))
        detail = userType ? GetDetailText() : Detail;

    // 2. Label.
    std::string label;
    if (options & opt::Label) {
        if (userType) {
            label = GetUserType();
        } else {
            label = IsFamilyFact() ? FamilyFacts().Label(Type) : PersonalFacts().Label(Type);
        }
    }

    // 3.-4. "date, place / detail."
    std::string body = place;
    if (!place.empty() && !detail.empty())
        body += " / ";
    body += detail;
    if (!date.empty() && !body.empty())
        date += ", ";
    std::string text = TrimRight(date + body);
    EnsureFullStop(text);

    // 5. The label is a code table text from a language file or the user's
    // own type name, so it is escaped like every stored text (plain text
    // has neither escapes nor marks).
    const NameMarkup& marks = NameMarkupOf(markup);
    text = marks.Escape(text);
    label = marks.Escape(label);
    if (options & opt::UnderlineLabel)
        label = marks.Underlined(label);
    if (options & opt::BoldLabel)
        label = marks.Bold(label);

    // 6.
    if (!(options & opt::Label))
        return text;
    return text.empty() ? label + "." : label + ": " + text;
}

std::string GenHolder::GetNameText(int markup, bool withAbbreviation) const
{
    std::string text = Name;
    if (withAbbreviation && !Abbreviation.empty())
        text += " [" + Abbreviation + "]";
    return EscapeForMarkup(text, markup);
}

namespace {

// The items of a "|"-list, each trimmed, joined by ", "; runs of "|" give
// no empty items.
std::string JoinListItems(std::string_view list)
{
    std::string out;
    Tokenizer items(list, "|");
    for (std::string item = items.NextToken(); !item.empty(); item = items.NextToken()) {
        if (!out.empty())
            out += ", ";
        out += Trim(item);
    }
    return out;
}

} // namespace

std::string GenHolder::GetAddressText(int markup, bool withContacts) const
{
    std::string text = AddressLine1;
    for (const std::string* line : {&AddressLine2, &AddressLine3, &AddressLine4, &AddressLine5}) {
        if (!line->empty())
            text = AppendCommaSeparator(text) + *line;
    }
    text = Trim(text);

    if (withContacts && (!Phone.empty() || !Email.empty() || !URL.empty())) {
        EnsureFullStop(text);
        bool written = false;
        const std::pair<const std::string*, std::string_view> contacts[] = {
            {&Phone, "STR_PHONE"}, {&Email, "STR_EMAIL"}, {&URL, "STR_WEBSITE"}};
        for (const auto& [list, labelKey] : contacts) {
            if (list->empty())
                continue;
            if (written)
                EnsureFullStop(text);
            text += " " + GetGeneralStr(labelKey) + ": " + JoinListItems(*list);
            written = true;
        }
    }
    EnsureFullStop(text);
    return EscapeForMarkup(text, markup);
}

std::string GenHolder::GetFullText(int markup) const
{
    std::string text = GetNameText(markup, true);
    EnsureFullStop(text);
    const std::string address = GetAddressText(markup, true);
    if (!address.empty())
        text += " " + address;
    if (!Detail.empty()) {
        const std::string detail = Trim(Detail);
        std::string converted;
        if (markup == MarkupRtf) {
            converted = TextToRtf(detail);
        } else if (markup == MarkupHtml) {
            converted = MarkupToHtml(detail, true);
        } else {
            converted = MarkupToPlainText(detail, true);
        }
        text += " " + converted;
        EnsureFullStop(text);
    }
    return text;
}

} // namespace kestrin
