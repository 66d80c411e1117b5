/*
 * Turns fixed lists of codes and key stems into the phrase tables of a narrative run.
 * LoadNarrativePhrases hands each list with a prefix to Fill, which builds the text keys and
 * stores what LookUp finds under the numeric code. The place words and the date words are set
 * first and corrected afterwards, so the order of those steps counts. EventPhrases and
 * RelationPhrases then choose a table by birth sex.
 */
#include "reports/person/narrative_phrases.h"

#include "model/code_tables.h"
#include "model/records.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <span>

namespace kestrin {

namespace {

struct PhraseKey
{
    int32_t Code;
    std::string_view Stem;
};

constexpr PhraseKey EventKeys[] = {{5, "BIRT"},  {11, "CHRN"}, {1, "BAPM"},
                                   {17, "DEAT"}, {16, "CREM"}, {7, "BURI"}};
constexpr PhraseKey CoupleKeys[] = {{5, "C_NRTV_ENGA"}, {7, "C_NRTV_MARB"},  {9, "C_NRTV_MARL"},
                                    {8, "C_NRTV_MARC"}, {10, "C_NRTV_MARS"}, {12, "C_NRTV_UNIO"},
                                    {6, "C_NRTV_MARR"}, {0, "C_NRTV_ANUL"},  {11, "C_NRTV_SEPN"},
                                    {4, "C_NRTV_DIVF"}, {3, "C_NRTV_DIVC"}};
constexpr PhraseKey RelationKeys[] = {{1, "ADOP"}, {2, "STEP"}, {3, "FOST"},
                                      {4, "SEAL"}, {5, "OTHR"}, {6, "UNKN"}};

// Without an English entry the current text goes into both fields, so a later placeholder check
// compares the text with itself.
NarrativePhrase LookUp(std::string_view key)
{
    const std::string* english = FindEnglishStr(TextTable::Rpt, key);
    return {GetRptStr(key), english != nullptr ? *english : GetRptStr(key)};
}

// The key is prefix plus stem: "M_NRTV_" with {5, "BIRT"} stores the text of "M_NRTV_BIRT" under
// code 5.
void Fill(NarrativePhraseTable& table, std::string_view prefix, std::span<const PhraseKey> keys)
{
    for (const PhraseKey& key : keys)
        table[key.Code] = LookUp(std::string(prefix) + std::string(key.Stem));
}

} // namespace

const NarrativePhraseTable& NarrativePhrases::EventPhrases(uint8_t birthSex) const
{
    if (birthSex == BirthSexCode::Male)
        return MaleEventPhrases;
    if (birthSex == BirthSexCode::Female)
        return FemaleEventPhrases;
    // Any code other than male or female ends up here, so callers need not test the value first.
    return UnknownEventPhrases;
}

const NarrativePhraseTable& NarrativePhrases::RelationPhrases(uint8_t birthSex) const
{
    if (birthSex == BirthSexCode::Male)
        return MaleRelationPhrases;
    if (birthSex == BirthSexCode::Female)
        return FemaleRelationPhrases;
    return UnknownRelationPhrases;
}

std::set<std::string> SplitWordList(std::string_view list)
{
    std::set<std::string> words;
    size_t start = 0;
    // The bound is inclusive, and the last item moves start to size + 1, which ends the loop. For
    // "a, b" start runs 0, 2, 5; an empty list takes one pass and adds nothing.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        std::string item = Trim(list.substr(start, comma - start));
        if (!item.empty())
            words.insert(std::move(item));
        start = comma + 1;
    }
    return words;
}

NarrativePhrases LoadNarrativePhrases()
{
    NarrativePhrases phrases;
    Fill(phrases.UnknownEventPhrases, "U_NRTV_", EventKeys);
    Fill(phrases.MaleEventPhrases, "M_NRTV_", EventKeys);
    Fill(phrases.FemaleEventPhrases, "F_NRTV_", EventKeys);
    // The couple stems are whole keys already, hence the empty prefix.
    Fill(phrases.CoupleEventPhrases, "", CoupleKeys);
    Fill(phrases.UnknownRelationPhrases, "U_NRTV_", RelationKeys);
    Fill(phrases.MaleRelationPhrases, "M_NRTV_", RelationKeys);
    Fill(phrases.FemaleRelationPhrases, "F_NRTV_", RelationKeys);

    std::set<std::string> prepositions = SplitWordList(GetGeneralStr("PLACE_PREPOSITIONS"));
    if (!prepositions.empty())
        phrases.PlacePrepositions = std::move(prepositions);
    // Places that begin with "from" are worded on their own and must never
    // count as prepositional already.
    phrases.PlacePrepositions.erase(GetMsgStr("MSG_NRTV_FROM_PREP"));

    for (int32_t code = 0; code < 5; ++code)
        phrases.DateModifierWords[code] = ToLowerText(DateModifiers().Label(code));
    // Has to follow the loop, which fills slot 4 from the general labels too; this text replaces
    // that label and is not lowercased.
    phrases.DateModifierWords[4] = GetMsgStr("MSG_NRTV_DATEAROUND");
    return phrases;
}

} // namespace kestrin
