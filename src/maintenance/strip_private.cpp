/*
 * Removes private people's data from the store while keeping the people, their names and their
 * family links. For each private person a run deletes the chosen facts and attachments, clears
 * notes, sources and user ids, points the person and the partner families at one shared "withheld"
 * note, and may replace the name. References cut on the way are collected, and at the end the
 * notes and sources nobody cites any more are deleted unless the options keep them. StripState
 * carries the id of the withheld note from one run to the next. The remaining functions store the
 * options and report the outcome.
 */
#include "maintenance/strip_private.h"

#include "model/display_names.h"
#include "model/message_box.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <charconv>
#include <new>
#include <vector>

namespace kestrin {

namespace {

constexpr std::string_view Section = "StripPrivateForm";
constexpr int32_t LastPersonalFactCode = 40;

// The notes and sources whose references the run removed: candidates for
// deletion once the run is over.
struct CutReferences
{
    std::set<RecordId> Notes;
    std::set<RecordId> Sources;

    void Add(RecordId noteId, RecordId sourceId)
    {
        // Id 0 means no reference. The sets hold an id once however many records cited it, so the
        // deletions at the end count it once.
        if (noteId != 0)
            Notes.insert(noteId);
        if (sourceId != 0)
            Sources.insert(sourceId);
    }
};

class StripRun
{
  public:
    StripRun(EditScope& scope, const StripOptions& options, StripState& state)
        : scope_(scope), store_(scope.Store()), options_(options), state_(state)
    {
        // With "some" chosen and nothing ticked, nothing is deleted but the
        // links and ids are still cleared.
        const bool anythingTicked =
            !options.FactTypes.empty() || options.Attachments || options.Unions;
        // With StripAll set, the ticks for fact types, attachments and unions are not consulted.
        // With neither flag set, the deletions in StripPerson and StripFamily are skipped.
        stripAll_ = options.StripAll;
        selective_ = !options.StripAll && anythingTicked;
        withheldText_ = GetMsgStr("MSG_PRIVATE_WITHHELD");
        if (options.WithholdNames)
            withheldSurname_ = ApplySurnameCase(GetGeneralStr("STR_NAMEPRIVATE"),
                                                options.SurnameCase, options.Exceptions);
    }

    StripResult Run()
    {
        StripResult result;
        // The ids are gathered first, so the edits do not happen while the container of people is
        // being walked.
        std::vector<RecordId> privatePeople;
        for (const auto& [id, person] : store_.People) {
            if (person.IsPrivate)
                privatePeople.push_back(id);
        }
        for (const RecordId id : privatePeople) {
            StripPerson(id);
            ++result.PrivatePeople;
        }
        // Has to wait until the last person is done: a note shared by two private people still has
        // a citation after the first of them is stripped.
        if (!options_.KeepUnusedEvidence)
            DeleteCutLooseEvidence(result);
        return result;
    }

  private:
    // The remembered note counts only while it is still there with its
    // text: a merge or a deletion may have taken it away.
    RecordId WithheldNote()
    {
        if (state_.WithheldNoteId != 0) {
            const GenNote* note = store_.Notes.Find(state_.WithheldNoteId);
            if (note != nullptr && note->Detail == withheldText_)
                return state_.WithheldNoteId;
            state_.WithheldNoteId = 0;
        }
        // Made whole before it goes in, so that no empty note is left when
        // memory runs out; a strip that cannot make it fails as a whole.
        GenNote withheld;
        withheld.ID = NextFreeId(store_.Notes);
        withheld.Detail = withheldText_;
        const GenNote* note = store_.InsertNote(std::move(withheld));
        if (note == nullptr)
            throw std::bad_alloc();
        state_.WithheldNoteId = note->ID;
        return note->ID;
    }

    void StripPerson(RecordId id)
    {
        // Fetched before the person's references are touched, so the note exists when they are
        // pointed at it. With no private person in the store this is never reached and no note is
        // made.
        const RecordId withheld = WithheldNote();
        state_.Stripped = true;

        // Facts.
        if (stripAll_) {
            // The ids must be read before the deletion, because they go with the facts.
            for (const auto& [key, fact] : store_.PersonalFacts.Range(id))
                cut_.Add(fact.NoteID, fact.SourceID);
            DeleteAllFactsOf(store_.PersonalFacts, id);
        } else if (selective_) {
            // Chosen first and deleted in a second loop, since a deletion inside the walk would
            // remove the element the loop stands on.
            std::vector<const GenFact*> chosen;
            for (const auto& [key, fact] : store_.PersonalFacts.Range(id)) {
                if (options_.FactTypes.contains(fact.Type))
                    chosen.push_back(&fact);
            }
            for (const GenFact* fact : chosen) {
                cut_.Add(fact->NoteID, fact->SourceID);
                DeleteFact(store_.PersonalFacts, fact);
            }
        }
        // Attachments.
        if (stripAll_ || (selective_ && options_.Attachments))
            DeleteAttachments(store_.PersonalAttachments, id);

        // The person.
        const GenPerson& person = *store_.People.Find(id);
        // A person stripped in an earlier run already has the withheld note; passing 0 keeps that
        // note from becoming a candidate for deletion. The old ids have to be collected before the
        // setters below overwrite them.
        cut_.Add(person.NoteID == withheld ? 0 : person.NoteID, person.SourceID);
        GenPerson& edited = scope_.Edit(person);
        store_.SetNoteId(edited, withheld);
        store_.SetSourceId(edited, 0);
        edited.UserID.clear();

        // Names.
        for (auto& [key, name] : store_.Names.Range(id)) {
            // Name records are kept in either case: date, note and source go, while the name
            // itself is replaced only when names are withheld.
            cut_.Add(name.NoteID, name.SourceID);
            GenName& n = scope_.Edit(name);
            n.Date = GenDate{};
            store_.SetNoteId(n, 0);
            store_.SetSourceId(n, 0);
            if (options_.WithholdNames) {
                n.Surname = withheldSurname_;
                n.Given.clear();
                n.Title.clear();
                n.Suffix.clear();
                n.Familiar.clear();
            }
        }

        // Partner families. The index list changes with nothing done here,
        // but a copy keeps the loop independent of that.
        const auto partnerOf = store_.FamiliesOfPartner(id);
        const std::vector<GenFamily*> families(partnerOf.begin(), partnerOf.end());
        // One private partner is enough for a family to be stripped. When both are private it is
        // done twice; the second pass finds the withheld note and no source, so it collects
        // nothing new from the family record.
        for (GenFamily* family : families)
            StripFamily(*family, withheld);

        // Child links of the person.
        const auto childOf = store_.LinksOfChild(id);
        const std::vector<GenChild*> links(childOf.begin(), childOf.end());
        for (GenChild* link : links) {
            if (link->NoteID == 0 && link->SourceID == 0)
                continue;
            cut_.Add(link->NoteID, link->SourceID);
            store_.SetNoteId(*link, 0);
            store_.SetSourceId(*link, 0);
        }
    }

    void StripFamily(GenFamily& family, RecordId withheld)
    {
        // Family facts depend on the unions tick alone; the list of fact types applies to personal
        // facts.
        if (stripAll_ || (selective_ && options_.Unions)) {
            for (const auto& [key, fact] : store_.FamilyFacts.Range(family.ID))
                cut_.Add(fact.NoteID, fact.SourceID);
            DeleteAllFactsOf(store_.FamilyFacts, family.ID);
        }
        if (stripAll_ || (selective_ && options_.Attachments))
            DeleteAttachments(store_.FamilyAttachments, family.ID);
        cut_.Add(family.NoteID == withheld ? 0 : family.NoteID, family.SourceID);
        GenFamily& edited = scope_.Edit(family);
        store_.SetNoteId(edited, withheld);
        store_.SetSourceId(edited, 0);
        edited.UserID.clear();
    }

    void DeleteAttachments(ATTACHMULTIMAP& attachments, RecordId owner)
    {
        // Only the source is collected for an attachment, hence the 0 for the note.
        for (const auto& [key, attachment] : attachments.Range(owner))
            cut_.Add(0, attachment.SourceID);
        DeleteAllAttachmentsOf(attachments, owner);
    }

    // Notes and sources that had a reference before the run and have none
    // now would be private text left behind.
    void DeleteCutLooseEvidence(StripResult& result)
    {
        for (const RecordId id : cut_.Notes) {
            if (id == state_.WithheldNoteId || !store_.Notes.Contains(id))
                continue;
            // Asks the store for citations as they are now, so a note that a person who is not
            // private still cites is kept.
            if (!store_.NoteCitations(id).empty())
                continue;
            DeleteNote(store_.Notes, id);
            ++result.NotesDeleted;
        }
        for (const RecordId id : cut_.Sources) {
            if (!store_.Sources.Contains(id) || !store_.SourceCitations(id).empty())
                continue;
            DeleteSource(store_.Sources, id);
            ++result.SourcesDeleted;
        }
    }

    EditScope& scope_;
    RecordStore& store_;
    const StripOptions& options_;
    StripState& state_;
    bool stripAll_ = false;
    bool selective_ = false;
    std::string withheldText_;
    std::string withheldSurname_;
    CutReferences cut_;
};

} // namespace

void ResetStripState(StripState& state)
{
    // With the note id back at 0, the next run makes a new withheld note.
    state = StripState{};
}

StripResult StripPrivateData(EditScope& scope, const StripOptions& options, StripState& state)
{
    // A failure part of the way leaves the state as the scope leaves the
    // store: as it was.
    StripState working = state;
    StripRun run(scope, options, working);
    const StripResult result = run.Run();
    state = working;
    return result;
}

// Reads a comma-separated list and drops items that are not whole numbers from 0 to 40: "3,
// 7,x,41" gives 3 and 7. An empty text gives an empty set.
std::set<int32_t> ParseStripFactTypes(std::string_view text)
{
    std::set<int32_t> codes;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find returns npos and the minimum turns that into the end of
        // the text; start then becomes size + 1 and the loop ends. In "5,12" the items start at 0
        // and 2, and the next start, 5, is past the size of 4.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = Trim(text.substr(start, comma - start));
        int32_t code = -1;
        const char* first = item.data();
        const char* last = first + item.size();
        const auto [end, error] = std::from_chars(first, last, code);
        // Comparing end with last rejects an item with a tail, such as "12x", which from_chars
        // alone would accept as 12.
        if (!item.empty() && error == std::errc() && end == last && code >= 0 &&
            code <= LastPersonalFactCode)
            codes.insert(code);
        start = comma + 1;
    }
    return codes;
}

// The set is ordered, so the codes come out ascending and without duplicates, in the form
// ParseStripFactTypes reads.
std::string JoinStripFactTypes(const std::set<int32_t>& codes)
{
    std::string text;
    for (const int32_t code : codes) {
        if (!text.empty())
            text += ',';
        text += std::to_string(code);
    }
    return text;
}

// The values given here apply when a key is absent: strip everything, keep the names, delete
// unused evidence. The surname case and its exceptions are not read, so the caller has to set
// them.
StripOptions LoadStripSettings(const IniFile& file)
{
    StripOptions options;
    options.StripAll = file.ReadBool(Section, "StripAll", true);
    options.WithholdNames = file.ReadBool(Section, "WithholdName", false);
    options.Attachments = file.ReadBool(Section, "StripAttach", true);
    options.Unions = file.ReadBool(Section, "StripUnion", true);
    options.FactTypes = ParseStripFactTypes(file.ReadString(Section, "StripFacts", ""));
    options.KeepUnusedEvidence = file.ReadBool(Section, "KeepUnused", false);
    return options;
}

// Keys must stay the same as in LoadStripSettings, or a saved choice silently falls back to its
// default.
void SaveStripSettings(IniFile& file, const StripOptions& options)
{
    file.WriteBool(Section, "StripAll", options.StripAll);
    file.WriteBool(Section, "WithholdName", options.WithholdNames);
    file.WriteBool(Section, "StripAttach", options.Attachments);
    file.WriteBool(Section, "StripUnion", options.Unions);
    file.WriteString(Section, "StripFacts", JoinStripFactTypes(options.FactTypes));
    file.WriteBool(Section, "KeepUnused", options.KeepUnusedEvidence);
}

void TellStripResult(MessageSink& messages, const StripResult& result)
{
    // Stays silent when no note or source was deleted, even if people were stripped.
    if (result.NotesDeleted + result.SourcesDeleted == 0)
        return;
    messages.ShowMessageBox(
        FormatStr(TextTable::Msg, "MSG_STRIPUNUSED", result.NotesDeleted, result.SourcesDeleted),
        MkInformation);
}

} // namespace kestrin
