/*
 * Finds who is related by blood to a reference person and writes the result as RTF tables, one for
 * all people and one for causes of death. Both reports collect and sort candidates and give
 * RelateCandidates a callback that turns a relation into a row. RelativeSearch does the relating:
 * Prepare works out once, for everybody at or below the reference ancestry, which ancestors are
 * shared, and Relate then only looks up the answer. If the parentage contains a loop, each
 * candidate is walked separately instead. The search refers to the ancestry list, which must
 * outlive it.
 */
#include "reports/person/blood_relatives.h"

#include "model/clock.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "reports/person/person_report_parts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <unordered_set>

namespace kestrin {

namespace {

// A side outside the six cases gives an empty text, and so an empty cell.
std::string LineOfDescentLetter(int32_t side)
{
    switch (side) {
    case SideDescendant:
        return TextToRtf(GetMsgStr("LOD_DESC"));
    case SideFather:
        return TextToRtf(GetMsgStr("LOD_FATH"));
    case SideMother:
        return TextToRtf(GetMsgStr("LOD_MOTH"));
    case SideChild:
        return TextToRtf(GetMsgStr("LOD_KID"));
    case SideParent:
        return TextToRtf(GetMsgStr("LOD_PRNT"));
    case SideSibling:
        return TextToRtf(GetMsgStr("LOD_SIB"));
    default:
        return {};
    }
}

// The progress protocol of both reports: shown above the threshold, with
// the number of candidates less one in its texts.
class CandidateLoop
{
  public:
    // Up to the threshold nothing is shown and At lets every step through, so a short run cannot
    // be stopped by the user.
    CandidateLoop(Progress& progress, size_t count, std::string_view countKey,
                  std::string_view progressKey)
        : progress_(progress), progressKey_(progressKey), count_(count),
          shown_(count > RelativesProgressThreshold)
    {
        if (shown_)
            progress_.Start(FormatStr(TextTable::Msg, countKey, Shown(count)),
                            static_cast<int>(count), true);
    }
    // Closes the display however the loop is left, by a break or an exception too. Copying is
    // barred so that Finish is not called twice.
    ~CandidateLoop()
    {
        if (shown_)
            progress_.Finish();
    }
    CandidateLoop(const CandidateLoop&) = delete;
    CandidateLoop& operator=(const CandidateLoop&) = delete;

    bool At(size_t index)
    {
        if (!shown_)
            return true;
        progress_.SetPosition(static_cast<int>(index));
        progress_.SetText(FormatStr(TextTable::Msg, progressKey_, index, Shown(count_)));
        // Pending events are handled before the abort flag is read, so a click on cancel takes
        // effect at this candidate and not at the next.
        ProcessPendingEvents();
        aborted_ = progress_.Aborted();
        return !aborted_;
    }
    bool Aborted() const { return aborted_; }

  private:
    // The guard keeps an empty set from wrapping round to a huge unsigned number; 501 candidates
    // show as 500.
    static size_t Shown(size_t count) { return count > 0 ? count - 1 : 0; }

    Progress& progress_;
    std::string progressKey_;
    size_t count_;
    bool shown_;
    bool aborted_ = false;
};

// Relates every candidate in turn: the fast search when the data allows it,
// the candidate's own walk otherwise.
class Relater
{
  public:
    Relater(const RecordStore& store, const ANCDESCLIST& reference, const ReportContext& context)
        : search_(store, reference, context.Clock, context.Messages), progress_(context.Progress),
          fast_(search_.Prepare())
    {
    }
    BloodRelative Relate(const GenPerson& candidate)
    {
        return fast_ ? search_.Relate(candidate) : search_.RelateByWalk(candidate, progress_);
    }
    int32_t DeepestGeneration() const { return search_.DeepestGeneration(); }

  private:
    // Must stay declared before fast_: members are initialised in this order, and fast_ takes its
    // value from search_.Prepare().
    RelativeSearch search_;
    Progress& progress_;
    bool fast_;
};

// The closing notes of both reports, with the generation-limit note when a
// walk came near the limit.
void WriteClosingNotes(RtfWriter& writer, int32_t deepest)
{
    writer.Raw("\\pard\\plain\\fs20\n");
    writer.Raw(FormatRtfMessage("RTF_FNRELATIVES", TextToRtf(GetMsgStr("LOD_A_FN"))));
    writer.Raw("\\pard\\plain\\fs20\n\\par ");
    // deepest covers the reference person's walk and those of the candidates, so a long line on
    // either side brings the note.
    if (deepest >= RelativesLimitNoteGeneration)
        writer.Raw(
            FormatRtfMessage("RTF_FNLIMITEDPROGENY", std::to_string(RelativesAncestorGenerations)));
}

std::string CommonAncestorName(const RecordStore& store, const BloodRelative& relation,
                               bool includeIds)
{
    // There is no common ancestor to name when one of the two descends from the other; the cell
    // then stays empty.
    if (relation.CommonAncestor == nullptr)
        return {};
    return FormatPersonName(&store.Names, relation.CommonAncestor->ID, MarkupRtf,
                            includeIds ? 14 : 6);
}

// What both reports share: the reference person's ancestry, then every
// candidate in turn related to it and handed to `row`. Says how deep the
// walks went and whether the run stopped.
struct RelativesRun
{
    int32_t Deepest = 0;
    bool Aborted = false;
};

// Calls row in the order of the candidates and for unrelated ones too, so the callback has to
// filter. The pointers must not be null.
RelativesRun
RelateCandidates(ReportContext& context, const GenPerson* reference,
                 const std::vector<const GenPerson*>& candidates, std::string_view countKey,
                 std::string_view progressKey,
                 const std::function<void(const GenPerson&, const BloodRelative&)>& row)
{
    const AncDescListPtr ancestry = BuildReferenceAncestry(
        context.Store, reference, context.Progress, context.Clock, context.Messages);
    // A stopped walk of the reference person leaves the list without rows;
    // the document says it is incomplete.
    RelativesRun run{0, reference != nullptr && !ancestry};
    if (!ancestry)
        return run;
    run.Deepest = ancestry->Depth;
    Relater relater(context.Store, *ancestry, context);
    CandidateLoop loop(context.Progress, candidates.size(), countKey, progressKey);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!loop.At(i))
            break;
        // Each candidate is related even if the callback then drops the row, because Relate also
        // records how deep the walks go.
        row(*candidates[i], relater.Relate(*candidates[i]));
    }
    // Read after the loop, since the depth grows with each candidate related.
    run.Deepest = std::max(run.Deepest, relater.DeepestGeneration());
    run.Aborted = loop.Aborted();
    return run;
}

} // namespace

std::vector<const GenPerson*> CollectRelativeCandidates(const RecordStore& store,
                                                        bool causesOfDeath)
{
    std::vector<const GenPerson*> candidates;
    if (!causesOfDeath) {
        candidates.reserve(store.People.size());
        // The result points into the store and stays usable only as long as the store's people are
        // not removed or moved.
        for (const auto& [id, person] : store.People)
            candidates.push_back(&person);
        return candidates;
    }
    // Owners of a fact that names nobody are passed over.
    RecordId previous = 0;
    for (const auto& [owner, fact] : store.PersonalFacts) {
        // The check looks back only at the last owner taken, so it relies on the facts of one
        // person standing together: owners 5, 5, 8 give 5 and 8. Starting from 0 also passes over
        // an owner 0.
        if (fact.Type != CauseOfDeathFactType || owner == previous)
            continue;
        if (const GenPerson* person = store.People.Find(owner)) {
            candidates.push_back(person);
            previous = owner;
        }
    }
    return candidates;
}

// Each sort key is built once per person instead of at every comparison. Equal names are ordered
// by ID, because std::sort alone would leave their order open.
void SortRelativeCandidates(const RecordStore& store, const DisplaySettings& display,
                            std::vector<const GenPerson*>& candidates)
{
    std::vector<std::pair<std::string, const GenPerson*>> keyed;
    keyed.reserve(candidates.size());
    for (const GenPerson* person : candidates)
        keyed.emplace_back(TextSortKey(GetPersonName(&store.Names, person->ID, display)), person);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second->ID < b.second->ID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        candidates[i] = keyed[i].second;
}

AncDescListPtr BuildReferenceAncestry(const RecordStore& store, const GenPerson* reference,
                                      Progress& progress, Clock& clock, MessageSink& messages)
{
    if (reference == nullptr)
        return nullptr;
    AncDescListPtr list =
        GetAncestorList(store, reference, RelativesAncestorGenerations, progress, clock, messages);
    // An incomplete ancestry is dropped altogether, since relatives through its absent part would
    // pass for unrelated people.
    if (!list || !list->IsComplete())
        return nullptr;
    // Generation 0 is the person himself, through whom his descendants are found. RelativeSearch
    // reads him back as the first entry of the list.
    AddAncDesc(list.get(), AncDesc{0, 0, reference}, 1);
    return list;
}

// ---- RelativeSearch ---------------------------------------------------------

RelativeSearch::RelativeSearch(const RecordStore& store, const ANCDESCLIST& reference, Clock& clock,
                               MessageSink& messages)
    : store_(store), reference_(reference), clock_(clock), messages_(messages)
{
}

// Works out for everybody at or below the reference ancestry which shared ancestors are within
// reach and how far up. It keys the ancestors, collects their descendants, then goes from parents
// to children and merges the parents' results. On a loop in the parentage it returns false and
// leaves frontiers_ empty; RelateByWalk must then be used in place of Relate.
bool RelativeSearch::Prepare()
{
    frontiers_.clear();
    // Each ancestor's nearest entry in the reference list, the first in list
    // order among entries of one generation, as FindBloodRelative picks it.
    std::unordered_map<const GenPerson*, AncestryKey> keys;
    for (size_t i = 0; i < reference_.size(); ++i) {
        const AncDesc& entry = reference_[i];
        if (entry.Person == nullptr || entry.Generation < 0 || entry.Generation > 31)
            continue;
        // With the generation in the high half and the list position in the low half, one
        // comparison orders by generation first and position second. Generation 2 at position 5 is
        // 0x200000005, below generation 3 at position 0, which is 0x300000000.
        const AncestryKey key = (AncestryKey{static_cast<uint32_t>(entry.Generation)} << 32) | i;
        // A person can stand in the list several times when lines of ancestors meet again; the
        // smallest key is kept.
        const auto [known, added] = keys.try_emplace(entry.Person, key);
        if (!added && key < known->second)
            known->second = key;
    }

    // Down from the ancestry through birth children: everybody who can be
    // related, each once.
    std::unordered_map<const GenPerson*, size_t> index;
    std::vector<const GenPerson*> people;
    // The size of people before the append is the new person's position, so index and people
    // always agree. A person already known is not added again.
    const auto reach = [&](const GenPerson* person) {
        if (index.try_emplace(person, people.size()).second)
            people.push_back(person);
    };
    for (const auto& [person, key] : keys)
        reach(person);
    // people grows while it is being walked, so the loop counts positions and tests the size anew
    // each time; iterators would not survive the appends.
    for (size_t next = 0; next < people.size(); ++next) {
        const GenPerson* parent = people[next];
        for (const GenChild* link : store_.LinksOfParent(parent->ID)) {
            const GenPerson* child = store_.People.Find(link->PersonID);
            if (child == nullptr || index.contains(child))
                continue;
            // A link alone does not prove descent, so the child is taken only if this parent is
            // one of the birth parents.
            const BirthParents parents = GetBirthParents(store_, child->ID);
            if (parents.Father == parent || parents.Mother == parent)
                reach(child);
        }
    }

    // Parents before children; a person who is his own ancestor stops the
    // fast search.
    std::vector<std::array<size_t, 2>> parentsOf(people.size());
    std::vector<std::vector<size_t>> childrenOf(people.size());
    std::vector<int> waiting(people.size(), 0);
    // Marks an empty parent slot; 0 cannot serve, being the position of the first person.
    constexpr size_t None = std::numeric_limits<size_t>::max();
    for (size_t i = 0; i < people.size(); ++i) {
        const BirthParents parents = GetBirthParents(store_, people[i]->ID);
        parentsOf[i] = {None, None};
        size_t slot = 0;
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            const auto found = parent != nullptr ? index.find(parent) : index.end();
            // Parents outside the collected set lead to no shared ancestor and are not waited for.
            // waiting therefore counts exactly the entries made in childrenOf.
            if (found == index.end())
                continue;
            parentsOf[i][slot++] = found->second;
            childrenOf[found->second].push_back(i);
            ++waiting[i];
        }
    }
    std::vector<Frontier> frontiers(people.size());
    std::deque<size_t> ready;
    for (size_t i = 0; i < people.size(); ++i) {
        // Begins with the people who have no parent in the set, as nothing has to be known before
        // them.
        if (waiting[i] == 0)
            ready.push_back(i);
    }
    size_t done = 0;
    Frontier reaches;
    while (!ready.empty()) {
        const size_t i = ready.front();
        ready.pop_front();
        ++done;
        reaches.clear();
        // An ancestor of the reference person reaches himself at distance 0.
        if (const auto own = keys.find(people[i]); own != keys.end())
            reaches.push_back({own->second, 0});
        for (const size_t parent : parentsOf[i]) {
            if (parent == None)
                continue;
            for (const Reach& above : frontiers[parent]) {
                // Every ancestor a parent reaches is one step farther from the child. Those beyond
                // the generation limit are dropped, as a walk from the child would not get to them
                // either.
                if (above.Distance + 1 <= MaxAncestorGenerations)
                    reaches.push_back({above.Key, above.Distance + 1});
            }
        }
        // Keep only what a descendant could still use: an ancestor that is
        // nearer in the reference ancestry, or nearer to this person.
        std::sort(reaches.begin(), reaches.end(), [](const Reach& a, const Reach& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Distance < b.Distance;
        });
        Frontier& kept = frontiers[i];
        // Keys rise along the sorted list, so an item is worth keeping only if its distance is
        // smaller than the last one kept. Of distances 3, 3 and 1 in key order, the first and the
        // third stay. The third matters farther down, where the first may pass the generation
        // limit while the third is still within it.
        for (const Reach& item : reaches) {
            if (kept.empty() || item.Distance < kept.back().Distance)
                kept.push_back(item);
        }
        for (const size_t child : childrenOf[i]) {
            // The child becomes ready only when its last awaited parent is done, so both frontiers
            // are complete when they are merged.
            if (--waiting[child] == 0)
                ready.push_back(child);
        }
    }
    // People in a loop wait for each other and never become ready, nor do their descendants, so
    // fewer are done than were collected.
    if (done != people.size())
        return false;
    frontiers_.reserve(people.size());
    for (size_t i = 0; i < people.size(); ++i) {
        // People with nothing in reach are left out. Relate can thus take the first element of
        // whatever it finds without a check, and treats absence as unrelated.
        if (!frontiers[i].empty())
            frontiers_.emplace(people[i], std::move(frontiers[i]));
    }
    return true;
}

// Needs a Prepare that returned true. The answer comes from the stored frontier, with no search
// for shared ancestors.
BloodRelative RelativeSearch::Relate(const GenPerson& candidate)
{
    BloodRelative result;
    if (reference_.empty() || reference_[0].Person == nullptr)
        return result;
    result.PersonA = reference_[0].Person;
    result.PersonB = &candidate;
    // The reference person is returned as not related to himself; the reports rely on this or test
    // for him separately.
    if (result.PersonA == &candidate)
        return result;
    // Done before the lookup, so that unrelated candidates count towards the depth as well.
    deepest_ = std::max(deepest_, WalkDepth(candidate));
    const auto found = frontiers_.find(&candidate);
    if (found == frontiers_.end())
        return result;
    // The first element has the smallest key: the shared ancestor nearest to the reference person
    // and, within a generation, the earliest in the list.
    const Reach& nearest = found->second.front();
    // The low half of the key is the position in the reference list.
    const auto position = static_cast<size_t>(nearest.Key & 0xFFFFFFFFu);
    const AncDesc& common = reference_[position];
    // g1 counts the steps from the reference person up to the shared ancestor and g2 those from
    // the candidate. A grandparent shared by first cousins gives 2 and 2, a shared parent 1 and 1.
    const int32_t g1 = common.Generation;
    const int32_t g2 = nearest.Distance;
    result.IsRelated = true;
    // If either count is 0, one of the two is the shared ancestor, and no third person is named.
    if (g1 > 0 && g2 > 0)
        result.CommonAncestor = common.Person;
    result.RelationText = GetRelationTerm(g1, g2, RelationSexIndex(candidate));
    result.Side = RelationSide(g1, g2, common.Number);
    return result;
}

BloodRelative RelativeSearch::RelateByWalk(const GenPerson& candidate, Progress& progress)
{
    BloodRelative result =
        FindBloodRelative(store_, &reference_, &candidate, progress, clock_, messages_);
    // AncDescDepth() takes no argument, so it has to be read right after the walk it is to
    // describe. The reference person is left out, as in Relate.
    if (!reference_.empty() && reference_[0].Person != &candidate)
        deepest_ = std::max(deepest_, AncDescDepth());
    return result;
}

// The level the candidate's 26-generation ancestor walk reaches: one more
// than the longest line of birth ancestors above, at most 26.
int32_t RelativeSearch::WalkDepth(const GenPerson& person)
{
    constexpr int32_t Cap = MaxAncestorGenerations;
    struct Pending
    {
        const GenPerson* Person;
        bool Expanded;
    };
    // Each person is handled twice: first to push the parents, then, with Expanded set, to compute
    // a height from theirs. An explicit stack takes the place of recursion, and heights_ keeps the
    // results for later candidates.
    std::vector<Pending> stack{{&person, false}};
    // Holds the people expanded but not finished, which is the line from the candidate up to the
    // current person.
    std::unordered_set<const GenPerson*> open;
    while (!stack.empty()) {
        Pending& top = stack.back();
        // Someone pushed through two different children may have been finished in the meantime.
        if (heights_.contains(top.Person)) {
            stack.pop_back();
            continue;
        }
        const BirthParents parents = GetBirthParents(store_, top.Person->ID);
        if (top.Expanded) {
            int32_t height = 0;
            for (const GenPerson* parent : {parents.Father, parents.Mother}) {
                // The height is the longest line above: 0 without birth parents, 1 if the parents
                // have none, and never more than the cap.
                if (parent != nullptr)
                    height = std::max(height, std::min(heights_.at(parent) + 1, Cap));
            }
            heights_.emplace(top.Person, height);
            open.erase(top.Person);
            stack.pop_back();
            continue;
        }
        // top must not be used once the loop below pushes, because push_back can move the
        // elements; parents is a copy of its own.
        top.Expanded = true;
        open.insert(top.Person);
        for (const GenPerson* parent : {parents.Father, parents.Mother}) {
            if (parent == nullptr || heights_.contains(parent))
                continue;
            // A parent who is still open is also a descendant of the current person. Heights
            // cannot be computed on such a line, and nothing is stored for the people still open.
            if (open.contains(parent)) {
                // A loop: the walk itself says how deep it went.
                AncDescListPtr list = GetAncestorList(store_, &person, Cap, clock_, messages_);
                return list ? list->Depth : 0;
            }
            stack.push_back({parent, false});
        }
    }
    // A candidate without birth parents has height 0 and gives 1.
    return std::min(heights_.at(&person) + 1, Cap);
}

// ---- The reports --------------------------------------------------------------

ReportDocument BuildBloodRelativesReport(ReportContext& context, RecordId referenceId)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    // An unknown id leaves this null. RelateCandidates then calls for no rows, and the document
    // holds just the title, the table header and the closing notes.
    const GenPerson* reference = store.People.Find(referenceId);
    std::vector<const GenPerson*> candidates = CollectRelativeCandidates(store, false);
    SortRelativeCandidates(store, context.Display, candidates);
    const bool includeIds = context.Settings.Option(RptIncludeIds);

    RtfWriter writer = context.StartDocumentRtfTitle(
        RtfPortrait, FormatMsgWithRtf("MSG_RLTV_BASIC",
                                      FormatPersonName(&store.Names, referenceId, MarkupRtf, 6)));
    std::string header = "\\trowd\\trql\\trhdr";
    header += TableRowPadding;
    // \cellx gives the right edge of a cell, so these five edges make columns 600, 3125, 2500, 280
    // and 3125 twips wide. The data rows repeat the list below, and the two must match for the
    // columns to line up.
    for (const int edge : {600, 3725, 6225, 6505, 9630})
        fmt::format_to(std::back_inserter(header),
                       "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8"
                       "\\clcbpat11\\cellx{}\n",
                       edge);
    header += "\\pard\\intbl\\fs18 {\\b " + TextToRtf(GetGeneralStr("STR_PIDABBREV")) +
              "\\b0}\\cell\n\\pard\\intbl\\fs18 {\\b " + TextToRtf(GetKinStr("REL_RELATE")) +
              "\\b0}\\cell\n\\pard\\intbl\\fs18 {\\b " + TextToRtf(GetKinStr("REL_BLOODRELATE")) +
              "\\b0}\\cell\n\\pard\\intbl\\fs18 \\qc{\\b " + TextToRtf(GetMsgStr("LOD_LOD")) +
              "\\b0}\\cell\n\\pard\\intbl\\fs18 {\\b " + TextToRtf(GetKinStr("REL_ANCCLOSEST")) +
              "\\b0}\\cell\n\\row\n";
    writer.Raw(header);

    size_t rows = 0;
    const RelativesRun run = RelateCandidates(
        context, reference, candidates, "MSG_NMBRRLTV", "MSG_PRGRSRLTV",
        [&](const GenPerson& candidate, const BloodRelative& relation) {
            // This also drops the reference person, whom the search does not report as related.
            if (!relation.IsRelated)
                return;
            // Counts only the rows written, so the two shades alternate without gaps however many
            // candidates are dropped.
            const std::string shade = rows++ % 2 == 0 ? "9" : "10";
            std::string row = "\\trowd\\trql";
            row += TableRowPadding;
            for (const int edge : {600, 3725, 6225, 6505, 9630})
                fmt::format_to(std::back_inserter(row),
                               "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat{}\\cellx{}\n", shade,
                               edge);
            row += "\\pard\\intbl\\fs18 {" + std::to_string(candidate.ID) +
                   "}\\cell\n\\pard\\intbl\\fs18 {" +
                   FormatPersonName(&store.Names, candidate.ID, MarkupRtf, 7) +
                   "}\\cell\n\\pard\\intbl\\fs18 {" + TextToRtf(relation.RelationText) +
                   "}\\cell\n\\pard\\intbl\\fs18 \\qc{" + LineOfDescentLetter(relation.Side) +
                   "}\\cell\n\\pard\\intbl\\fs18 {" +
                   CommonAncestorName(store, relation, includeIds) + "}\\cell\n\\row\n";
            writer.Raw(row);
        });
    WriteClosingNotes(writer, run.Deepest);
    context.FinishDocument(writer, run.Aborted);
    return ReportDocument(writer.Take(), run.Aborted);
}

ReportDocument BuildRelativesCauseOfDeathReport(ReportContext& context, RecordId referenceId)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    const GenPerson* reference = store.People.Find(referenceId);
    std::vector<const GenPerson*> candidates = CollectRelativeCandidates(store, true);
    // The reference person gets a row even without a cause-of-death fact. The search avoids
    // listing him twice, and the sort that follows moves him to his place.
    if (reference != nullptr &&
        std::find(candidates.begin(), candidates.end(), reference) == candidates.end())
        candidates.push_back(reference);
    SortRelativeCandidates(store, context.Display, candidates);
    const bool includeIds = context.Settings.Option(RptIncludeIds);

    RtfWriter writer = context.StartDocumentRtfTitle(
        RtfLandscape, FormatMsgWithRtf("MSG_RCOD_BASIC",
                                       FormatPersonName(&store.Names, referenceId, MarkupRtf, 6)));
    writer.TableComment("Cause of Death Fact Table");
    struct Column
    {
        int Edge;
        std::string_view Align;
        std::string Label;
    };
    // Align applies to the header cells only. The data rows spell out their alignment themselves,
    // so a change of order or alignment has to be made in both places.
    const Column columns[] = {
        {600, "\\ql", GetGeneralStr("STR_PIDABBREV")},
        {3720, "\\ql", GetKinStr("REL_RELATE")},
        {5120, "\\qr", GetGeneralStr("STR_DEATHDATE")},
        {8850, "\\ql", GetGeneralStr("STR_DEATHCAUSE")},
        {9630, "\\ql", GetGeneralStr("STR_AGE")},
        {11640, "\\ql", GetKinStr("REL_BLOODRELATE")},
        {11920, "\\qc", GetMsgStr("LOD_LOD")},
        {14560, "\\ql", GetKinStr("REL_ANCCLOSEST")},
    };
    // Header and data rows take their cell edges from the same table through this function, so
    // they cannot drift apart.
    const auto cellDefinitions = [&columns](std::string_view borders) {
        std::string text;
        for (const Column& column : columns) {
            text += borders;
            // Recognises the death date column by its edge; moving that edge in columns means
            // changing the number here as well. The padding keeps the right-aligned dates off the
            // next column.
            if (column.Edge == 5120)
                text += "\\clpadfr3\\clpadr142";
            text += "\\cellx" + std::to_string(column.Edge) + "\n";
        }
        return text;
    };
    std::string header = "\\trowd\\trhdr";
    header += TableRowPadding;
    header += cellDefinitions(
        "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11");
    for (const Column& column : columns)
        header += "\\pard\\intbl\\fs18 " + std::string(column.Align) + "{\\b " +
                  TextToRtf(column.Label) + "\\b0}\\cell\n";
    header += "\\row\n";
    writer.Raw(header);
    // Both shades are built once, as they are the same for every row.
    const std::string evenCells = cellDefinitions("\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9");
    const std::string oddCells = cellDefinitions("\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10");

    size_t rows = 0;
    const RelativesRun run = RelateCandidates(
        context, reference, candidates, "MSG_NMBRRCOD", "MSG_PRGRSRCOD",
        [&](const GenPerson& candidate, const BloodRelative& relation) {
            // Comparing addresses is enough, because candidates and reference both point at the
            // records in store.People.
            const bool isReference = &candidate == reference;
            // The first cause-of-death fact decides, even when empty.
            std::string cause;
            for (const auto& [owner, fact] : store.PersonalFacts.Range(candidate.ID)) {
                if (fact.Type == CauseOfDeathFactType) {
                    cause = TextToRtf(fact.Detail);
                    break;
                }
            }
            // A relative needs both a blood relation and a cause text. As only the first such fact
            // was read, an empty one drops the row even if a later fact has text.
            if (!isReference && (!relation.IsRelated || cause.empty()))
                return;
            GenDate birth;
            GenDate death;
            GetBirthDeathDates(store.PersonalFacts, birth, death, candidate.ID);
            const std::string deathText = death.IsSet() ? TextToRtf(death.GetText()) : "";
            const std::string age = TextToRtf(FormatAgeText(birth, death));
            // The search leaves the relation of the reference person blank, so he gets a fixed
            // term here and empty cells for the line of descent and the common ancestor.
            const std::string term = isReference ? TextToRtf(GetGeneralStr("STR_REFPERSON"))
                                                 : TextToRtf(relation.RelationText);
            const std::string letter = isReference ? "" : LineOfDescentLetter(relation.Side);
            const std::string common =
                isReference ? "" : CommonAncestorName(store, relation, includeIds);
            std::string row = "\\trowd";
            row += TableRowPadding;
            // rows advances only here, after the filter above, so the shading alternates over the
            // rows actually written.
            row += rows++ % 2 == 0 ? evenCells : oddCells;
            row += "\\pard\\intbl\\fs18 \\ql{" + std::to_string(candidate.ID) +
                   "}\\cell\n\\pard\\intbl\\fs18 \\ql{" +
                   FormatPersonName(&store.Names, candidate.ID, MarkupRtf, 7) +
                   "}\\cell\n\\pard\\intbl\\fs18 \\qr{" + deathText +
                   "}\\cell\n\\pard\\intbl\\fs18 \\ql{" + cause +
                   "}\\cell\n\\pard\\intbl\\fs18 \\ql{" + age +
                   "}\\cell\n\\pard\\intbl\\fs18 \\ql{" + term +
                   "}\\cell\n\\pard\\intbl\\fs18 \\qc{" + letter +
                   "}\\cell\n\\pard\\intbl\\fs18 \\ql{" + common + "}\\cell\n\\row\n";
            writer.Raw(row);
        });
    WriteClosingNotes(writer, run.Deepest);
    // An aborted run is finished like a complete one and keeps the rows written up to the stop;
    // the flag tells the two apart.
    context.FinishDocument(writer, run.Aborted);
    return ReportDocument(writer.Take(), run.Aborted);
}

} // namespace kestrin
