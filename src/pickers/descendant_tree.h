#pragma once

// The descendant browser's tree: one node per birth descendant with the
// partner of his or her first union, and one node for each further union
// with that union's children below it. Nodes hold person ids and each
// entry's generation beside them; no record is marked.

#include "model/display_texts.h"
#include "model/progress.h"
#include "model/record_store.h"

#include <string>
#include <vector>

namespace kestrin {

class Services;

inline constexpr int DescendantTreeGenerations = 20;

struct DescendantNode
{
    std::string Text;
    int Image = 3;         // 1 to 13, see DescendantNodeImage
    bool Italic = false;   // a further union: "[descendant] & partner"
    RecordId PersonId = 0; // the descendant, or the partner of a further union; 0: none
    int Generation = 0;    // 0 the base person and his or her partners
    int Parent = -1;       // index of the parent node; -1 for a root
    int Row = 0;           // position among the parent's children
    std::vector<int> Children;
};

struct DescendantTree
{
    std::vector<DescendantNode> Nodes;
    std::vector<int> Roots;
    // The walk ended early (Abort or its time limit): the tree is empty.
    bool Aborted = false;
    // Descendant entries below the base person (partners and further unions
    // not counted).
    int DescendantCount = 0;
    // The deepest generation listed, and whether descendants exist below
    // the generation limit.
    int Depth = 0;
    bool Limited = false;
};

// The state image of a single person (1 male, 2 female, 4 intersex, 3
// otherwise) or of a couple; sex -1 stands for "no person".
int DescendantNodeImage(int birthSex);
int DescendantCoupleImage(int descendantSex, int partnerSex);

// The walk store: the walk leaves run-time marks of its own. Names show the
// ids as the display settings do. The walk reads the services' clock and
// tells a failure through their messages.
DescendantTree BuildDescendantTree(const RecordStore& store, const DisplaySettings& display,
                                   RecordId basePersonId, const Services& services,
                                   Progress& progress);
DescendantTree BuildDescendantTree(const RecordStore& store, const DisplaySettings& display,
                                   RecordId basePersonId, const Services& services);

// " (limited to 20 generations)", " (from n generations)" or "".
std::string DescendantCaptionSuffix(const DescendantTree& tree);

// The summary pane's RTF fragment for a node: coloured name, vital facts
// and, for a person of generation 0, the number of descendants.
std::string DescendantNodeSummary(const RecordStore& store, const DescendantTree& tree, int node);

} // namespace kestrin
