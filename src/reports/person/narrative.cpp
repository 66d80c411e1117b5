/*
 * Turns stored facts about people, couples, children and sources into sentences. The event methods
 * pick one owner's facts in a fixed order of types, keep those with a phrase in the run's tables,
 * and join them two to a sentence, each with its date and place parts. Names, subjects and dates
 * come back from their helpers in two states: first names, subjects and date parts are plain and
 * are escaped by the caller, while formatted names, places and whole sentences are already in the
 * output kind's markup. Source marks add their ids to one shared set, so the endnotes must be
 * asked for after the last sentence that can cite a source.
 */
#include "reports/person/narrative.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

// The sequence of fact types is the order of telling, not an order of codes or dates. A type left
// out of the list is not narrated, even if the phrase tables know it.
constexpr std::array<int32_t, 6> VitalOrder = {5, 11, 1, 17, 16, 7};
// Works for family facts as the vital order does for personal ones; NarrateCoupleEvents tells
// nothing of types that are not listed here.
constexpr std::array<int32_t, 11> UnionOrder = {5, 7, 9, 8, 10, 12, 6, 0, 11, 4, 3};
// The hyphen and the apostrophe are not in this set, so "Jean-Pierre" stays one word when
// FirstName splits the given names.
constexpr std::string_view GivenNameDelimiters = " \t\"=~!@#$%^&*()_+[]{}\\|;:,./<>?";
// NarrateChildRelation says nothing about a parent link of this type, because being a birth child
// needs no sentence.
constexpr int32_t BirthRelationType = 0;

// The text with its first character in upper (or lower) case.
std::string WithFirstChar(std::string_view text, bool upper)
{
    // Works on whole characters and not on bytes, so an accented first letter coded in several
    // bytes changes case correctly.
    std::u32string chars = ToChars(text);
    if (chars.empty())
        return {};
    chars[0] = upper ? ToUpperChar(chars[0]) : ToLowerChar(chars[0]);
    return FromChars(chars);
}

// Whether text begins with word followed by a blank, without regard to case.
bool BeginsWithWord(std::string_view lowerText, std::string_view word)
{
    // Only word is lowered here; the caller must pass a text that is in lower case already, or
    // nothing matches.
    const std::string lowerWord = ToLowerText(word);
    // The longer-than test also makes the look at the following character valid. The blank keeps
    // "inverness" from matching "in", while "in leeds" matches; a text that is just the word does
    // not.
    return !lowerWord.empty() && lowerText.size() > lowerWord.size() &&
           lowerText.compare(0, lowerWord.size(), lowerWord) == 0 &&
           lowerText[lowerWord.size()] == ' ';
}

// Replaces every occurrence of word (A-Z without regard to case) by
// replacement; false when there was none.
bool ReplaceNoCase(std::string& text, std::string_view word, std::string_view replacement)
{
    // An empty word would match without using up any text, and the loop below would never reach
    // its end.
    if (word.empty())
        return false;
    bool replaced = false;
    size_t at = 0;
    while (at + word.size() <= text.size()) {
        if (MatchesAsciiNoCaseAt(text, at, word)) {
            text.replace(at, word.size(), replacement);
            // Going on behind the inserted text keeps a replacement that contains the word itself
            // from being replaced again without end.
            at += replacement.size();
            replaced = true;
        } else {
            ++at;
        }
    }
    return replaced;
}

// Leaves the text as it is when the separator is not found, so a date text in another form passes
// through unchanged.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view by)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
}

// The facts of one owner whose types are in order, type by type, each
// type's facts in stored order.
template <size_t N>
std::vector<const GenFact*> FactsInOrder(const FACTMULTIMAP& facts, RecordId ownerId,
                                         const std::array<int32_t, N>& order)
{
    // The owner's facts are gathered once and then scanned for each type. The result holds
    // pointers to the stored facts, not copies, so the store must not change while a caller uses
    // them.
    std::vector<const GenFact*> owned;
    for (const auto& [key, fact] : facts.Range(ownerId))
        owned.push_back(&fact);
    std::vector<const GenFact*> result;
    for (const int32_t type : order) {
        for (const GenFact* fact : owned) {
            if (fact->Type == type)
                result.push_back(fact);
        }
    }
    return result;
}

} // namespace

Narrator::Narrator(const RecordStore& store, NarrativePhrases phrases, NarrativeOptions options,
                   int outputKind)
    : store_(store), phrases_(std::move(phrases)), options_(options), outputKind_(outputKind)
{
    // The omitted words do not change during a run, so one set serves every
    // naming.
    std::string words = GetGeneralStr("OMITTED_NAMES");
    // The commas keep the last word of one list from running into the first of the next. The words
    // are stored in lower case because FirstName looks them up in lower case.
    words += ',';
    words += NarrativePhrases::NameSuffixList;
    words += ',';
    words += GetGeneralStr("STR_UNNAMED");
    for (const std::string& word : SplitWordList(words))
        omittedNames_.insert(ToLowerText(word));
}

std::string Narrator::Escape(std::string_view text) const
{
    return EscapeForMarkup(text, outputKind_);
}

std::string_view Narrator::HardBlank() const
{
    // The result is markup already and must not go through Escape, which would turn it into
    // visible characters.
    if (outputKind_ == MarkupRtf)
        return "\\~";
    if (outputKind_ == MarkupHtml)
        return "&nbsp;";
    return " ";
}

std::string Narrator::FamilyIdLabel(RecordId familyId) const
{
    // Only the abbreviation is escaped. The hard blank keeps it on one line with the number.
    return "[" + Escape(GetGeneralStr("STR_FIDABBREV")) + ":" + std::string(HardBlank()) +
           std::to_string(familyId) + "]";
}

uint16_t Narrator::NameOptions(uint16_t base) const
{
    uint16_t options = base;
    // Set whatever the output kind is; FormatPersonName and FormatCoupleName receive the kind
    // separately.
    if (options_.IndexEntries)
        options |= name_options::IndexEntry;
    return options;
}

std::string Narrator::PersonName(RecordId personId, uint16_t options) const
{
    return FormatPersonName(&store_.Names, personId, outputKind_, options);
}

std::string Narrator::FillPhrase(const NarrativePhrase& phrase,
                                 std::string_view escapedArgument) const
{
    // The template is escaped before it is filled, so the argument, which is markup already, is
    // not escaped twice. Both language forms get the same treatment, so that the formatter
    // compares like with like.
    return FormatChecked(Escape(phrase.Text), Escape(phrase.English), escapedArgument);
}

std::string Narrator::FillMessage(std::string_view key, std::string_view escapedArgument,
                                  bool lowerCase) const
{
    const std::string* current = nullptr;
    const std::string* english = nullptr;
    // An unknown key gives the marker text in place of the whole message, and the argument is
    // dropped.
    if (!FindTextStrs(TextTable::Msg, key, current, english))
        return std::string(MissingTextMarker);
    if (!lowerCase)
        return FormatChecked(Escape(*current), Escape(*english), escapedArgument);
    // Lowering comes before escaping, so it changes the words of the message and not the escape
    // sequences. The argument keeps its case, so names are not lowered.
    return FormatChecked(Escape(ToLowerText(*current)), Escape(ToLowerText(*english)),
                         escapedArgument);
}

std::string Narrator::SourceMark(RecordId sourceId)
{
    // The id is recorded even when the store has no such source; FormatSourceEndnotes then leaves
    // out its entry. The set drops repeats, so a source cited five times is listed once.
    cited_.insert(sourceId);
    const std::string label = Escape(GetGeneralStr("STR_SOURCEABBREV")) + std::to_string(sourceId);
    if (outputKind_ == MarkupRtf)
        return "{\\super{\\~" + label + "}}";
    return "[" + label + "]";
}

std::string Narrator::FirstName(RecordId personId) const
{
    const GenName* name = GetPreferredName(store_.Names, personId);
    if (name == nullptr)
        return {};
    // A familiar name is taken whole, without the tests on length, omitted words and digits that
    // the given names must pass.
    std::string familiar = Trim(name->Familiar);
    if (!familiar.empty())
        return familiar;
    Tokenizer words(Trim(name->Given), GivenNameDelimiters);
    // Returns the first word that passes every test: for "Jo Mary Ann" the word "Jo" has only two
    // characters, so the result is "Mary". CharCount counts characters, not bytes, so accents do
    // not make a short word pass.
    for (std::string word = words.NextToken(); !word.empty(); word = words.NextToken()) {
        if (CharCount(word) > 2 && !omittedNames_.contains(ToLowerText(word)) &&
            !ContainsDigit(word))
            return word;
    }
    return {};
}

std::string Narrator::NarratePersonSubject(RecordId personId, bool firstName) const
{
    const GenPerson* person = store_.People.Find(personId);
    if (person == nullptr)
        return {};
    // With firstName set, both pronoun cases are skipped for every sex, and the result is the
    // first name or the "this person" message. NarrateChildRelation recognises that message by
    // comparing texts, so the two must use the same key.
    if (!firstName && person->BirthSex == BirthSexCode::Male)
        return WithFirstChar(GetGeneralStr("STR_PRON_MALE"), true);
    if (!firstName && person->BirthSex == BirthSexCode::Female)
        return WithFirstChar(GetGeneralStr("STR_PRON_FEMALE"), true);
    std::string first = FirstName(personId);
    return first.empty() ? GetMsgStr("MSG_NRTV_THISPERS") : first;
}

std::string Narrator::NarrateCoupleSubject(RecordId firstId, RecordId secondId) const
{
    const std::string partner = ToLowerText(GetGeneralStr("STR_PARTNER"));
    // Both places start as the word for a partner and are overwritten only when a first name is
    // found, so an id of 0, an unknown person and a person without a usable name end up alike.
    std::string texts[2] = {partner, partner};
    bool named[2] = {false, false};
    const RecordId ids[2] = {firstId, secondId};
    for (int i = 0; i < 2; ++i) {
        if (ids[i] == 0 || !store_.People.Contains(ids[i]))
            continue;
        std::string first = FirstName(ids[i]);
        if (!first.empty()) {
            texts[i] = std::move(first);
            named[i] = true;
        }
    }
    if (!named[0] && !named[1])
        return GetMsgStr("MSG_NRTV_2PTNR");
    // Puts the named person first, giving "Mary and partner" whichever of the two ids had the
    // name.
    if (!named[0])
        std::swap(texts[0], texts[1]);
    return texts[0] + " " + GetGeneralStr("STR_AND_CONJ") + " " + texts[1];
}

std::string Narrator::NarrateDate(const GenFact* fact) const
{
    if (fact == nullptr || !fact->Date.IsSet())
        return {};
    const GenDate& date = fact->Date;
    std::string text = date.GetText();
    // EndDate counts only for these two types, so a modifier left in it is ignored for a single
    // date.
    const bool twoParts = date.Type == GenDate::Range || date.Type == GenDate::Dual;
    if (date.StartDate.Modifier != 0 || (twoParts && date.EndDate.Modifier != 0)) {
        bool replaced = false;
        // Every code is tried, because the two halves of a range may carry different modifiers.
        // DateModifierWords is indexed by the same codes, 1 to 4.
        for (int32_t code = 1; code <= 4; ++code) {
            if (ReplaceNoCase(text, DateModifiers().Abbreviation(code),
                              phrases_.DateModifierWords[code]))
                replaced = true;
        }
        // The modifier's word takes the place of the preposition, as in " around 1850". If no
        // abbreviation was found, the text is still unchanged and goes on to the ordinary forms
        // below.
        if (replaced)
            return " " + text;
    }
    if (date.Type == GenDate::Range) {
        ReplaceFirst(text, " - ", " " + GetMsgStr("MSG_NRTV_DRNGE_AND") + " ");
        return " " + GetMsgStr("MSG_NRTV_DRNGE_BETW") + " " + text;
    }
    if (date.Type == GenDate::Dual) {
        // The second date picks its own joining words by whether it has a day; the first date's
        // preposition is chosen further down, where dual and single dates meet.
        const bool endDay = date.EndDate.Day != 0;
        ReplaceFirst(text, " & ",
                     " " + GetMsgStr(endDay ? "MSG_NRTV_DDUAL_ANDON" : "MSG_NRTV_DDUAL_ANDIN") +
                         " ");
    }
    // A date with a day takes one preposition and a bare month or year the other: " on 12 Mar
    // 1850" but " in 1850".
    const bool startDay = date.StartDate.Day != 0;
    return " " + GetMsgStr(startDay ? "MSG_NRTV_DSNGL_ON" : "MSG_NRTV_DSNGL_IN") + " " + text;
}

std::string Narrator::NarratePlace(const GenFact* fact, bool fullStop, bool withSources)
{
    if (fact == nullptr)
        return {};
    // Classified and cased on the plain text, escaped afterwards, so that
    // words with accents match their prepositions.
    std::string plain = Trim(fact->Place);
    // Noted before the detail is added, since a detail alone makes the text non-empty but must not
    // get a preposition.
    const bool emptyPlace = plain.empty();
    const std::string detail = Trim(fact->Detail);
    if (!detail.empty())
        plain += " (" + detail + ")";
    if (fullStop)
        EnsureFullStop(plain);

    std::string prefix;
    if (!emptyPlace) {
        // The lowered copy serves only the comparisons; the text that is printed keeps its
        // capitals apart from the first letter.
        const std::string lower = ToLowerText(plain);
        const bool prepositional =
            std::any_of(phrases_.PlacePrepositions.begin(), phrases_.PlacePrepositions.end(),
                        [&](const std::string& word) { return BeginsWithWord(lower, word); });
        // The order of the cases matters. A place that brings its own preposition keeps it with a
        // small first letter, one that starts with a number gets "at" (" at 4 Kirk Lane"), one
        // that starts with "from" gets "and was" in front, and the rest get "in".
        if (prepositional) {
            plain = WithFirstChar(plain, false);
        } else if (IsAsciiDigit(static_cast<unsigned char>(plain[0]))) {
            prefix = Escape(GetMsgStr("MSG_NRTV_AT_PREP")) + " ";
        } else if (BeginsWithWord(lower, GetMsgStr("MSG_NRTV_FROM_PREP"))) {
            plain = WithFirstChar(plain, false);
            prefix = Escape(GetMsgStr("MSG_NRTV_ANDWAS")) + " ";
        } else {
            prefix = Escape(GetMsgStr("MSG_NRTV_IN_PREP")) + " ";
        }
    }

    std::string text;
    if (withSources && fact->SourceID != 0) {
        // The mark belongs before the full stop, so the stop is taken off, the mark is added and
        // the stop is put back: "London[S12]." in plain text.
        if (!plain.empty() && plain.back() == '.') {
            plain.pop_back();
            text = Escape(plain) + SourceMark(fact->SourceID) + ".";
        } else {
            text = Escape(plain) + SourceMark(fact->SourceID);
        }
    } else {
        text = Escape(plain);
    }
    // Without a place only the detail and the source mark remain, and no blank or preposition is
    // added.
    if (emptyPlace)
        return text;
    // The leading blank lets callers append the result straight after the date.
    return " " + prefix + text;
}

std::string Narrator::NarratePerson(RecordId personId, bool narrative, bool parents,
                                    bool withSources)
{
    const GenPerson* person = store_.People.Find(personId);
    // A person who is not in the store is treated as sex 0, so the phrases still come from a table
    // and the name falls back to the "undefined" text.
    const NarrativePhraseTable& table = phrases_.EventPhrases(person ? person->BirthSex : 0);
    const uint16_t base = options_.IncludeIds ? 15 : 7;
    std::string namePart = PersonName(personId, NameOptions(base | name_options::GivenFirst));
    if (namePart.empty())
        namePart = Escape(GetGeneralStr("STR_UNDEFINED"));
    // The subject of every sentence after the first: a pronoun for a male or female person,
    // otherwise the first name or "this person".
    const std::string repeatSubject = Escape(NarratePersonSubject(personId, false));
    // The brief form cites nothing, even when sources are asked for, as neither this mark nor
    // NarratePlace is reached for it.
    if (narrative && withSources && person != nullptr && person->SourceID != 0)
        namePart += SourceMark(person->SourceID);

    if (parents) {
        const BirthParents birth = GetBirthParents(store_, personId);
        const std::string names = FormatCoupleName(store_, birth.Father, birth.Mother, outputKind_,
                                                   NameOptions(6 | name_options::GivenFirst));
        if (!names.empty()) {
            const uint8_t sex = person ? person->BirthSex : 0;
            const char* key = sex == BirthSexCode::Male     ? "MSG_PRGNY_SONOF"
                              : sex == BirthSexCode::Female ? "MSG_PRGNY_DGTROF"
                                                            : "MSG_PRGNY_KIDOF";
            // The closing comma fits a verb that follows ("Thomas Smith, son of William Smith &
            // Mary Jones, was born"). Where no verb follows, closeName must take it off again.
            namePart += ", " + FillMessage(key, names, true) + ",";
        }
    }

    const std::vector<const GenFact*> facts =
        FactsInOrder(store_.PersonalFacts, personId, VitalOrder);
    // Ends a text that is only the name: it drops the comma left by the parents and then makes
    // sure of a full stop.
    const auto closeName = [&namePart] {
        if (!namePart.empty() && namePart.back() == ',')
            namePart.pop_back();
        EnsureFullStop(namePart);
    };
    if (facts.empty()) {
        closeName();
        return Trim(namePart);
    }

    if (!narrative) {
        closeName();
        std::string text = namePart;
        GenDate birth;
        GenDate death;
        // The dates are worked out from all personal facts and not from the list above, which here
        // only decides whether this point is reached. The whole date texts are printed, each only
        // if it is set.
        GetBirthDeathDates(store_.PersonalFacts, birth, death, personId);
        // A christening standing for the birth keeps its plus-minus mark, as
        // in every other report that prints these dates.
        if (birth.IsSet())
            text += " " + Escape(GetGeneralStr("STR_BORN")) + ": " + Escape(birth.GetText()) + ".";
        if (death.IsSet())
            text += " " + Escape(GetGeneralStr("STR_DIED")) + ": " + Escape(death.GetText()) + ".";
        return Trim(text);
    }

    // Facts without a phrase are dropped before the loop, because the pairing below counts
    // positions and a gap would break it.
    std::vector<const GenFact*> told;
    for (const GenFact* fact : facts) {
        if (table.contains(fact->Type))
            told.push_back(fact);
    }
    std::string text;
    std::string subject = namePart;
    const std::string conjunction = Escape(GetGeneralStr("STR_AND_CONJ"));
    for (size_t i = 0; i < told.size(); ++i) {
        const GenFact* fact = told[i];
        text += subject + " " + Escape(table.at(fact->Type).Text) + Escape(NarrateDate(fact)) +
                NarratePlace(fact, false, withSources);
        // Facts 0 and 1 share a sentence, 2 and 3 the next. With three facts, fact 0 ends in
        // "and", fact 1 follows with an empty subject and closes the sentence, and fact 2, being
        // the last, gets the repeated subject and its own full stop.
        if (i % 2 == 1 || i + 1 == told.size()) {
            EnsureFullStop(text);
            text += ' ';
            subject = repeatSubject;
        } else {
            text += " " + conjunction;
            subject.clear();
        }
    }
    // There are vital facts but none has a phrase for this sex, so the name alone is returned, as
    // for a person without facts.
    if (told.empty()) {
        closeName();
        text = namePart;
    }
    return Trim(text);
}

std::string Narrator::NarrateCoupleEvents(RecordId familyId, RecordId personId, bool withSources)
{
    const GenFamily* family = store_.Families.Find(familyId);
    if (family == nullptr)
        return {};
    RecordId partnerId = 0;
    RecordId subjectId = 0;
    // The test for 0 keeps a missing person from matching a family's empty partner place. If the
    // person is neither partner, both ids stay 0 and the subject becomes "The partners".
    if (personId != 0 && personId == family->PrimeID) {
        subjectId = personId;
        partnerId = family->PartnerID;
    } else if (personId != 0 && personId == family->PartnerID) {
        subjectId = personId;
        partnerId = family->PrimeID;
    }
    if (!store_.People.Contains(partnerId))
        partnerId = 0;

    const std::vector<const GenFact*> facts =
        FactsInOrder(store_.FamilyFacts, familyId, UnionOrder);
    std::vector<const GenFact*> told;
    for (const GenFact* fact : facts) {
        if (phrases_.CoupleEventPhrases.contains(fact->Type))
            told.push_back(fact);
    }
    // Checked before the subject is made, so that a family without tellable facts gives no text
    // rather than a subject without a verb.
    if (told.empty())
        return {};
    const std::string repeatSubject = Escape(WithFirstChar(GetGeneralStr("STR_PRON_THEY"), true));
    const std::string conjunction = Escape(GetGeneralStr("STR_AND_CONJ"));
    std::string subject = Escape(NarrateCoupleSubject(subjectId, partnerId));
    std::string text;
    // Paired as in NarratePerson; from the second sentence on "They" is the subject.
    for (size_t i = 0; i < told.size(); ++i) {
        const GenFact* fact = told[i];
        text += subject + " " + Escape(phrases_.CoupleEventPhrases.at(fact->Type).Text) +
                Escape(NarrateDate(fact)) + NarratePlace(fact, false, withSources);
        if (i % 2 == 1 || i + 1 == told.size()) {
            EnsureFullStop(text);
            text += ' ';
            subject = repeatSubject;
        } else {
            text += " " + conjunction;
            subject.clear();
        }
    }
    return Trim(text);
}

std::string Narrator::NarrateChildRelation(const GenChild* link) const
{
    if (link == nullptr)
        return {};
    const std::string child = NarratePersonSubject(link->PersonID, true);
    if (child.empty())
        return {};
    const GenPerson* person = store_.People.Find(link->PersonID);
    const NarrativePhraseTable& table = phrases_.RelationPhrases(person ? person->BirthSex : 0);
    const ParentRelation& one = link->Parent1Relation;
    const ParentRelation& two = link->Parent2Relation;

    // Two known parents with the same relation share one phrase that names both. If that relation
    // is birth or has no phrase, the result is empty at once, since the separate parts below would
    // be empty too.
    if (one.ParentID != 0 && two.ParentID != 0 && one.Type == two.Type) {
        const auto found = table.find(one.Type);
        if (one.Type == BirthRelationType || found == table.end())
            return {};
        std::string text = " " + Escape(child) + " " +
                           FillPhrase(found->second, Escape(GetMsgStr("MSG_NRTV_PARENTBOTH")));
        EnsureFullStop(text);
        return text;
    }

    const std::string thisPerson = GetMsgStr("MSG_NRTV_THISPERS");
    // Gives one parent's part of the sentence, or nothing when the place is empty, the relation is
    // birth or has no phrase, or the parent is not in the store. Thus a child of a birth mother
    // and an adoptive father gets a sentence about the father only.
    const auto part = [&](const ParentRelation& slot, std::string_view defaultKey) -> std::string {
        if (slot.ParentID == 0 || slot.Type == BirthRelationType)
            return {};
        const auto found = table.find(slot.Type);
        if (found == table.end())
            return {};
        std::string naming = NarratePersonSubject(slot.ParentID, true);
        // "This person" would seem to mean the child, so a parent without a first name is called
        // by the general word for that parent instead.
        if (naming == thisPerson)
            naming = GetMsgStr(defaultKey);
        if (naming.empty())
            return {};
        return " " + FillPhrase(found->second, Escape(naming));
    };
    const std::string part1 = part(one, "MSG_NRTV_PARENT1");
    const std::string part2 = part(two, "MSG_NRTV_PARENT2");
    if (part1.empty() && part2.empty())
        return {};
    std::string text = " " + Escape(child) + part1;
    // The conjunction is written only between two parts; a single part follows the child's name
    // directly, whichever parent it is for.
    if (!part1.empty() && !part2.empty())
        text += " " + Escape(GetGeneralStr("STR_AND_CONJ"));
    text += part2;
    EnsureFullStop(text);
    return text;
}

std::string Narrator::ListPartnerNames(const GenPerson* person, int& count, bool narrative) const
{
    if (person == nullptr)
        return {};
    const std::span<GenFamily* const> families = store_.FamiliesOfPartner(person->ID);
    // Set before the test for no families, so the caller gets 0 for a person without any.
    count = static_cast<int>(families.size());
    if (families.empty())
        return {};
    uint16_t options = 6;
    if (narrative)
        options |= name_options::GivenFirst;
    if (options_.IncludeIds)
        options |= name_options::PersonId;
    options = NameOptions(options);
    const std::string conjunction = Escape(GetGeneralStr("STR_AND_CONJ"));

    std::string text;
    std::string separator;
    for (size_t i = 0; i < families.size(); ++i) {
        const GenFamily* family = families[i];
        // The person may stand in either place of the family, so the other place is the partner.
        const RecordId partnerId =
            family->PrimeID == person->ID ? family->PartnerID : family->PrimeID;
        std::string name = PersonName(partnerId, options);
        if (name.empty())
            name = Escape(ToLowerText(GetGeneralStr("STR_NDEFPARTNR")));
        text += separator + name;
        // The bracket opened here stays open for the family label, so that with ids both stand in
        // one pair: "(digest [FID: 12])". Without a digest the label follows the name unbracketed.
        const std::string digest = DigestFamilyUnionFacts(store_.FamilyFacts, outputKind_,
                                                          digest_flags::MarriageOnly, family);
        if (!digest.empty())
            text += " (" + digest;
        if (options_.IncludeIds)
            text += " " + FamilyIdLabel(family->ID);
        // Blanks at the end are trimmed first, so that none stands before the closing bracket.
        if (!digest.empty())
            text = TrimRight(text) + ")";
        // The separator is chosen for the next name by how many are still to come. With three
        // families, two follow the first, giving ", ", and one follows the second, giving " and ".
        // The one set after the last name is not used.
        const size_t following = families.size() - i - 1;
        if (!narrative)
            separator = "; ";
        else if (following >= 2)
            separator = ", ";
        else
            separator = " " + conjunction + " ";
    }
    EnsureFullStop(text);
    return text;
}

std::string Narrator::FormatSourceEndnotes() const
{
    if (cited_.empty())
        return {};
    const std::string abbreviation = Escape(GetGeneralStr("STR_SOURCEABBREV"));
    const std::string heading = Escape(GetMsgStr("MSG_NRTV_SRCEREFS"));
    std::string text;
    // In RTF the entries hang: a first-line indent of -572 against a left indent of 600 starts the
    // label at 28, and the tab after it brings the title to the edge of the wrapped lines.
    if (outputKind_ == MarkupRtf)
        text = "\\pard\\plain\\fs18\n{\\ul " + heading +
               "\\ul0 }\\par\n\\pard\\plain \\tx599\\li600\\ri0\\lin600\\rin0\\fi-572\\fs16\n";
    else if (outputKind_ == MarkupHtml)
        text = "<p><u>" + heading + "</u></p>\n<p>";
    else
        text = heading + "\n";
    for (const RecordId id : cited_) {
        const GenSource* source = store_.Sources.Find(id);
        // A cited id without a record is left out of the list, though its mark stays in the text.
        if (source == nullptr)
            continue;
        std::string entry = Escape(source->SourceTitle) + " ";
        const std::string author = Escape(source->SourceAuthor);
        if (!author.empty())
            entry += "(" + author + ")";
        // Removes the blank after the title when there is no author, and the one before the author
        // when there is no title.
        entry = Trim(entry);
        const std::string label = abbreviation + std::to_string(id) + ".";
        if (outputKind_ == MarkupRtf)
            text += "{" + label + "\\tab }{" + entry + "}\\par\n";
        else if (outputKind_ == MarkupHtml)
            text += label + " " + entry + "<br>\n";
        else
            text += label + "\t" + entry + "\n";
    }
    // Resets the paragraph and font settings, so that text written after the notes does not take
    // on their indent and small size.
    if (outputKind_ == MarkupRtf)
        text += "\\pard\\plain\\fs20\n\\par ";
    else if (outputKind_ == MarkupHtml)
        text += "</p>\n";
    return text;
}

} // namespace kestrin
