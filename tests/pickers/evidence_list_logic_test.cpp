/*
 * Checks the lists that show where a note, a source, a repository or a place is used. The Cited
 * fixture refers to one note and one source from many kinds of record; FillEvidenceRows() turns
 * the users into rows, and View() reduces those to tuples that can be compared as a whole. Places
 * work from a chain of facts that the caller hands over, and SetCaptions() picks the matching
 * headings.
 */
#include "pickers/evidence_list_logic.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kestrin {
namespace {

// A note and a source cited from every kind of record, set up in an order
// that differs from the order the list shows.
struct Cited
{
    RecordStore store;
    // The initializers run in the order of declaration, so the store must stand before the builder
    // that refers to it, and the holder before the sources that take its id. People get ids 1, 2
    // and 3 in this order, which the expected rows rely on.
    StoreBuilder b{store};
    RecordId holder = b.Repository("Archive");
    RecordId note = b.Note("The note");
    RecordId source = b.Source("The source", holder);
    RecordId other = b.Source("Other held", holder);
    RecordId ann = b.Woman("Ann", "Lee");
    RecordId bob = b.Man("Bob", "Lee");
    RecordId kid = b.Person("Cy", "Lee");
    RecordId family = b.Family(bob, ann);

    Cited()
    {
        GenChild& link = b.Child(family, kid);
        store.SetNoteId(link, note);
        store.SetSourceId(link, source);
        GenFact& famFact = b.FamilyFact(family, 1);
        store.SetNoteId(famFact, note);
        store.SetSourceId(famFact, source);
        GenFact& userFact = b.Fact(ann, 39);
        // The type name is packed into the detail, and the row then begins with Voyage instead of
        // a built-in fact name.
        userFact.Detail = userFact.BuildUserTypeDetail("Voyage");
        store.SetNoteId(userFact, note);
        store.SetSourceId(userFact, source);
        store.SetNoteId(*store.Families.Find(family), note);
        store.SetSourceId(*store.Families.Find(family), source);
        GenName& name = b.Name(ann, "Anne", "Lea");
        store.SetNoteId(name, note);
        store.SetSourceId(name, source);
        store.SetNoteId(*store.People.Find(bob), note);
        store.SetSourceId(*store.People.Find(bob), source);
        store.SetNoteId(*store.People.Find(ann), note);
        store.SetSourceId(*store.People.Find(ann), source);
        // Attachments cite the source only, so the note has seven users and the source nine. The
        // family one is made first but must be listed last.
        store.SetSourceId(b.Attachment(family, "f.jpg", true), source);
        store.SetSourceId(b.Attachment(kid, "p.jpg"), source);
    }
};

using RowView = std::tuple<std::string, std::string, std::string, int>;

std::vector<RowView> View(const std::vector<EvidenceRow>& rows)
{
    std::vector<RowView> view;
    for (const EvidenceRow& r : rows)
        view.emplace_back(r.Item, r.IdText, r.Reference, r.Record.Kind());
    return view;
}

TEST(EvidenceRows, NoteUsersInGroupOrderWithTheirKinds)
{
    Cited f;
    // The id column holds the owner's id, not one of the cited record itself: Ann's extra name and
    // her fact show 1, her person id, and the child link shows 3, the child's.
    const std::vector<RowView> expected = {
        {"Person", "1", "Lee, Ann", PersonRecord},
        {"Person", "2", "Lee, Bob", PersonRecord},
        {"Name", "1", "Lea, Anne", NameRecord},
        {"Personal fact", "1", "Voyage: Lee, Ann", PersonFactRecord},
        {"Family", "1", "Lee, Bob & Lee, Ann", FamilyRecord},
        {"Family fact", "1", "Celebrant: Lee, Bob & Lee, Ann", FamilyFactRecord},
        {"Child", "3", "Lee, Cy <child of> Lee, Bob & Lee, Ann", ChildLinkRecord},
    };
    const std::vector<EvidenceRow> rows = FillEvidenceRows(f.store, {}, NoteEvidence, f.note);
    EXPECT_EQ(View(rows), expected);
    for (const EvidenceRow& r : rows)
        EXPECT_FALSE(r.Record.Empty());
}

TEST(EvidenceRows, SourceUsersAddTheAttachments)
{
    Cited f;
    const std::vector<EvidenceRow> rows = FillEvidenceRows(f.store, {}, SourceEvidence, f.source);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(View(rows)[7],
              RowView("Personal attachment", "3", "For: Lee, Cy", PersonAttachRecord));
    EXPECT_EQ(View(rows)[8],
              RowView("Family attachment", "1", "For: Lee, Bob & Lee, Ann", FamilyAttachRecord));
    EXPECT_EQ(rows[8].Record.As<GenAttach>()->Filename, "f.jpg");
}

TEST(EvidenceRows, RepositoryHoldingsInIdOrderWithoutJumps)
{
    Cited f;
    const std::vector<RowView> expected = {{"Source", "1", "The source", NoGoToKind},
                                           {"Source", "2", "Other held", NoGoToKind}};
    EXPECT_EQ(View(FillEvidenceRows(f.store, {}, HolderEvidence, f.holder)), expected);
    // Id 0 means no note, and Cy has none, so he must not turn up as its user. Id 99 names no note
    // at all.
    EXPECT_TRUE(FillEvidenceRows(f.store, {}, NoteEvidence, 0).empty());
    EXPECT_TRUE(FillEvidenceRows(f.store, {}, NoteEvidence, 99).empty());
}

TEST(EvidenceRows, NamesOfOneOwnerFollowTheContainerNotTheirAddresses)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId note = b.Note("n");
    const RecordId p = b.Person("A", "One");
    std::vector<const GenName*> made;
    for (int i = 0; i < 5; ++i) {
        GenName& n = b.Name(p, "N" + std::to_string(i), "X");
        store.SetNoteId(n, note);
        // Pointers are kept to check identity and order together. This needs a container that
        // leaves its elements in place while more names are added.
        made.push_back(&n);
    }
    std::vector<const GenName*> listed;
    for (const EvidenceRow& r : FillEvidenceRows(store, {}, NoteEvidence, note))
        listed.push_back(r.Record.As<GenName>());
    EXPECT_EQ(listed, made);
}

TEST(EvidenceRows, PlaceChainRowsNameTheFactKind)
{
    Cited f;
    const GenFact& personal = f.b.Fact(f.kid, 5, {}, "York");
    // The fixture gives this family one fact, so the first entry of the range is the one meant.
    const GenFact& family = f.store.FamilyFacts.Range(f.family).begin()->second;
    const std::vector<const GenFact*> chain = {&personal, &family};
    const std::vector<EvidenceRow> rows = FillPlaceEvidenceRows(f.store, chain);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(View(rows)[0], RowView("Personal fact", "3", "Birth: Lee, Cy", PersonFactRecord));
    EXPECT_EQ(rows[1].Record.Kind(), FamilyFactRecord);
}

TEST(EvidenceCaptions, ByKindAndId)
{
    struct Case
    {
        int Kind;
        RecordId Id;
        // Chain matters for places, which have no id here. A missing chain or an id of 0 falls
        // back to the general captions, and a repository then loses its own ID and Source Title
        // column heads too.
        bool Chain;
        std::string Window, Group, IdColumn, ReferenceColumn;
    };
    const Case cases[] = {
        {PlaceEvidence, 0, true, "List of Place References", "Place is used for...", "PID/FID",
         "Reference"},
        {PlaceEvidence, 0, false, "List of Evidence Associations", "Evidence is used by...",
         "PID/FID", "Reference"},
        {NoteEvidence, 7, false, "List of Note Associations", "Note ID 7 is used by...", "PID/FID",
         "Reference"},
        {SourceEvidence, 8, false, "List of Source Associations", "Source ID 8 is used by...",
         "PID/FID", "Reference"},
        {HolderEvidence, 9, false, "List of Repository Holdings", "Repository ID 9 holds...", "ID",
         "Source Title"},
        {NoteEvidence, 0, false, "List of Evidence Associations", "Evidence is used by...",
         "PID/FID", "Reference"},
        {HolderEvidence, 0, false, "List of Evidence Associations", "Evidence is used by...",
         "PID/FID", "Reference"},
    };
    for (const Case& c : cases) {
        const EvidenceCaptions got = SetCaptions(c.Kind, c.Id, c.Chain);
        EXPECT_EQ(got.Window, c.Window) << c.Kind << " " << c.Id;
        EXPECT_EQ(got.Group, c.Group) << c.Kind << " " << c.Id;
        EXPECT_EQ(got.IdColumn, c.IdColumn) << c.Kind << " " << c.Id;
        EXPECT_EQ(got.ReferenceColumn, c.ReferenceColumn) << c.Kind << " " << c.Id;
    }
}

} // namespace
} // namespace kestrin
