#pragma once

// The rows and captions of the evidence-use list: every record that links a
// note or a source, every source a repository holds, or every fact that
// shares one place text. Each row carries the kind of record it stands for,
// so a jump never depends on comparing the translated item texts.

#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "model/record_store.h"

#include <span>
#include <string>
#include <vector>

namespace kestrin {

// What the list shows the users of.
enum EvidenceKinds : int {
    NoEvidenceKind = 0,
    NoteEvidence = 1,
    SourceEvidence = 2,
    HolderEvidence = 3,
    PlaceEvidence = 4,
};

struct EvidenceRow
{
    std::string Item;
    std::string IdText;
    std::string Reference;
    RecordRef Record; // what a jump shows; empty for source rows
};

// The rows of a note (kind 1) or source (kind 2) in the order persons, names,
// personal facts, families, family facts, child links and, for a source,
// personal and family attachments, each group in container order; or the
// sources a repository holds (kind 3) in id order. Not const: the citation
// indexes are built on first use. Names show the ids as the display settings
// do.
std::vector<EvidenceRow> FillEvidenceRows(const RecordStore& store, const DisplaySettings& display,
                                          int kind, RecordId id);

// One row per fact of a place chain, in chain order.
std::vector<EvidenceRow> FillPlaceEvidenceRows(const RecordStore& store,
                                               std::span<const GenFact* const> chain);

struct EvidenceCaptions
{
    std::string Window; // also the list's hint
    std::string Group;
    std::string IdColumn;
    std::string ReferenceColumn;
};

// The captions for a kind and id; hasPlaceChain tells whether a place list
// has facts to show.
EvidenceCaptions SetCaptions(int kind, RecordId id, bool hasPlaceChain);

// The window's help topic for a kind.
int EvidenceHelpTopic(int kind);

} // namespace kestrin
