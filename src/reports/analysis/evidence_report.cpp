/*
 * Builds the evidence report as RTF in one of three forms: citations grouped by person, citations
 * grouped by the note or source cited, or a list of repositories. BuildEvidenceReport picks the
 * title and the body writer. For the two citation forms the writer first has the record tables
 * gathered into CitationMaps through a Collector, which sorts the entries by key; the writer then
 * walks people, or notes and sources, and asks CitationMap::Of for each one's entries. An
 * EvidenceRun carries the context, the RTF writer and the report settings through the body
 * writers, each of which returns whether its progress loop was aborted.
 */
#include "reports/analysis/evidence_report.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/analysis/people_order.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

namespace kestrin {

namespace {

// These two numbers belong to the family fact types and are compared only with records from
// FamilyFacts; personal facts have a type numbering of their own.
constexpr int32_t CelebrantFact = 1;
constexpr int32_t WitnessFact = 14;

// Family names in the by-reference list: the man first, names with options
// 7, person ids after the names when asked.
constexpr uint16_t FamilyOwnerOptions = 8199;
// This is 8199 + 8, so the low four bits are 15 in place of 7. It goes with the 15 that
// CitingOwners looks for in the person name options, so that people and families show ids
// together.
constexpr uint16_t FamilyOwnerOptionsWithIds = 8207;

// Fills one collection: labels kept once each, entries sorted by key at the
// end (a stable sort, so that one key's entries keep their order).
class Collector
{
  public:
    // Interns the fixed labels before anything else, so that with six different texts they get the
    // numbers 0 to 5. Two equal texts in the text tables would simply share one number, which is
    // why callers go through FixedLabel and don't use the enum value as a label.
    Collector()
        : fixed_{Intern(GetGeneralStr("STR_PERSON")),    Intern(GetGeneralStr("STR_NAME")),
                 Intern(GetGeneralStr("STR_FAMILY")),    Intern(GetKinStr("REL_C")),
                 Intern(GetGeneralStr("STR_PERSATTCH")), Intern(GetGeneralStr("STR_FAMATTCH"))}
    {
    }

    // The enumerators index fixed_, so their order must match the constructor's list, and a new
    // one needs both an entry there and a larger array.
    enum Fixed { Person, Name, Family, Child, PersonalAttachment, FamilyAttachment };
    uint32_t FixedLabel(Fixed which) const { return fixed_[which]; }

    // The label of a fact: its type's, or a user-defined type's own name.
    uint32_t FactLabel(const GenFact& fact)
    {
        const bool family = fact.IsFamilyFact();
        // The user-defined type has a different code for family and personal facts, so the kind of
        // fact must be known first. A user-defined fact without a name of its own falls through
        // and gets the label of its type.
        if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
            std::string userType = fact.GetUserType();
            if (!userType.empty())
                return Intern(userType);
        }
        // One cache per kind, because the same type number can stand for different facts in the
        // two tables. The text table is then asked once per type, not once per fact.
        auto& byType = family ? familyTypes_ : personalTypes_;
        const auto [found, added] = byType.try_emplace(fact.Type, 0);
        // The 0 put in by try_emplace is only a placeholder and is replaced here. The iterator
        // stays good during Intern, which changes labels_ and the label list but not this cache.
        if (added)
            found->second = Intern((family ? FamilyFacts() : PersonalFacts()).Label(fact.Type));
        return found->second;
    }

    void Add(RecordId key, RecordId owner, bool ownerIsPerson, uint32_t label, RecordId evidence,
             bool isNote)
    {
        // An id of 0 means that the record cites nothing. Dropping it here lets callers pass both
        // ids of a record untested, and in the by-evidence collections it also keeps 0 from
        // becoming a key.
        if (evidence == 0)
            return;
        map_.Entries.push_back({key, owner, evidence, label, ownerIsPerson, isNote});
    }

    // Ends the collecting: the map is moved out, so the Collector must not be used afterwards.
    // Sorting moves only the entries, so the label numbers they hold still fit Labels.
    CitationMap Finish()
    {
        // CitationMap::Of searches by halves and relies on this order. Stability matters because
        // the order of collecting is the order in which the report prints one key's citations.
        std::stable_sort(
            map_.Entries.begin(), map_.Entries.end(),
            [](const ReportEvidence& a, const ReportEvidence& b) { return a.Key < b.Key; });
        map_.Entries.shrink_to_fit();
        return std::move(map_);
    }

    // Gives a label's index in map_.Labels, adding the text when it is new. The size is read
    // before the push, so with 6 labels stored a new one gets number 6 and lands at index 6. This
    // holds only while labels_ and map_.Labels grow together.
    uint32_t Intern(const std::string& label)
    {
        const auto [found, added] =
            labels_.try_emplace(label, static_cast<uint32_t>(map_.Labels.size()));
        if (added)
            map_.Labels.push_back(label);
        return found->second;
    }

  private:
    CitationMap map_;
    std::unordered_map<std::string, uint32_t> labels_;
    std::unordered_map<int32_t, uint32_t> personalTypes_;
    std::unordered_map<int32_t, uint32_t> familyTypes_;
    // Must stay declared after map_ and labels_: members are initialised in order of declaration,
    // and the initialisers of fixed_ call Intern, which uses both.
    uint32_t fixed_[6];
};

// The partners present of a family, first partner first; none when the
// family does not exist.
template <class Visit> void ForEachPartner(const RecordStore& store, RecordId familyId, Visit visit)
{
    const GenFamily* family = store.Families.Find(familyId);
    if (family == nullptr)
        return;
    for (const RecordId partner : {family->PrimeID, family->PartnerID}) {
        if (partner != 0)
            visit(partner);
    }
}

// "\b Label: \b0 value" lines of a source block.
void SourceLine(std::string& out, std::string_view labelKey, std::string_view valueRtf)
{
    // An empty value leaves out the whole line, label included, so SourceBlock can pass each field
    // without testing it. The value must already be RTF, as only the label is escaped here.
    if (valueRtf.empty())
        return;
    out += "{\\b " + TextToRtf(GetGeneralStr(labelKey)) + ":\\b0  ";
    out += valueRtf;
    out += "}\\par\n";
}

// A note's or source's stored text as the report shows it: trailing white
// space cut (and shortened when asked), on a line of its own when it has
// several, escaped and its markup turned into RTF.
std::string DetailRtf(std::string_view detail, bool limit, bool limitFirst)
{
    // For a source AbbreviateText sees the trailing white space, for a note it has been cut
    // beforehand, so the same text near the limit may be shortened differently. Without a limit
    // both ways come to a plain TrimRight.
    std::string text = limitFirst && limit
                           ? TrimRight(AbbreviateText(detail, EvidenceTextLimit, EvidenceLineLimit))
                           : TrimRight(detail);
    if (!limitFirst && limit)
        text = AbbreviateText(text, EvidenceTextLimit, EvidenceLineLimit);
    // Trailing breaks are gone by now, so a stored "born 1820" followed by a line break still
    // counts as one line and stays beside its label.
    if (text.find_first_of("\r\n") == std::string::npos)
        return MarkupTagsToRtf(TextToRtf(text));
    std::string ownLine(1, '\n');
    ownLine += text;
    return MarkupTagsToRtf(TextToRtf(ownLine));
}

std::string DateRtf(const GenDate& date)
{
    // Both block builders take an empty result as no date and then leave out the date's label too.
    return date.IsSet() ? TextToRtf(date.GetText()) : std::string();
}

std::string NoteBlock(const GenNote& note, bool limit)
{
    // The detail is built first and the date, if there is one, is put in front of it. Unlike the
    // lines of a source, the detail label is printed even when the note has no text.
    std::string body = "\\b " + TextToRtf(GetGeneralStr("STR_DETAIL")) + ": \\b0 " +
                       DetailRtf(note.Detail, limit, false);
    const std::string date = DateRtf(note.Date);
    if (!date.empty())
        body = "\\b " + TextToRtf(GetGeneralStr("STR_DATE")) + ": \\b0 " + date + " " + body;
    return "\\pard\\plain \\li1200\\ri0\\lin1200\\rin0\\fs16 {" + body + "\\par }\n";
}

std::string SourceBlock(const RecordStore& store, const GenSource& source, bool limit)
{
    std::string lines;
    SourceLine(lines, "STR_SOURCE_TITLE", TextToRtf(source.SourceTitle));
    SourceLine(lines, "STR_AUTHOR", TextToRtf(source.SourceAuthor));
    SourceLine(lines, "STR_SOURCE_LOCN", TextToRtf(source.SourceLocation));
    SourceLine(lines, "STR_DATE", DateRtf(source.Date));
    SourceLine(lines, "STR_DETAIL", DetailRtf(source.Detail, limit, true));
    if (source.HolderID != 0) {
        if (const GenHolder* holder = store.Repositories.Find(source.HolderID))
            SourceLine(lines, "STR_HELDBY", MarkupTagsToRtf(FormatHolderText(*holder, MarkupRtf)));
    }
    return "\\pard\\plain \\li1200\\ri0\\lin1200\\rin0\\fs16 {" + lines + "}\n";
}

// The heading must come as finished RTF, since it may hold formatted names, while the count is
// plain text and is escaped here.
void HeadingBar(RtfWriter& writer, std::string_view headingRtf, std::string_view count)
{
    writer.Raw("\\pard\\ltrpar\\fs20\\fi28\\cbpat5\\brdrt\\brdrs\\brdrw10\\brdrcf8\\brdrb\\brdrs"
               "\\brdrw10\\brdrcf8 {" +
               std::string(headingRtf) + "}\\fs16{    [" + TextToRtf(count) + "]}\\fs20\\par\n");
}

// The label is plain text from CitationMap and is escaped here; the tail must already be RTF. The
// indent of 600 twips (30 points) sets the line between the heading bar and the evidence text at
// 1200.
void CitationLine(RtfWriter& writer, std::string_view label, std::string_view tailRtf)
{
    writer.Raw("\\pard\\plain \\li600\\ri0\\lin600\\rin0\\fs18 {\\i " + TextToRtf(label) +
               ":  \\i0 " + std::string(tailRtf) + "}\\par\n");
}

// Holds references to the context and the writer, so it must not outlive either of them.
struct EvidenceRun
{
    ReportContext& Context;
    RtfWriter& Writer;
    bool Limit;
    ReportNameOptionWords Names;
};

bool ByPerson(EvidenceRun& run)
{
    const RecordStore& store = run.Context.Store;
    const CitationMap citations = CollectCitationsByPerson(store);
    const std::vector<RecordId> people = AllPeopleByName(store, run.Context.Display);
    const std::string noteWord = TextToRtf(GetGeneralStr("STR_NOTE"));
    const std::string sourceWord = TextToRtf(GetGeneralStr("STR_SOURCE"));
    ReportLoop loop(run.Context.Progress, people.size(), EvidenceProgressThreshold,
                    "MSG_NMBREVRPT_PPL", "MSG_PRGRSEVRPT_PPL");
    for (const RecordId id : people) {
        // Called before the test for citations, so people without evidence count as progress too
        // and the steps add up to people.size().
        if (!loop.Next())
            break;
        const std::span<const ReportEvidence> entries = citations.Of(id);
        if (entries.empty())
            continue;
        const std::string count =
            entries.size() == 1
                ? GetMsgStr("MSG_CITAT")
                : FormatStr(TextTable::Msg, "MSG_CITAT_PLURAL", static_cast<int>(entries.size()));
        HeadingBar(run.Writer, FormatPersonName(&store.Names, id, MarkupRtf, run.Names.Person),
                   count);
        for (const ReportEvidence& entry : entries) {
            CitationLine(run.Writer, citations.LabelOf(entry),
                         (entry.IsNote ? noteWord : sourceWord) + " " +
                             std::to_string(entry.EvidenceId));
            // Notes and sources are separate tables with ids of their own, so IsNote decides where
            // to look. If the record isn't found, the citation line stands without a text block. A
            // text cited several times is printed again under each citation.
            if (entry.IsNote) {
                if (const GenNote* note = store.Notes.Find(entry.EvidenceId))
                    run.Writer.Raw(NoteBlock(*note, run.Limit));
            } else if (const GenSource* source = store.Sources.Find(entry.EvidenceId)) {
                run.Writer.Raw(SourceBlock(store, *source, run.Limit));
            }
        }
        run.Writer.Raw("\\par ");
    }
    return loop.Aborted();
}

// One and two have messages of their own; from three on the number is filled into the general one.
// Both callers skip records without citations, so 0 does not arrive here.
std::string CitedCount(size_t count)
{
    if (count == 1)
        return GetMsgStr("MSG_CITED1");
    if (count == 2)
        return GetMsgStr("MSG_CITED2");
    return FormatStr(TextTable::Msg, "MSG_CITEDVAR", static_cast<int>(count));
}

// The citations of one note or source, each with its owner's name.
void CitingOwners(EvidenceRun& run, const CitationMap& map, std::span<const ReportEvidence> entries)
{
    const RecordStore& store = run.Context.Store;
    const uint16_t familyOptions =
        run.Names.Person == 15 ? FamilyOwnerOptionsWithIds : FamilyOwnerOptions;
    for (const ReportEvidence& entry : entries) {
        const std::string owner =
            entry.OwnerIsPerson
                ? FormatPersonName(&store.Names, entry.OwnerId, MarkupRtf, run.Names.Person)
                : FormatFamilyName(store, entry.OwnerId, MarkupRtf, familyOptions);
        CitationLine(run.Writer, map.LabelOf(entry), owner);
    }
}

bool ByReference(EvidenceRun& run)
{
    const RecordStore& store = run.Context.Store;
    const CitationsByEvidence citations = CollectCitationsByEvidence(store);
    const std::string noteWord = TextToRtf(GetGeneralStr("STR_NOTE"));
    const std::string sourceWord = TextToRtf(GetGeneralStr("STR_SOURCE"));
    ReportLoop loop(run.Context.Progress, store.Notes.size() + store.Sources.size(),
                    EvidenceProgressThreshold, "MSG_NMBREVRPT_REC", "MSG_PRGRSEVRPT_REC");
    // One index runs through both loops to match the combined total. With 300 notes and 250
    // sources the sources take steps 300 to 549, and the total of 550 is above the progress
    // threshold though neither table is alone.
    size_t index = 0;
    for (const auto& [id, note] : store.Notes) {
        if (!loop.NextAt(index++))
            break;
        const std::span<const ReportEvidence> entries = citations.Notes.Of(id);
        if (entries.empty())
            continue;
        HeadingBar(run.Writer, noteWord + " " + std::to_string(id), CitedCount(entries.size()));
        CitingOwners(run, citations.Notes, entries);
        run.Writer.Raw(NoteBlock(note, run.Limit));
        run.Writer.Raw("\\par ");
    }
    for (const auto& [id, source] : store.Sources) {
        // An Abort among the notes ends this loop at its first step.
        if (!loop.NextAt(index++))
            break;
        const std::span<const ReportEvidence> entries = citations.Sources.Of(id);
        if (entries.empty())
            continue;
        HeadingBar(run.Writer, sourceWord + " " + std::to_string(id), CitedCount(entries.size()));
        CitingOwners(run, citations.Sources, entries);
        run.Writer.Raw(SourceBlock(store, source, run.Limit));
        run.Writer.Raw("\\par ");
    }
    return loop.Aborted();
}

bool Repositories(EvidenceRun& run)
{
    const RecordStore& store = run.Context.Store;
    ReportLoop loop(run.Context.Progress, store.Repositories.size(), EvidenceProgressThreshold,
                    "MSG_NMBRREPOS", "MSG_PRGRSREPOS");
    for (const auto& [id, holder] : store.Repositories) {
        if (!loop.Next())
            break;
        // Doubled braces are literal ones for fmt, and single pairs are the fields. Id 12 and the
        // name Archive give {12\tab \b {Archive}\b0}. The name is passed as an argument, so RTF
        // braces inside it are not read as fields.
        run.Writer.Raw(fmt::format("\\pard\\ltrpar\\tql\\tx600\\fs20\\fi28\\cbpat5\\brdrt\\brdrs"
                                   "\\brdrw10\\brdrcf8\\brdrb\\brdrs\\brdrw10\\brdrcf8 {{{}\\tab "
                                   "\\b {{{}}}\\b0}}\\fs20\\par\n",
                                   id, FormatHolderName(holder, MarkupRtf, true)));
        run.Writer.Raw("\\pard\\plain\\fs20\n");
        std::string body = FormatHolderAddress(holder, MarkupRtf, true);
        if (!holder.Detail.empty()) {
            body += ' ';
            body += TextToRtf(Trim(holder.Detail));
            EnsureFullStop(body);
        }
        // Removes the joining blank that would lead the text when there is a detail but no
        // address. A repository with neither keeps its heading and gets no paragraph.
        body = Trim(body);
        if (!body.empty())
            run.Writer.Raw("\\pard\\plain \\li600\\ri0\\lin600\\rin0\\fs18 {" + body + "}\\par\n");
        run.Writer.Raw("\\par ");
    }
    return loop.Aborted();
}

} // namespace

// Needs Entries sorted by Key, as Finish leaves them. The probe's other fields keep their
// defaults, since only Key is compared. An unknown key gives an empty span. The span points into
// Entries, so the map must outlive it and stay unchanged.
std::span<const ReportEvidence> CitationMap::Of(RecordId key) const
{
    const auto [first, last] = std::equal_range(
        Entries.begin(), Entries.end(), ReportEvidence{key},
        [](const ReportEvidence& a, const ReportEvidence& b) { return a.Key < b.Key; });
    return {first, last};
}

// The order of the loops is the order of citations under each person, from the person's own record
// down to family attachments. Key and owner are the same person throughout, even for family
// records, which are entered once for each partner.
CitationMap CollectCitationsByPerson(const RecordStore& store)
{
    Collector c;
    // Both of a record's citations for one person: note, then source.
    const auto both = [&c](RecordId person, uint32_t label, RecordId noteId, RecordId sourceId) {
        c.Add(person, person, true, label, noteId, true);
        c.Add(person, person, true, label, sourceId, false);
    };
    // A family-level record: its note under each partner, then its source.
    const auto partners = [&](RecordId familyId, uint32_t label, RecordId noteId,
                              RecordId sourceId) {
        // With partners 5 and 9, note 3 and source 4, the entries go in as 5/note, 9/note,
        // 5/source, 9/source. The stable sort then gives each partner the note followed by the
        // source.
        ForEachPartner(store, familyId, [&](RecordId partner) {
            c.Add(partner, partner, true, label, noteId, true);
        });
        ForEachPartner(store, familyId, [&](RecordId partner) {
            c.Add(partner, partner, true, label, sourceId, false);
        });
    };
    for (const auto& [id, person] : store.People)
        both(id, c.FixedLabel(Collector::Person), person.NoteID, person.SourceID);
    for (const auto& [owner, name] : store.Names)
        both(owner, c.FixedLabel(Collector::Name), name.NoteID, name.SourceID);
    for (const auto& [owner, fact] : store.PersonalFacts) {
        // Add would drop the zeros anyway; testing first saves the label lookup and keeps labels
        // that no citation uses out of the map.
        if (fact.NoteID != 0 || fact.SourceID != 0)
            both(owner, c.FactLabel(fact), fact.NoteID, fact.SourceID);
    }
    for (const auto& [id, family] : store.Families) {
        if (family.NoteID != 0 || family.SourceID != 0)
            partners(id, c.FixedLabel(Collector::Family), family.NoteID, family.SourceID);
    }
    for (const auto& [owner, fact] : store.FamilyFacts) {
        // Celebrants and witnesses are not the partners' own evidence.
        if (fact.Type == CelebrantFact || fact.Type == WitnessFact)
            continue;
        if (fact.NoteID != 0 || fact.SourceID != 0)
            partners(owner, c.FactLabel(fact), fact.NoteID, fact.SourceID);
    }
    // The table is keyed by family, but the evidence belongs to the child, so the family id goes
    // unused. A child linked to two families gets the citations of both links.
    for (const auto& [familyId, link] : store.ChildLinks)
        both(link.PersonID, c.FixedLabel(Collector::Child), link.NoteID, link.SourceID);
    for (const auto& [owner, attachment] : store.PersonalAttachments)
        c.Add(owner, owner, true, c.FixedLabel(Collector::PersonalAttachment), attachment.SourceID,
              false);
    for (const auto& [owner, attachment] : store.FamilyAttachments) {
        if (attachment.SourceID != 0)
            partners(owner, c.FixedLabel(Collector::FamilyAttachment), 0, attachment.SourceID);
    }
    return c.Finish();
}

CitationsByEvidence CollectCitationsByEvidence(const RecordStore& store)
{
    // Two collectors, because the evidence id is the key and note 5 and source 5 would otherwise
    // fall together. Each has its own label list, so a label number must come from the collector
    // it is passed to; hence the two label arguments of add.
    Collector notes;
    Collector sources;
    const auto add = [&](RecordId owner, bool ownerIsPerson, uint32_t noteLabel,
                         uint32_t sourceLabel, RecordId noteId, RecordId sourceId) {
        notes.Add(noteId, owner, ownerIsPerson, noteLabel, noteId, true);
        sources.Add(sourceId, owner, ownerIsPerson, sourceLabel, sourceId, false);
    };
    using F = Collector;
    for (const auto& [id, person] : store.People)
        add(id, true, notes.FixedLabel(F::Person), sources.FixedLabel(F::Person), person.NoteID,
            person.SourceID);
    for (const auto& [owner, fact] : store.PersonalFacts) {
        if (fact.NoteID != 0 || fact.SourceID != 0)
            add(owner, true, notes.FactLabel(fact), sources.FactLabel(fact), fact.NoteID,
                fact.SourceID);
    }
    for (const auto& [id, family] : store.Families)
        add(id, false, notes.FixedLabel(F::Family), sources.FixedLabel(F::Family), family.NoteID,
            family.SourceID);
    for (const auto& [owner, fact] : store.FamilyFacts) {
        if (fact.NoteID != 0 || fact.SourceID != 0)
            add(owner, false, notes.FactLabel(fact), sources.FactLabel(fact), fact.NoteID,
                fact.SourceID);
    }
    for (const auto& [familyId, link] : store.ChildLinks)
        add(link.PersonID, true, notes.FixedLabel(F::Child), sources.FixedLabel(F::Child),
            link.NoteID, link.SourceID);
    // Attachments are collected for their source only. The note label 0 is never stored, because
    // the note id 0 makes Add return first.
    for (const auto& [owner, attachment] : store.PersonalAttachments)
        add(owner, true, 0, sources.FixedLabel(F::PersonalAttachment), 0, attachment.SourceID);
    for (const auto& [owner, attachment] : store.FamilyAttachments)
        add(owner, false, 0, sources.FixedLabel(F::FamilyAttachment), 0, attachment.SourceID);
    return {notes.Finish(), sources.Finish()};
}

ReportDocument BuildEvidenceReport(ReportContext& context, int mode)
{
    WaitCursorGuard cursor(context.Cursor);
    std::string_view titleKey = "MSG_EVRPT_BASIC";
    if (mode == EvidenceByPerson)
        titleKey = "MSG_EVRPT_BYPERSON";
    else if (mode == EvidenceByReference)
        titleKey = "MSG_EVRPT_BYREFN";
    else if (mode == EvidenceRepositories)
        titleKey = "MSG_LST_REPOS";
    // Must exist before run, which keeps a reference to it, and the body writers append to this
    // same document.
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr(titleKey));
    EvidenceRun run{context, writer, context.Settings.Option(RptLimitEvidence),
                    ReportNameOptions(context.Settings)};
    bool aborted = false;
    if (mode == EvidenceByPerson)
        aborted = ByPerson(run);
    else if (mode == EvidenceByReference)
        aborted = ByReference(run);
    else if (mode == EvidenceRepositories)
        aborted = Repositories(run);
    writer.NotesStart();
    // Also reached after an abort, so the part written so far is still finished as a document.
    // Take comes last, once nothing more is to be written, and the result carries the aborted flag
    // as well.
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin
