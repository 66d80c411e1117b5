/*
 * Writes one paragraph per person: name, facts, birth parents, then each partner with the union
 * and the children. CollectDigestPeople settles who is listed and in which order, DigestWriter
 * turns each person into RTF, and BuildPersonalDigestReport collects these entries in a buffer
 * that it passes to the document in portions. The user can stop the run between two people; the
 * document is then finished with the entries made so far and marked as aborted.
 */
#include "reports/person/personal_digest_report.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "reports/person/person_report_parts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Used both for the alphabetic sort keys and for parents' and children's names without IDs.
constexpr uint16_t DigestNameOptions = 6;
constexpr uint8_t DigestFlags = digest_flags::UnderlineType;

// With Who 1 only the selected people are taken, and IDs unknown to the store are dropped; any
// other value takes everybody in the store. An Order other than 1 leaves the list as it was
// collected.
std::vector<RecordId> CollectDigestPeople(const RecordStore& store, const DigestOptions& options,
                                          const std::vector<RecordId>& selected)
{
    std::vector<RecordId> people;
    if (options.Who == 1) {
        for (const RecordId id : selected) {
            if (store.People.Contains(id))
                people.push_back(id);
        }
        // Unique removes only neighbouring duplicates, so the sort has to come first: 7, 3, 7
        // becomes 3, 7, 7 and then 3, 7. It also sets the ID order that equal names keep below.
        std::sort(people.begin(), people.end());
        people.erase(std::unique(people.begin(), people.end()), people.end());
    } else {
        people.reserve(store.People.size());
        for (const auto& [id, person] : store.People)
            people.push_back(id);
    }
    if (options.Order == 1) {
        // Sort keys made once per person; equal names keep id order.
        std::vector<std::pair<std::string, RecordId>> keyed;
        keyed.reserve(people.size());
        for (const RecordId id : people)
            keyed.emplace_back(
                TextSortKey(GetPersonNameStyled(&store.Names, id, DigestNameOptions)), id);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            people[i] = keyed[i].second;
    }
    return people;
}

// The label is not escaped here, so it must be RTF already; the child count relies on this to pass
// its "\~" through.
std::string Underlined(std::string_view label)
{
    return "\\ul " + std::string(label) + "\\ul0 : ";
}

// Holds the settings of one run, read once in the constructor, and builds each entry from them.
// Entries do not depend on one another. The context is kept by reference and has to outlive the
// writer.
class DigestWriter
{
  public:
    DigestWriter(ReportContext& context, bool otherFacts)
        : context_(context), store_(context.Store), otherFacts_(otherFacts),
          includeIds_(context.Settings.Option(RptIncludeIds)),
          storedOrder_(context.Settings.Option(RptStoredChildOrder)),
          nameOptions_(static_cast<uint16_t>(
              7 | (context.Settings.Option(RptWordProcessorIndex) ? 0x400 : 0))),
          partnerOptions_(ReportNameOptions(context.Settings).Person),
          plainOptions_(includeIds_ ? 14 : DigestNameOptions)
    {
    }

    std::string Entry(const GenPerson& person)
    {
        std::string text =
            FormatPersonName(&store_.Names, person.ID, MarkupRtf, nameOptions_) + ". ";
        text += DigestPersonVitalFacts(store_.PersonalFacts, MarkupRtf, DigestFlags, &person);
        if (otherFacts_)
            text += DigestPersonOtherFacts(store_.PersonalFacts, MarkupRtf, DigestFlags, &person);

        const BirthParents parents = GetBirthParents(context_.Store, person.ID);
        // One known parent is enough for this part, so FormatCoupleName may be given a null for
        // the other.
        if (parents.Father != nullptr || parents.Mother != nullptr) {
            text += " " + Underlined(TextToRtf(GetGeneralStr("STR_BIRTHPARENTS")));
            text +=
                FormatCoupleName(store_, parents.Father, parents.Mother, MarkupRtf, plainOptions_) +
                ". ";
        }

        // Every family gets its own partner label, and the children follow the partner they belong
        // to, so a person with two unions has two complete groups.
        for (const GenFamily* family : PartnerFamiliesByUnionDate(store_, person.ID)) {
            text += Underlined(TextToRtf(GetGeneralStr("STR_PARTNER")));
            const RecordId partnerId =
                family->PrimeID == person.ID ? family->PartnerID : family->PrimeID;
            // A missing partner is named as undefined and not skipped, since the union's facts and
            // children still have to be attached to something.
            if (partnerId != 0 && store_.People.Contains(partnerId))
                text += FormatPersonName(&store_.Names, partnerId, MarkupRtf, partnerOptions_);
            else
                text += TextToRtf(GetGeneralStr("STR_UNDEFINED"));
            text += ". ";
            text += DigestFamilyUnionFacts(store_.FamilyFacts, MarkupRtf, DigestFlags, family);
            if (otherFacts_)
                text += DigestFamilyOtherFacts(store_.FamilyFacts, MarkupRtf, DigestFlags, family);
            if (includeIds_)
                text += "[" + TextToRtf(GetGeneralStr("STR_FIDABBREV")) + ":\\~" +
                        std::to_string(family->ID) + "] ";
            const std::vector<const GenChild*> children =
                FamilyChildLinks(store_, family->ID, storedOrder_);
            // A family without children ends after its union facts, with no empty child label.
            if (children.empty())
                continue;
            // A single child gets the singular word without a number. Three children give "3", a
            // no-break space and the plural, so a line never breaks between number and word.
            const std::string label = children.size() == 1
                                          ? TextToRtf(GetKinStr("REL_C"))
                                          : std::to_string(children.size()) + "\\~" +
                                                TextToRtf(GetKinStr("REL_C_PLURAL"));
            text += Underlined(label);
            std::string names;
            for (const GenChild* link : children) {
                const GenName* name = GetPreferredName(store_.Names, link->PersonID);
                // A child without a preferred name adds neither text nor separator, because the
                // separator is written only in front of a name that follows another.
                if (name == nullptr)
                    continue;
                if (!names.empty())
                    names += "; ";
                names += FormatNameText(*name, MarkupRtf, plainOptions_);
            }
            text += names + ". ";
        }
        // A hanging indent: the first line starts 600 twips left of the rest, holds the person's
        // ID there and reaches the text by the tab. The outer braces keep the formatting of the
        // entry from running into the next one.
        return "\\par \\pard\\plain\\fs18 \\li600\\fi-600{" + std::to_string(person.ID) +
               "\\tab {" + text + "}}\\par \\pard \n";
    }

  private:
    ReportContext& context_;
    const RecordStore& store_;
    bool otherFacts_;
    bool includeIds_;
    bool storedOrder_;
    // For the name that opens an entry: the usual 7, plus bit 0x400 when the word-processor index
    // setting is on. The parents' and children's options never include that bit.
    uint16_t nameOptions_;
    uint16_t partnerOptions_;
    // Computed from includeIds_ in the constructor. Members are initialised in the order they are
    // declared, so this one has to stay below it.
    uint16_t plainOptions_;
};

} // namespace

ReportDocument BuildPersonalDigestReport(ReportContext& context, const DigestOptions& options,
                                         const std::vector<RecordId>& selected)
{
    const std::vector<RecordId> people = CollectDigestPeople(context.Store, options, selected);
    // Names the order in the title. A value other than 0 or 1 is called unspecified, though the
    // people are then listed just as for 0.
    const char* orderKey = options.Order == 0   ? "STR_NUMERIC"
                           : options.Order == 1 ? "STR_ALPHABETIC"
                                                : "STR_UNSPECIFIED";
    RtfWriter writer = context.StartDocument(
        RtfPortrait, FormatStr(TextTable::Msg, "MSG_PDGST_BASIC", GetGeneralStr(orderKey)));

    DigestWriter digests(context, options.NonBdm);
    ReportLoop loop(context.Progress, people.size(), PersonalDigestProgressThreshold,
                    "MSG_NMBRPDGST", "MSG_PRGRSPDGST");
    std::string body;
    for (const RecordId id : people) {
        // Asked before each person, so an abort takes effect between entries and never leaves half
        // of one in the document.
        if (!loop.Next())
            break;
        const GenPerson* person = context.Store.People.Find(id);
        if (person == nullptr)
            continue;
        body += digests.Entry(*person);
        // Handing the text over in portions keeps the buffer small however many people are listed.
        // The size is checked after a whole entry, so the buffer can exceed the limit by up to one
        // entry.
        if (body.size() > PersonalDigestFlushSize) {
            writer.Raw(body);
            body.clear();
        }
    }
    // Writes what is left since the last portion, after an abort as well. It must come before the
    // notes, or the last entries would stand behind them.
    writer.Raw(body);
    writer.NotesStart();
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
