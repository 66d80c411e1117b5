/*
 * Turns records into finished name, caption, fact, repository and date text in one output kind.
 * The formatters take plain parts or plain text from the records or the caption helpers, pick the
 * writer of the kind with NameMarkupOf and let it add the marks or escape the text. Names and
 * captions first get their link targets from TargetsOf. The four family and couple variants meet
 * in WriteCaption, and FormatPersonName goes on to FormatPreferredName after its lookup. Nothing
 * is kept between calls.
 */
#include "reports/framework/name_texts.h"

#include "model/access.h"
#include "model/preferred_names.h"
#include "text/name_markup.h"

namespace kestrin {

namespace {

// The pages a name links to: the person's with the option Link, the cited
// note's and source's with the option Citations; none without pages.
NameTargets TargetsOf(const NameParts& name, uint16_t options, const PageTargets* pages)
{
    NameTargets targets;
    if (pages == nullptr)
        return targets;
    // PageOf must be set before pages is passed with Link or Citations, because calling an empty
    // std::function throws std::bad_function_call.
    if (options & name_options::Link)
        targets.Person = pages->PageOf('P', name.PersonId);
    if (options & name_options::Citations) {
        // Id 0 means nothing is cited, so no page is asked for. With Citations alone, a name with
        // NoteId 12 and SourceId 0 gets a note target and nothing else.
        if (name.NoteId != 0)
            targets.Note = pages->PageOf('N', name.NoteId);
        if (name.SourceId != 0)
            targets.Source = pages->PageOf('S', name.SourceId);
    }
    return targets;
}

// The couple is taken by value because the targets are written into its partners before the writer
// sees them.
std::string WriteCaption(std::optional<CoupleParts> couple, int markup, uint16_t options,
                         const PageTargets* pages)
{
    if (!couple)
        return {};
    for (PartnerParts& partner : couple->Partners) {
        // A partner without a name has no ids to look up and keeps its targets as they came.
        if (partner.Name)
            partner.Targets = TargetsOf(*partner.Name, options, pages);
    }
    return WriteCouple(NameMarkupOf(markup), *couple, options);
}

} // namespace

std::string FormatNameText(const GenName& name, int markup, uint16_t options,
                           const PageTargets* pages)
{
    const NameParts parts = name.Parts();
    const NameTargets targets = TargetsOf(parts, options, pages);
    return WriteName(NameMarkupOf(markup), parts, options, &targets);
}

std::string FormatPreferredName(const GenName* name, int markup, uint16_t options,
                                const PageTargets* pages)
{
    if (name == nullptr)
        return {};
    const NameParts parts = name->Parts();
    const NameTargets targets = TargetsOf(parts, options, pages);
    return WritePreferredName(NameMarkupOf(markup), &parts, options, &targets);
}

std::string FormatPersonName(const NAMEMULTIMAP* names, RecordId personId, int markup,
                             uint16_t options, const PageTargets* pages)
{
    if (names == nullptr)
        return {};
    return FormatPreferredName(GetPreferredName(*names, personId), markup, options, pages);
}

std::string FormatFamilyName(const RecordStore& store, RecordId familyId, int markup,
                             uint16_t options, const PageTargets* pages)
{
    // The options are used twice, for collecting the parts and for writing them, so both calls
    // must get the same word.
    return WriteCaption(FamilyCaptionParts(store, nullptr, familyId, options), markup, options,
                        pages);
}

std::string FormatFamilyName(const RecordStore& store, const PreferredNames& names,
                             RecordId familyId, int markup, uint16_t options,
                             const PageTargets* pages)
{
    return WriteCaption(FamilyCaptionParts(store, &names, familyId, options), markup, options,
                        pages);
}

std::string FormatCoupleName(const RecordStore& store, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages)
{
    return WriteCaption(CoupleCaptionParts(&store.Names, nullptr, person1, person2), markup,
                        options, pages);
}

std::string FormatCoupleName(const PreferredNames& names, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages)
{
    // The ready table takes the place that store.Names has in the other overload; each overload
    // gives one name source and null for the other.
    return WriteCaption(CoupleCaptionParts(nullptr, &names, person1, person2), markup, options,
                        pages);
}

std::string FormatFactText(const GenFact& fact, int markup, uint16_t options)
{
    return WriteFact(NameMarkupOf(markup), fact.Parts(options), options);
}

std::string FormatHolderName(const GenHolder& holder, int markup, bool withAbbreviation)
{
    // The text carries no marks of its own, so escaping is the whole work. Without it a brace in a
    // name would be read as RTF, or a "<" as HTML.
    return NameMarkupOf(markup).Escape(holder.GetNameText(withAbbreviation));
}

std::string FormatHolderAddress(const GenHolder& holder, int markup, bool withContacts)
{
    return NameMarkupOf(markup).Escape(holder.GetAddressText(withContacts));
}

std::string FormatHolderText(const GenHolder& holder, int markup)
{
    return WriteHolder(NameMarkupOf(markup), holder.Parts());
}

std::string FormatDateText(const GenDate& date, int markup)
{
    return NameMarkupOf(markup).Date(date.Parts(false));
}

} // namespace kestrin
