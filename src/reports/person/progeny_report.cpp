/*
 * Builds a register of descendants from the flat list that GetDescendantList returns.
 * BuildProgenyReport goes over that list several times: it marks who has children, hands out the
 * progeny numbers, then writes the entries one generation at a time. ProgenyWriter keeps the marks
 * and numbers between the passes and turns a list entry into text, with the Narrator supplying
 * sentences and labels. The order is fixed, since an entry prints the numbers of children whose
 * own entries come later. Footnotes and source endnotes follow the last entry, because the entries
 * decide whether they are needed.
 */
#include "reports/person/progeny_report.h"

#include "model/anc_desc.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "reports/person/narrative.h"
#include "reports/person/person_report_parts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace kestrin {

namespace {

// Holds what the passes learn about people and writes single entries from it. MarkChildren and
// SetNumber must have run for the whole list before the first call of Entry: a person without a
// mark or a number gets no entry, and shows up as childless or as number 0 in the entry of a
// parent.
class ProgenyWriter
{
  public:
    // Settings are read once here, so an entire run follows one set of choices. Source marks need
    // both the narrative style and the setting; the concise style never asks for them.
    ProgenyWriter(ReportContext& context, Narrator& narrator, bool narrative)
        : store_(context.Store), narrator_(narrator), narrative_(narrative),
          withSources_(narrative && context.Settings.Option(RptSourceRefsInNarrative)),
          includeIds_(context.Settings.Option(RptIncludeIds)),
          storedOrder_(context.Settings.Option(RptStoredChildOrder)),
          nameOptions_(ReportNameOptions(context.Settings, true).Person),
          indexBit_(context.Settings.Option(RptWordProcessorIndex) ? 0x400 : 0)
    {
    }

    // Marks are kept by person, so someone who stands in the list twice is simply marked again
    // with the same result.
    void MarkChildren(RecordId personId) { hasChildren_[personId] = HasAnyChild(store_, personId); }
    void SetNumber(RecordId personId, uint32_t number) { numbers_[personId] = number; }
    bool NotBiologicalNoted() const { return notBiologicalNoted_; }

    // The entry of a list entry in the generation being written, or empty.
    std::string Entry(const AncDesc& entry, int generation)
    {
        // The caller offers the full list once per generation, so most calls may end here with an
        // empty text, which it takes as nothing to write.
        if (entry.Person == nullptr || entry.Generation != generation)
            return {};
        const uint32_t number = Number(entry.Person->ID);
        // The order of the tests matters. The number is recorded as written only once the person
        // is known to have a number and children, and a failed insert means the entry has already
        // been written, so a person reached by two paths gets one entry.
        if (number == 0 || !HasChildren(entry.Person->ID) || !written_.insert(number).second)
            return {};
        return narrative_ ? Narrative(*entry.Person, number) : Concise(*entry.Person, number);
    }

  private:
    uint32_t Number(RecordId personId) const
    {
        // Zero stands for "not numbered" and is printed as such in child labels; real numbers
        // start at 1.
        const auto found = numbers_.find(personId);
        return found == numbers_.end() ? 0 : found->second;
    }
    bool HasChildren(RecordId personId) const
    {
        // People the marking pass did not reach, such as children below the last generation in the
        // list, count as childless here even if the store knows children of theirs.
        const auto found = hasChildren_.find(personId);
        return found != hasChildren_.end() && found->second;
    }
    std::string Name(RecordId personId) const
    {
        return FormatPersonName(&store_.Names, personId, MarkupRtf, nameOptions_);
    }
    std::string Vitals(const GenPerson* person) const
    {
        return DigestPersonVitalFacts(store_.PersonalFacts, MarkupRtf, 0, person);
    }

    static std::string HeadParagraph(uint32_t number, std::string_view text)
    {
        // The left indent of 500 and the first-line indent of -500 cancel out, so the number
        // starts at the margin and the text after the tab hangs at 500 twips.
        return "\\par \\li500\\fi-500{" + std::to_string(number) + "\\tab {" + std::string(text) +
               "}}\\par \\pard \n";
    }
    static std::string PartnerLine(std::string_view text)
    {
        // The first line starts at 1500 - 1500 = 0. The first tab sets the word right-aligned
        // against 1300, the second moves on to the indent at 1500, where wrapped lines start too.
        // ChildLine uses the same stops, so partners and children line up.
        return "\\par \\pard\\plain\\fs18 \\tqr\\tx1300\\li1500\\fi-1500{\\tab " +
               TextToRtf(GetGeneralStr("STR_PARTNER")) + ":\\tab {" + std::string(text) +
               "}}\\par \\pard\n";
    }
    static std::string ChildLine(std::string_view label, std::string_view text)
    {
        return "\\pard\\plain\\fs18 \\tqr\\tx1300\\li1500\\fi-1500{\\tab " + std::string(label) +
               "\\tab {" + std::string(text) + "}}\\par \\pard \n";
    }

    // Gives 0 when the person is neither of the two partners.
    static RecordId OtherPartner(const GenFamily& family, RecordId personId)
    {
        if (family.PrimeID == personId)
            return family.PartnerID;
        if (family.PartnerID == personId)
            return family.PrimeID;
        return 0;
    }

    // The relation sentence and the footnote mark of a child line.
    void AddRelation(std::string& text, const GenChild& link, uint32_t childNumber)
    {
        // Three outcomes: a numbered child with birth parents only gets nothing; a numbered child
        // with a non-birth parent, or an unnumbered one with birth parents only, gets the relation
        // sentence; an unnumbered child with a non-birth parent also gets the footnote mark.
        const bool notBirth = HasNonBirthParent(link);
        if (childNumber != 0 && !notBirth)
            return;
        text = TrimRight(text) + narrator_.NarrateChildRelation(&link);
        if (childNumber == 0 && notBirth) {
            // Setting the flag together with the mark makes sure that the footnote text appears at
            // the end of the report exactly when some child line refers to it.
            text += " \\i " + TextToRtf(GetMsgStr("MSG_PRGNY_FN")) + ".\\i0 ";
            notBiologicalNoted_ = true;
        }
    }

    std::string Concise(const GenPerson& person, uint32_t number)
    {
        std::string text = HeadParagraph(number, Name(person.ID) + ". " + Vitals(&person));
        for (const GenFamily* family : PartnerFamiliesByUnionDate(store_, person.ID)) {
            // If the store does not find the partner, the line says "undefined" but the union
            // facts, the family id and the children still follow, so no child is lost with an
            // unknown partner.
            const GenPerson* partner = store_.People.Find(OtherPartner(*family, person.ID));
            std::string partnerText;
            if (partner != nullptr) {
                partnerText = Name(partner->ID) + ". ";
                const BirthParents parents = GetBirthParents(store_, partner->ID);
                const std::string couple = FormatCoupleName(store_, parents.Father, parents.Mother,
                                                            MarkupRtf, 6 | indexBit_);
                // When the partner's parents yield no couple name, the whole "child of" phrase is
                // dropped instead of being left with a gap.
                if (!couple.empty()) {
                    const char* key = partner->BirthSex == BirthSexCode::Male ? "MSG_PRGNY_SONOF"
                                      : partner->BirthSex == BirthSexCode::Female
                                          ? "MSG_PRGNY_DGTROF"
                                          : "MSG_PRGNY_KIDOF";
                    partnerText += FormatMsgWithRtf(key, couple) + ". ";
                }
                partnerText += Vitals(partner);
            } else {
                partnerText = TextToRtf(GetGeneralStr("STR_UNDEFINED")) + ". ";
            }
            partnerText += DigestFamilyUnionFacts(
                store_.FamilyFacts, MarkupRtf,
                digest_flags::UnderlineType | digest_flags::MarriageOnly, family);
            if (includeIds_)
                partnerText += narrator_.FamilyIdLabel(family->ID);
            text += PartnerLine(partnerText);

            const std::vector<const GenChild*> children =
                FamilyChildLinks(store_, family->ID, storedOrder_);
            if (!children.empty())
                text += "\\par ";
            for (size_t p = 0; p < children.size(); ++p) {
                const GenChild& link = *children[p];
                const GenPerson* child = store_.People.Find(link.PersonID);
                const uint32_t childNumber = Number(link.PersonID);
                // The child's progeny number comes first, then the letter of the place within this
                // family. The third child, numbered 12, gets "12.c", or "+12.c" if marked as
                // having children; an unnumbered first child gets "0.a". The letters start afresh
                // with each family.
                std::string label = std::to_string(childNumber) + "." + ProgenyChildLetters(p + 1);
                std::string childText = Name(link.PersonID) + ". " + Vitals(child);
                if (HasChildren(link.PersonID)) {
                    label = "+" + label;
                } else {
                    // Partners are named here only for a child not marked as having children,
                    // since the entry of a numbered child with children names them itself. The
                    // count comes back through the reference; it decides between singular and
                    // plural, and 0 adds nothing.
                    int count = 0;
                    const std::string partners = narrator_.ListPartnerNames(child, count, false);
                    if (count != 0) {
                        childText = TrimRight(childText) + " " +
                                    TextToRtf(GetGeneralStr(count == 1 ? "STR_PARTNER"
                                                                       : "STR_PARTNERPLURAL")) +
                                    ": " + partners;
                        EnsureFullStop(childText);
                    }
                }
                // The relation comes last, after any partner names have been closed with a full
                // stop.
                AddRelation(childText, link, childNumber);
                text += ChildLine(label, childText);
            }
        }
        return text;
    }

    // Follows the same path as Concise, family by family and child by child with the same labels,
    // but draws its text from the Narrator.
    std::string Narrative(const GenPerson& person, uint32_t number)
    {
        std::string text =
            HeadParagraph(number, narrator_.NarratePerson(person.ID, true, false, withSources_));
        for (const GenFamily* family : PartnerFamiliesByUnionDate(store_, person.ID)) {
            // An id that is not in the store is turned into 0 before use, so both narrator calls
            // below get the same value for an unknown partner.
            RecordId partnerId = OtherPartner(*family, person.ID);
            if (!store_.People.Contains(partnerId))
                partnerId = 0;
            std::string partnerText =
                narrator_.NarratePerson(partnerId, true, true, withSources_) + " " +
                narrator_.NarrateCoupleEvents(family->ID, partnerId, withSources_);
            if (includeIds_)
                partnerText += " " + narrator_.FamilyIdLabel(family->ID);

            const std::vector<const GenChild*> children =
                FamilyChildLinks(store_, family->ID, storedOrder_);
            partnerText = TrimRight(partnerText);
            // With children, the sentence ends in a non-breaking space and a hyphen that lead into
            // the child lines below. Without any, it stands alone, and no child lines follow.
            if (children.size() >= 2)
                partnerText +=
                    " " +
                    FormatMsgWithRtf("MSG_NRTV_SOMEKIDS",
                                     TextToRtf(NumberAsWord(static_cast<int>(children.size())))) +
                    "\\~-";
            else if (children.size() == 1)
                partnerText += " " + TextToRtf(GetMsgStr("MSG_NRTV_ONEKID")) + "\\~-";
            else
                partnerText += " " + TextToRtf(GetMsgStr("MSG_NRTV_NOKIDS"));
            text += PartnerLine(partnerText);
            if (!children.empty())
                text += "\\par ";

            for (size_t p = 0; p < children.size(); ++p) {
                const GenChild& link = *children[p];
                const GenPerson* child = store_.People.Find(link.PersonID);
                const uint32_t childNumber = Number(link.PersonID);
                std::string label = std::to_string(childNumber) + "." + ProgenyChildLetters(p + 1);
                std::string childText;
                if (HasChildren(link.PersonID)) {
                    label = "+" + label;
                    childText = narrator_.NarratePerson(link.PersonID, false, false, withSources_);
                } else {
                    // A child not marked as having children is narrated with the same arguments as
                    // the head of an entry, as this line is the only place for that child's own
                    // text.
                    childText = narrator_.NarratePerson(link.PersonID, true, false, withSources_);
                    int count = 0;
                    const std::string partners = narrator_.ListPartnerNames(child, count, true);
                    if (count != 0) {
                        const uint8_t sex = child != nullptr ? child->BirthSex : 0;
                        // The key is put together from sex and count: a man with one partner gives
                        // MSG_NRTV_M_PTNR1, a woman with three gives MSG_NRTV_F_PTNRPLURAL. Any
                        // other sex code uses U, so the message table needs six texts.
                        const std::string key = std::string("MSG_NRTV_") +
                                                (sex == BirthSexCode::Male     ? "M"
                                                 : sex == BirthSexCode::Female ? "F"
                                                                               : "U") +
                                                (count == 1 ? "_PTNR1" : "_PTNRPLURAL");
                        childText = TrimRight(childText) + " " + FormatMsgWithRtf(key, partners);
                        EnsureFullStop(childText);
                    }
                }
                AddRelation(childText, link, childNumber);
                text += ChildLine(label, childText);
            }
        }
        return text;
    }

    // Both references must outlive this object. The narrator is shared with BuildProgenyReport,
    // which asks it for the source endnotes once the entries are done.
    const RecordStore& store_;
    Narrator& narrator_;
    bool narrative_;
    bool withSources_;
    bool includeIds_;
    bool storedOrder_;
    uint16_t nameOptions_;
    uint16_t indexBit_;
    // Run state: progeny numbers, who has children, the numbers written.
    std::unordered_map<RecordId, uint32_t> numbers_;
    std::unordered_map<RecordId, bool> hasChildren_;
    // Only ever grows during a run, so a number written in one generation stays blocked in later
    // ones.
    std::set<uint32_t> written_;
    bool notBiologicalNoted_ = false;
};

} // namespace

std::string ProgenyChildLetters(size_t position)
{
    // Positions count from 1: 1 gives "a", 26 "z", 27 "A" and 52 "Z".
    if (position >= 1 && position <= 26)
        return std::string(1, static_cast<char>('a' + position - 1));
    if (position >= 27 && position <= 52)
        return std::string(1, static_cast<char>('A' + position - 27));
    // Past "Z": "aa", "ab" ... counted on like column names.
    size_t n = position - 52 + 26;
    std::string letters;
    // There is no letter for zero, so n is lowered before each digit is taken, and digits come out
    // last one first. Position 53 starts with n = 27: 26 gives "a" and leaves 1, then 0 gives "a",
    // hence "aa". Position 79 starts with 53 and gives "ba".
    while (n > 0) {
        --n;
        letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    }
    return letters;
}

ReportDocument BuildProgenyReport(ReportContext& context, RecordId personId, int generations,
                                  bool narrative)
{
    // Negative numbers end up at the maximum as well.
    const int limit = generations >= 1 && generations <= ProgenyMaxGenerations
                          ? generations
                          : ProgenyMaxGenerations;
    const ReportNameOptionWords names = ReportNameOptions(context.Settings, true);
    NarrativeOptions narrativeOptions;
    narrativeOptions.IncludeIds = context.Settings.Option(RptIncludeIds);
    narrativeOptions.IndexEntries = context.Settings.Option(RptWordProcessorIndex);
    Narrator narrator(context.Store, LoadNarrativePhrases(), narrativeOptions, MarkupRtf);

    const GenPerson* subject = context.Store.People.Find(personId);
    AncDescListPtr list;
    if (subject != nullptr)
        list = GetDescendantList(context.Store, subject, limit, context.Progress, context.Clock,
                                 context.Messages);
    // An unknown person or a missing list becomes an empty list, so the passes below need no null
    // checks and the report ends up with the "no progeny" message.
    if (!list)
        list = std::make_unique<ANCDESCLIST>();
    const bool walkComplete = list->IsComplete();
    const ANCDESCLIST& entries = *list;
    int deepest = 0;
    for (const AncDesc& entry : entries)
        deepest = std::max(deepest, entry.Generation);
    // Generations count from 0, the subject's own, so a deepest value of 3 means four rounds.
    const size_t generationCount = static_cast<size_t>(deepest) + 1;

    const std::string title = FormatMsgWithRtf(
        "MSG_PROG_BASIC", FormatPersonName(&context.Store.Names, personId, MarkupRtf,
                                           static_cast<uint16_t>(6 | (names.Person & 0x400))));
    RtfWriter writer = context.StartDocumentRtfTitle(RtfPortrait, title);

    ProgenyWriter progeny(context, narrator, narrative);
    // One step per entry for the marking pass and per entry and generation
    // for the writing pass; the window shows above the threshold of entries.
    ReportLoop loop(context.Progress, entries.size() * (generationCount + 1),
                    ProgenyProgressThreshold * (generationCount + 1), "MSG_NMBRPROG",
                    "MSG_PRGRSPROG");
    // The list holds the walk backwards: read from its end.
    for (size_t i = entries.size(); i-- > 0;) {
        // The threshold is multiplied like the total, so the decision still rests on the number of
        // entries. With 300 entries in 3 generations the total is 300 * 4 = 1200 against 200 * 4 =
        // 800, and the window shows. An abort in this pass also keeps the writing pass from
        // starting.
        if (!loop.Next())
            break;
        if (entries[i].Person != nullptr)
            progeny.MarkChildren(entries[i].Person->ID);
    }
    // Numbers run on through the generations in reading order: the subject is 1, three numbered
    // children are 2 to 4, and the first numbered grandchild is 5. Only entries whose Number is 0
    // receive one. These rounds take no progress steps, which is why the loop total leaves them
    // out.
    uint32_t counter = 1;
    for (size_t g = 0; g < generationCount; ++g) {
        for (size_t i = entries.size(); i-- > 0;) {
            const AncDesc& entry = entries[i];
            if (entry.Person != nullptr && entry.Number == 0 &&
                entry.Generation == static_cast<int>(g))
                progeny.SetNumber(entry.Person->ID, counter++);
        }
    }

    std::string body;
    size_t written = 0;
    int generationsWritten = 0;
    // A list with only the subject holds no descendants, so no entry is tried.
    if (entries.size() > 1) {
        for (size_t g = 0; g < generationCount && !loop.Aborted(); ++g) {
            if (g > 0)
                body += "\\par ";
            const std::string heading = GenerationHeading(static_cast<int>(g) + 1, "");
            // The heading waits for the first entry that has text, so a generation in which nobody
            // qualifies for an entry gets no heading.
            bool headingWritten = false;
            for (size_t i = entries.size(); i-- > 0;) {
                // This leaves only the inner loop; the Aborted test in the outer one then ends the
                // run. Entries finished before the abort stay in the document.
                if (!loop.Next())
                    break;
                const std::string text = progeny.Entry(entries[i], static_cast<int>(g));
                if (text.empty())
                    continue;
                if (!headingWritten)
                    body += heading;
                headingWritten = true;
                body += text;
                ++written;
                generationsWritten = static_cast<int>(g) + 1;
                // Large reports move to the writer in pieces, so the working string does not grow
                // with the whole document. The size is tested after a complete entry, so a piece
                // may exceed the limit by part of that entry.
                if (body.size() > ProgenyFlushSize) {
                    writer.Raw(body);
                    body.clear();
                }
            }
        }
    }
    // The count of entries is tested, not the body, because a flush after the last entry can leave
    // the body empty although text has been written.
    if (written == 0)
        writer.Raw(TextToRtf(GetMsgStr("MSG_NOPRGNY")));
    else
        writer.Raw(body);
    writer.Raw("\\pard\\plain\\fs20\n");
    if (progeny.NotBiologicalNoted())
        writer.Raw("\\pard\\plain\\fs18\n" + RtfText("RTF_FNNOTBIOLOGICAL") +
                   "\\pard\\plain\\fs20\n\\par ");
    // Reaching the limit means that further descendants may exist below the list. With a limit of
    // 3 and entries written for the generation at index 3, generationsWritten is 4 and the note
    // says 4; otherwise it names the limit.
    if (deepest >= limit)
        writer.Raw(FormatRtfMessage("RTF_FNTRUNCATEDPROGENY",
                                    std::to_string(std::max(limit, generationsWritten))));
    // Has to follow the last narrated sentence, since the endnotes belong to the source marks set
    // along the way.
    writer.Raw(narrator.FormatSourceEndnotes());
    // A descendant walk that stopped early counts as an abort too, even if the writing pass ran to
    // its end, because the list it worked from has gaps.
    const bool aborted = loop.Aborted() || !walkComplete;
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin
