#pragma once

// Narrative sentences about people and couples, in RTF, HTML or plain text
// (the output kinds of text/markup.h), for the narrative reports and the
// web site:
//
//   Thomas Smith, son of William Smith & Mary Jones, was born on 12 Mar 1850
//   in London and was baptised in 1850 at 4 Kirk Lane. He died around 1912.
//
// A Narrator belongs to one run: it reads the store, keeps the phrases of
// the language the run started with, and collects the sources its marks
// cite, which FormatSourceEndnotes lists at the end of the document. Every
// text taken from the store or the text tables is escaped for the output
// kind; translated texts with placeholders are filled with the checked
// formatter.

#include "model/record_store.h"
#include "reports/person/narrative_phrases.h"

#include <set>
#include <string>
#include <string_view>

namespace kestrin {

struct NarrativeOptions
{
    bool IncludeIds = false;   // record ids after names, family ids shown
    bool IndexEntries = false; // word-processor index entries on names (RTF)
};

class Narrator
{
  public:
    Narrator(const RecordStore& store, NarrativePhrases phrases, NarrativeOptions options,
             int outputKind);

    int OutputKind() const { return outputKind_; }
    const NarrativePhrases& Phrases() const { return phrases_; }

    // The person's first name: the familiar name, or the first word of the
    // given names of three letters or more that is no omitted word and holds
    // no digit; empty when there is none. Plain text.
    std::string FirstName(RecordId personId) const;
    // "He", "She", the first name or "This person" (with firstName the first
    // name before the pronoun); empty for an unknown id. Plain text.
    std::string NarratePersonSubject(RecordId personId, bool firstName) const;
    // "Mary and John", "Mary and partner" or "The partners". Plain text.
    std::string NarrateCoupleSubject(RecordId firstId, RecordId secondId) const;
    // " on 12 Mar 1850", " between 1850 and 1860", " around 1850"; empty
    // without a date. Plain text.
    std::string NarrateDate(const GenFact* fact) const;
    // " in London", " at 4 High Street", " near Leeds", " and was from
    // Ireland", with a source mark when asked; empty without a place.
    std::string NarratePlace(const GenFact* fact, bool fullStop, bool withSources);
    // The person's name and vital events, two to a sentence; the brief form
    // (narrative off) gives the name and the years of birth and death.
    std::string NarratePerson(RecordId personId, bool narrative, bool parents, bool withSources);
    // The family's union events with the person's partner named; empty
    // without an existing family or union facts.
    std::string NarrateCoupleEvents(RecordId familyId, RecordId personId, bool withSources);
    // " Thomas was adopted by both parents." for a child who is not a birth
    // child of a parent; empty otherwise.
    std::string NarrateChildRelation(const GenChild* link) const;
    // The person's partners with their marriage digests, "A, B and C." in
    // the narrative form, "A; B; C." otherwise; count is the number of
    // families (unchanged for a null person).
    std::string ListPartnerNames(const GenPerson* person, int& count, bool narrative) const;
    // The cited sources in ascending id order, each once; empty when none.
    std::string FormatSourceEndnotes() const;

    // The source mark of a source id ("{\super{\~S12}}" in RTF, "[S12]"
    // otherwise); the id joins the cited sources.
    std::string SourceMark(RecordId sourceId);
    const std::set<RecordId>& CitedSourceIds() const { return cited_; }
    void ClearCitedSources() { cited_.clear(); }

    // A looked-up or stored text escaped for the output kind.
    std::string Escape(std::string_view text) const;
    // The output kind's non-breaking blank.
    std::string_view HardBlank() const;
    // " [FID: 12]" without the leading blank: the family label.
    std::string FamilyIdLabel(RecordId familyId) const;

  private:
    // Name option words for persons written by the sentences.
    uint16_t NameOptions(uint16_t base) const;
    std::string PersonName(RecordId personId, uint16_t options) const;
    // A phrase of a table filled with one text that is escaped already.
    std::string FillPhrase(const NarrativePhrase& phrase, std::string_view escapedArgument) const;
    std::string FillMessage(std::string_view key, std::string_view escapedArgument,
                            bool lowerCase) const;

    const RecordStore& store_;
    NarrativePhrases phrases_;
    NarrativeOptions options_;
    int outputKind_;
    std::set<std::string> omittedNames_;
    std::set<RecordId> cited_;
};

} // namespace kestrin
