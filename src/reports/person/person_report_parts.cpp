/*
 * Gives the person reports their families, children and facts in report order, and the RTF
 * fragments they share. The sorting functions work on lists of pointers and leave the records
 * alone; where a date has to be looked up elsewhere, it is fetched once per item into a key list
 * before sorting. The text helpers escape plain text themselves, so their callers pass it
 * unescaped.
 */
#include "reports/person/person_report_parts.h"

#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/report_context.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

std::vector<const GenFamily*> PartnerFamiliesByUnionDate(const RecordStore& store,
                                                         RecordId personId)
{
    std::vector<std::pair<int32_t, const GenFamily*>> keyed;
    if (personId == 0)
        return {};
    for (const GenFamily* family : store.FamiliesOfPartner(personId)) {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, family->ID);
        keyed.emplace_back(start.SortValue, family);
    }
    // Compares the date alone. The pairs' own comparison would settle equal dates by pointer value
    // and lose the stored order that the stable sort keeps.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const GenFamily*> families;
    families.reserve(keyed.size());
    for (const auto& [date, family] : keyed)
        families.push_back(family);
    return families;
}

std::vector<const GenChild*> FamilyChildLinks(const RecordStore& store, RecordId familyId,
                                              bool storedOrder)
{
    std::vector<const GenChild*> links = ListFamilyChildLinksInOrder(store, familyId);
    // With fewer than two links there is nothing to sort, and the birth dates need not be looked
    // up.
    if (storedOrder || links.size() < 2)
        return links;
    std::vector<std::pair<int32_t, const GenChild*>> keyed;
    keyed.reserve(links.size());
    for (const GenChild* link : links) {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, link->PersonID);
        keyed.emplace_back(birth.SortValue, link);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both lists have the same length, so the sorted links can be written back over the old ones.
    for (size_t i = 0; i < keyed.size(); ++i)
        links[i] = keyed[i].second;
    return links;
}

std::vector<const GenFact*> FactsOfType(const std::vector<const GenFact*>& facts, int32_t type)
{
    std::vector<const GenFact*> ofType;
    for (const GenFact* fact : facts) {
        if (fact->Type == type)
            ofType.push_back(fact);
    }
    std::stable_sort(ofType.begin(), ofType.end(), [](const GenFact* a, const GenFact* b) {
        return a->Date.GetSortValue() < b->Date.GetSortValue();
    });
    return ofType;
}

bool HasAnyChild(const RecordStore& store, RecordId personId)
{
    // ID 0 marks an empty parent slot in a link; without this test it could match a link that
    // lacks a parent.
    if (personId == 0)
        return false;
    for (const GenChild* link : store.LinksOfParent(personId)) {
        if (link->Parent1Relation.ParentID == personId ||
            link->Parent2Relation.ParentID == personId)
            return true;
    }
    return false;
}

// Relation type 0 is the birth relation. A link naming parent 12 with type 1 gives true, while
// type 1 in a slot with parent 0 is ignored.
bool HasNonBirthParent(const GenChild& link)
{
    // A slot without a parent says nothing about the child's descent.
    return (link.Parent1Relation.ParentID != 0 && link.Parent1Relation.Type != 0) ||
           (link.Parent2Relation.ParentID != 0 && link.Parent2Relation.Type != 0);
}

// The label and the addition are escaped together, so the addition must be plain text; RTF codes
// in it would be printed as characters.
std::string GenerationHeading(int generation, std::string_view addition)
{
    const std::string label = " " + GetGeneralStr("STR_GENERATION") + " " + IntToRoman(generation) +
                              " " + std::string(addition);
    // The first tab runs dots up to the centre stop at 4815, half of 9630, where the label is
    // centred; the second runs dots from the label to the right margin.
    return "\\pard\\tldot\\tqc\\tx4815\\tldot\\tqr\\tx9630{\\tab " + TextToRtf(label) +
           "\\tab }\\tldot\\tqc\\tx4815\\tldot\\tqr\\tx9630\\par \\pard \n";
}

std::string FormatRtfMessage(std::string_view key, std::string_view argument)
{
    // The English text sets which placeholders a translation may have. A key without one cannot be
    // checked, so the missing-text marker is returned in place of an unchecked text.
    const std::string* english = FindEnglishStr(TextTable::Msg, key);
    if (english == nullptr)
        return std::string(MissingTextMarker);
    return FormatChecked(RtfText(key), *english, argument);
}

std::string GeneralRtf(std::string_view key)
{
    return TextToRtf(GetGeneralStr(key));
}

std::string PlaceDetailTitleRtf()
{
    return TextToRtf(GetGeneralStr("STR_PLACE") + "/" + GetGeneralStr("STR_DETAIL"));
}

RtfWriter OpenPortraitDocument(const ReportContext& context)
{
    RtfWriter writer(context.Settings, RtfPortrait);
    if (context.Output)
        writer.StreamTo(context.Output);
    return writer;
}

} // namespace kestrin
