/*
 * Turns the flat list of a descendant walk into an indexed tree of display nodes, and words the
 * caption and summary that go with it. BuildDescendantTree fetches the list, reads it from the
 * back and hangs each node under the latest node one generation up, folding a first partner into
 * the descendant's own node. The image functions map birth sexes to state images. The finished
 * tree holds texts, ids and indexes only, so DescendantNodeSummary has to look the person up in
 * the store again.
 */
#include "pickers/descendant_tree.h"

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/services.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <array>

namespace kestrin {

int DescendantNodeImage(int birthSex)
{
    switch (birthSex) {
    case BirthSexCode::Male:
        return 1;
    case BirthSexCode::Female:
        return 2;
    case BirthSexCode::Intersex:
        return 4;
    default:
        return 3;
    }
}

// Both sexes go through the same mapping. A female descendant (row 1) with a male partner (column
// 0) gives 7, the reverse gives 6. A missing person (-1) maps to index 2, so a male without a
// partner gives 10.
int DescendantCoupleImage(int descendantSex, int partnerSex)
{
    // Rows: descendant male, female, not recorded or none, intersex; columns
    // the partner the same way.
    static constexpr std::array<std::array<int, 4>, 4> table = {{
        {8, 6, 10, 5},
        {7, 9, 11, 5},
        {12, 13, 5, 5},
        {5, 5, 5, 5},
    }};
    auto column = [](int sex) {
        switch (sex) {
        case BirthSexCode::Male:
            return 0;
        case BirthSexCode::Female:
            return 1;
        case BirthSexCode::Intersex:
            return 3;
        default:
            return 2;
        }
    };
    return table[column(descendantSex)][column(partnerSex)];
}

namespace {

int SexOf(const GenPerson* person)
{
    return person == nullptr ? -1 : person->BirthSex;
}

std::string NameOf(const RecordStore& store, const DisplaySettings& display,
                   const GenPerson* person)
{
    if (person == nullptr)
        return GetGeneralStr("STR_NDEFPARTNR");
    std::string name = GetPersonName(&store.Names, person->ID, display);
    return name.empty() ? GetGeneralStr("STR_UNNAMED") : name;
}

} // namespace

DescendantTree BuildDescendantTree(const RecordStore& store, const DisplaySettings& display,
                                   RecordId basePersonId, const Services& services,
                                   Progress& progress)
{
    DescendantTree tree;
    const GenPerson* base = store.People.Find(basePersonId);
    if (base == nullptr)
        return tree;
    // One generation further than shown, to know whether the limit cut
    // the tree.
    AncDescListPtr list = GetDescendantList(store, base, DescendantTreeGenerations + 1, progress,
                                            services.Time(), services.Messages());
    if (list == nullptr)
        return tree;
    // Only a walk cut short sets Aborted. An unknown base person or a null list also gives an
    // empty tree, but with the flag false. A partial list is dropped whole.
    if (!list->IsComplete()) {
        tree.Aborted = true;
        return tree;
    }

    // The walk order is the list read from its back.
    std::vector<const AncDesc*> walk;
    walk.reserve(list->size());
    for (auto it = list->Items.rbegin(); it != list->Items.rend(); ++it) {
        if (it->Generation > DescendantTreeGenerations) {
            tree.Limited = true;
            continue;
        }
        walk.push_back(&*it);
    }

    // The last node added at each depth, and the last descendant met at each
    // generation (the one a further union belongs to).
    std::vector<int> level(DescendantTreeGenerations + 3, -1);
    std::vector<const GenPerson*> descendantAt(DescendantTreeGenerations + 2, nullptr);
    tree.Nodes.reserve(walk.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        const AncDesc& entry = *walk[i];
        const int generation = entry.Generation;
        const GenPerson* person = entry.Person;
        DescendantNode node;
        node.PersonId = person ? person->ID : 0;
        node.Generation = generation;
        node.Text = NameOf(store, display, person);
        node.Image = DescendantNodeImage(SexOf(person));
        tree.Depth = std::max(tree.Depth, generation);

        if (entry.Number == 1) {
            // A further union of the descendant met last at this generation.
            const GenPerson* descendant = descendantAt[generation];
            // GetPersonName is called directly, not through NameOf, so an unnamed descendant
            // yields an empty text and selects the STR_PARTNEROTHER1 wording instead of a
            // bracketed placeholder.
            const std::string descendantName =
                descendant ? GetPersonName(&store.Names, descendant->ID, display) : std::string();
            node.Text = descendantName.empty()
                            ? GetGeneralStr("STR_PARTNEROTHER1") + ": " + node.Text
                            : "[" + descendantName + "] & " + node.Text;
            node.Image = DescendantCoupleImage(SexOf(descendant), SexOf(person));
            node.Italic = true;
        } else {
            // Kept for later unions. Entries of deeper generations in between use other slots, so
            // they do not overwrite this one.
            descendantAt[generation] = person;
            if (generation > 0)
                ++tree.DescendantCount;
            // The first union's partner joins the descendant's own node.
            if (i + 1 < walk.size() && walk[i + 1]->Number == 1 &&
                walk[i + 1]->Generation >= generation) {
                // Only the entry directly after the descendant is folded in, and ++i consumes it;
                // otherwise the next pass would add it again as a further union. A walk of B, P1,
                // child, P2 gives "B & P1" with the child below it, then "[B] & P2".
                const GenPerson* partner = walk[i + 1]->Person;
                node.Text += " & " + NameOf(store, display, partner);
                node.Image = DescendantCoupleImage(SexOf(person), SexOf(partner));
                ++i;
            }
        }

        const int index = static_cast<int>(tree.Nodes.size());
        // The loop writes level only at generation + 1, so level[0] stays -1 and generation 0
        // entries become roots. A further union reads the same slot as its descendant and thus
        // stands beside that node, not below it.
        const int parent = level[generation];
        node.Parent = parent;
        std::vector<int>& siblings = parent < 0 ? tree.Roots : tree.Nodes[parent].Children;
        node.Row = static_cast<int>(siblings.size());
        // siblings may refer into an element of tree.Nodes, so it is used before the push_back on
        // that vector, which could move the elements if the reserve above were dropped.
        siblings.push_back(index);
        tree.Nodes.push_back(std::move(node));
        // From here on, entries of the next generation hang under this node; that is how a further
        // union collects its own children.
        level[generation + 1] = index;
    }
    FreeAncDescList(list);
    return tree;
}

DescendantTree BuildDescendantTree(const RecordStore& store, const DisplaySettings& display,
                                   RecordId basePersonId, const Services& services)
{
    NullProgress progress;
    return BuildDescendantTree(store, display, basePersonId, services, progress);
}

std::string DescendantCaptionSuffix(const DescendantTree& tree)
{
    // The limit takes precedence over the depth. Without a cut, depth 4 gives the MSG_DESCFROMGEN
    // text with 4, while 0 or 1 gives no suffix.
    if (tree.Limited)
        return " " + FormatStr(TextTable::Msg, "MSG_DESCGENLIMIT", DescendantTreeGenerations);
    if (tree.Depth >= 2)
        return " " + FormatStr(TextTable::Msg, "MSG_DESCFROMGEN", tree.Depth);
    return {};
}

std::string DescendantNodeSummary(const RecordStore& store, const DescendantTree& tree, int node)
{
    if (node < 0 || static_cast<size_t>(node) >= tree.Nodes.size())
        return {};
    const DescendantNode& entry = tree.Nodes[node];
    const GenPerson* person = store.People.Find(entry.PersonId);
    if (person == nullptr)
        return WrapInColour(TextToRtf(GetGeneralStr("STR_NDEFPARTNR")), MarkupRtf, 0);
    std::string text =
        WrapInColour(FormatPersonName(&store.Names, person->ID, MarkupRtf, 15), MarkupRtf,
                     person->BirthSex) +
        ". " +
        DigestPersonVitalFacts(store.PersonalFacts, MarkupRtf, digest_flags::UnderlineType, person);
    // The count is that of the whole tree; 1 takes the singular word, 0 the plural.
    if (entry.Generation <= 0) {
        const int count = tree.DescendantCount;
        text += " [" + std::to_string(count) + " " +
                TextToRtf(GetKinStr(count == 1 ? "REL_DESC" : "REL_DESC_PLURAL")) + "]";
    }
    return text;
}

} // namespace kestrin
