/*
 * Builds an ancestor chart as RTF from the list GetAncestorList collects, sorted and then
 * completed with the subject. BuildAhnentafelReport passes the entries one by one to
 * AhnentafelWriter, each with its successor, because a man's paragraph carries the couple's facts
 * only if his partner comes next. The writer remembers the last generation to know when a heading
 * is due, so entries must be handed over in list order. One Narrator serves the whole run and
 * supplies the source endnotes after the last entry.
 */
#include "reports/person/ahnentafel_report.h"

#include "model/anc_desc.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/report_runner.h"
#include "reports/person/narrative.h"
#include "reports/person/person_report_parts.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

class AhnentafelWriter
{
  public:
    // Source marks need both the narrative style and the option; the concise style ignores the
    // option.
    AhnentafelWriter(ReportContext& context, Narrator& narrator, bool narrative)
        : store_(context.Store), narrator_(narrator), narrative_(narrative),
          withSources_(narrative && context.Settings.Option(RptSourceRefsInNarrative)),
          includeIds_(context.Settings.Option(RptIncludeIds)),
          nameOptions_(ReportNameOptions(context.Settings, true).Person)
    {
    }

    // The entry's paragraph, with the generation heading in front when the
    // generation changes.
    std::string Entry(const AncDesc& entry, const AncDesc* next)
    {
        std::string text;
        // previousGeneration_ starts at -1, so the subject's generation 0 gets a heading as well.
        if (entry.Generation != previousGeneration_) {
            previousGeneration_ = entry.Generation;
            text = Heading(entry.Generation);
        }
        // An entry without a person can still open a generation, but has no paragraph of its own.
        if (entry.Person == nullptr)
            return text;
        const GenPerson& person = *entry.Person;
        const uint64_t number = AhnentafelNumber(entry);
        std::string body;
        if (narrative_)
            body = narrator_.NarratePerson(person.ID, true, false, withSources_);
        else
            body = FormatPersonName(&store_.Names, person.ID, MarkupRtf, nameOptions_) + ". " +
                   DigestPersonVitalFacts(store_.PersonalFacts, MarkupRtf, 0, &person);
        // Even numbers are the fathers, and in number order the mother follows at once: 4, then 5.
        // If 5 is unknown the next entry may be 6, and CoupleFamily then decides whether the two
        // share a family.
        if (number % 2 == 0 && next != nullptr && next->Person != nullptr) {
            if (const GenFamily* family = CoupleFamily(person.ID, next->Person->ID))
                body += UnionText(*family, person.ID);
        }
        // The negative first-line indent puts the number at the margin and the text 500 twips in.
        // \pard resets the paragraph, so the indent does not reach the next heading.
        text +=
            "\\li500\\fi-500{" + std::to_string(number) + "\\tab {" + body + "}}\\par \\pard \n";
        return text;
    }

  private:
    static std::string Heading(int generation)
    {
        std::string addition;
        if (generation == 1)
            addition = "(" + GetKinStr("REL_P_PLURAL") + ") ";
        else if (generation == 2)
            addition = "(" + GetKinStr("REL_GP_PLURAL") + ") ";
        // Generations count from 0 in the list and from 1 in the headings: the parents, generation
        // 1, come under heading 2.
        return GenerationHeading(generation + 1, addition);
    }

    // The first of the man's families, in stored order, shared with the
    // next ancestor.
    const GenFamily* CoupleFamily(RecordId personId, RecordId nextId) const
    {
        // The store already limits the families to those of personId, so finding nextId in either
        // place is enough, whichever partner is recorded first.
        for (const GenFamily* family : store_.FamiliesOfPartner(personId)) {
            if (family->PrimeID == nextId || family->PartnerID == nextId)
                return family;
        }
        return nullptr;
    }

    // The Narrator also supplies the family's id label for the concise style, so it is needed in
    // both styles.
    std::string UnionText(const GenFamily& family, RecordId personId)
    {
        if (narrative_) {
            std::string text =
                " " + narrator_.NarrateCoupleEvents(family.ID, personId, withSources_);
            if (includeIds_)
                text += " " + narrator_.FamilyIdLabel(family.ID);
            return text;
        }
        std::string text = DigestFamilyUnionFacts(
            store_.FamilyFacts, MarkupRtf, digest_flags::UnderlineType | digest_flags::MarriageOnly,
            &family);
        if (includeIds_)
            text += narrator_.FamilyIdLabel(family.ID);
        return text;
    }

    const RecordStore& store_;
    Narrator& narrator_;
    bool narrative_;
    bool withSources_;
    bool includeIds_;
    uint16_t nameOptions_;
    int previousGeneration_ = -1;
};

} // namespace

uint64_t AhnentafelNumber(const AncDesc& entry)
{
    // The clamp keeps the shift at 63 bits at most, within the 64-bit result.
    const int generation = std::clamp(entry.Generation, 0, 62);
    // The subject (generation 0, code 0) gives 2 - 0 - 1 = 1. In generation 1, code 1 gives 4 - 1
    // - 1 = 2, the father, and code 0 gives 3, the mother.
    return (uint64_t{1} << (generation + 1)) - static_cast<uint32_t>(entry.Number) - 1;
}

ReportDocument BuildAhnentafelReport(ReportContext& context, RecordId personId, int generations,
                                     bool narrative)
{
    const GenPerson* subject = context.Store.People.Find(personId);
    if (subject == nullptr)
        return ReportDocument();
    // The subject's own generation is taken off: 4 leaves 3 to walk, and 1 leaves 0, for which no
    // walk is made. Both 0 and 25 give 24.
    const int depth = generations >= 1 && generations <= AhnentafelMaxDepth ? generations - 1
                                                                            : AhnentafelMaxDepth;
    NarrativeOptions narrativeOptions;
    narrativeOptions.IncludeIds = context.Settings.Option(RptIncludeIds);
    narrativeOptions.IndexEntries = context.Settings.Option(RptWordProcessorIndex);
    Narrator narrator(context.Store, LoadNarrativePhrases(), narrativeOptions, MarkupRtf);

    AncDescListPtr list;
    if (depth >= 1)
        list = GetAncestorList(context.Store, subject, depth, context.Progress, context.Clock,
                               context.Messages);
    // With no walk, or one that returned no list, the report goes on with the subject alone.
    if (!list)
        list = std::make_unique<ANCDESCLIST>();
    const bool walkComplete = list->IsComplete();
    std::sort(list->begin(), list->end(), CompareAhnentafelOrder);
    // The deepest generation the walk reached (0 when it found nobody).
    int reached = 0;
    for (const AncDesc& entry : *list)
        reached = std::max(reached, entry.Generation);
    // The subject is added after the sort and after reached was computed, which therefore
    // describes the ancestors alone.
    AddAncDesc(list.get(), AncDesc{0, 0, subject}, 1);

    const uint16_t indexBit = context.Settings.Option(RptWordProcessorIndex) ? 0x400 : 0;
    const std::string title = FormatMsgWithRtf(
        "MSG_AHNEN_FOR", FormatPersonName(&context.Store.Names, personId, MarkupRtf, 6 | indexBit));
    RtfWriter writer = context.StartDocumentRtfTitle(RtfPortrait, title);

    AhnentafelWriter ahnentafel(context, narrator, narrative);
    const ANCDESCLIST& entries = *list;
    // The threshold counts ancestors; the positions count the subject too.
    ReportLoop loop(context.Progress, entries.size(), AhnentafelProgressThreshold + 1,
                    "MSG_NUMBERAHNEN", "MSG_PRGRSAHNEN");
    for (size_t k = 0; k < entries.size(); ++k) {
        if (!loop.Next())
            break;
        writer.Raw(
            ahnentafel.Entry(entries[k], k + 1 < entries.size() ? &entries[k + 1] : nullptr));
    }
    writer.Raw("\\pard\\plain\\fs20\n");
    // Reaching the last permitted generation means that more ancestors may exist above it. With
    // depth 3, an ancestor in generation 3 brings the note, with the number 4; stopping at 2 does
    // not.
    if (reached >= depth)
        writer.Raw(FormatRtfMessage("RTF_FNLIMITEDPROGENY", std::to_string(depth + 1)));
    // Must follow the loop, since the entries are what the sources are cited in.
    writer.Raw(narrator.FormatSourceEndnotes());
    // A stop during either the walk or the writing marks the document as aborted. It is still
    // finished and returned with the entries written so far.
    const bool aborted = loop.Aborted() || !walkComplete;
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin
