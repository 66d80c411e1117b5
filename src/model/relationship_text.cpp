/*
 * Builds the sentence from message templates, filling in names, a term with its article and a side
 * ending. FormatRelationshipText picks one of three courses: same person, not related, or related
 * with the common ancestors added. Names come already written for the output kind, while looked-up
 * texts and the term are escaped here exactly once, so a new argument must be put in one of these
 * two groups.
 */
#include "model/relationship_text.h"

#include "model/access.h"
#include "model/display_names.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/name_markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <string_view>

namespace kestrin {

namespace {

// Default name options of the sentence: given names first with the
// surname, as everywhere else a person is named in running text.
constexpr uint16_t SentenceNameOptions = 22;

// A message text and its English original, both escaped for the output, so
// that the checked formatter compares like with like.
struct EscapedText
{
    std::string Text;
    std::string English;
};

// A key without an English original gives an empty English text, not a null one, to the
// formatter's comparison.
EscapedText Message(std::string_view key, int outputKind)
{
    const std::string* english = FindEnglishStr(TextTable::Msg, key);
    return {EscapeForMarkup(GetMsgStr(key), outputKind),
            EscapeForMarkup(english != nullptr ? std::string_view(*english) : std::string_view(),
                            outputKind)};
}

std::string NameOf(const RecordStore& store, const GenPerson& person, int outputKind,
                   uint16_t nameOptions)
{
    // A person without a preferred name yields an empty string, and the sentence is still written
    // around it.
    const GenName* name = GetPreferredName(store.Names, person.ID);
    if (name == nullptr)
        return {};
    const NameParts parts = name->Parts();
    return WritePreferredName(NameMarkupOf(outputKind), &parts, nameOptions);
}

// "the " by the relative's sex, or the article used before a vowel (its
// "_" standing for blanks).
std::string ArticleFor(const GenPerson& relative, std::string_view term)
{
    size_t pos = 0;
    // The vowel test looks at the first code point of the term, not its first byte, so a letter of
    // several bytes is judged whole.
    if (!term.empty() && IsVowel(NextCodePoint(term, pos))) {
        std::string article = GetGeneralStr("STR_THE_PREVOWEL");
        for (char& c : article) {
            if (c == '_')
                c = ' ';
        }
        return article;
    }
    // These articles get their blank here, whereas the one before a vowel brings its own as "_";
    // without a "_" it joins the term directly.
    switch (RelationSexIndex(relative)) {
    case 0:
        return GetGeneralStr("STR_THE_MALE") + " ";
    case 1:
        return GetGeneralStr("STR_THE_FEMALE") + " ";
    default:
        return GetGeneralStr("STR_THE_NOSEX") + " ";
    }
}

// With no single side the ending is just the full stop. Otherwise a blank and the side's message
// take its place, so any closing punctuation then has to come from that message.
std::string SideEnding(int32_t side)
{
    if (side != SideFather && side != SideMother)
        return ".";
    std::string ending(" ");
    ending += GetMsgStr(side == SideFather ? "MSG_SIDE_FATHER" : "MSG_SIDE_MOTHER");
    return ending;
}

// The common ancestor, with the partner on the first person's line when one
// was recorded.
std::string AncestorCouple(const RecordStore& store, const GenPerson& ancestor, RecordId partnerId,
                           int outputKind, uint16_t nameOptions)
{
    std::string text = NameOf(store, ancestor, outputKind, nameOptions);
    // Both an id of 0 and an id not found in the store leave the ancestor named alone, without a
    // dangling " & ".
    if (partnerId == 0)
        return text;
    const GenPerson* partner = FindPersonById(store.People, partnerId);
    if (partner == nullptr)
        return text;
    return text + EscapeForMarkup(" & ", outputKind) +
           NameOf(store, *partner, outputKind, nameOptions);
}

} // namespace

std::string FormatRelationshipText(const RecordStore& store, const BloodRelative& relation,
                                   int outputKind, const DisplaySettings& display)
{
    const uint16_t nameOptions = display.NameOptions(SentenceNameOptions);
    // This must come before the references below are bound, as either person may be null.
    if (relation.PersonA == nullptr || relation.PersonB == nullptr ||
        relation.Status != WalkStatus::Complete)
        return {};
    const GenPerson& personA = *relation.PersonA;
    const GenPerson& personB = *relation.PersonB;
    const std::string nameA = NameOf(store, personA, outputKind, nameOptions);
    const std::string nameB = NameOf(store, personB, outputKind, nameOptions);

    // Sameness is decided by address, not by ID: two copies of one record would count as two
    // people.
    if (&personA == &personB) {
        const EscapedText same = Message("MSG_REL_TXTSAME", outputKind);
        return FormatChecked(same.Text, same.English, nameA);
    }

    if (!relation.IsRelated) {
        const EscapedText notRelated = Message("MSG_REL_TXTNOT", outputKind);
        std::string result = FormatChecked(notRelated.Text, notRelated.English, nameB, nameA);
        // The extra sentence tells the reader that the search was cut short, so "not related" is
        // not the last word.
        if (relation.Truncated == 1) {
            result += ' ';
            result += EscapeForMarkup(GetMsgStr("MSG_REL_TXTTOOBIG"), outputKind);
        }
        return result;
    }

    // The article is chosen from the term as given, before it is put in lower case. The joined
    // text is still plain and is escaped below, unlike the names.
    const std::string term =
        ArticleFor(personB, relation.RelationText) + ToLowerText(relation.RelationText);
    const EscapedText what = Message("MSG_REL_TXTWHAT", outputKind);
    std::string result =
        FormatChecked(what.Text, what.English, nameB, EscapeForMarkup(term, outputKind), nameA,
                      EscapeForMarkup(SideEnding(relation.Side), outputKind));
    // No blank is put between the two sentences here; whatever parts them must be in the messages.
    if (relation.CommonAncestor != nullptr) {
        const EscapedText closest = Message("MSG_REL_TXTCLOSEST", outputKind);
        result +=
            FormatChecked(closest.Text, closest.English,
                          AncestorCouple(store, *relation.CommonAncestor,
                                         relation.CommonAncestorPartner, outputKind, nameOptions));
    }
    return result;
}

} // namespace kestrin
