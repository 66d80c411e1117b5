/*
 * Covers the logic behind the picker lists for notes, sources and repositories: sort keys, row
 * order, texts, deletion and saved window settings. EvidencePickerRows collects rows from a
 * RecordStore and sorts them by a SortState; the tests compare the resulting ids. The deletion
 * tests work on a Database instead, where removing a record also clears the references to it and
 * can leave others unused. The settings test passes sizes through an IniFile and reads them back.
 */
#include "pickers/evidence_picker_logic.h"

#include "model/database.h"
#include "model/ini_file.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

SortState Sorted(int column, bool ascending)
{
    SortState s;
    s.SortColumnIndex = column;
    s.SortAscending = ascending;
    return s;
}

std::vector<RecordId> Ids(const EvidencePickerRows& rows)
{
    std::vector<RecordId> ids;
    for (size_t i = 0; i < rows.Size(); ++i)
        ids.push_back(rows.IdAt(i));
    return ids;
}

TEST(EvidenceTextKey, TagsGoLeadingBlanksGoACutTagStays)
{
    // The order of the steps shows in the results. The text is cut to 40 characters before tags
    // are removed, so after 38 letters a three-character tag loses its closing bracket and the
    // remaining two characters stay. Blanks go after the tags: in the second case the blank
    // between the two opening tags becomes a leading one only once the first tag is gone.
    const std::pair<std::string, std::string> cases[] = {
        {"  <B>Bold</b> words", "Bold words"},
        {"\t\r\n<i> <U>x</u>", "x"},
        {"", ""},
        // 38 characters, then a tag cut in two by the 40-character limit.
        {std::string(38, 'a') + "<b>z", std::string(38, 'a') + "<b"},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(EvidenceTextKey(text), key) << text;
}

TEST(EvidencePickerRows, NoteOrdersWithTagsAndEmptyTexts)
{
    RecordStore store;
    StoreBuilder b(store);
    b.Note("<b>beta</b>"); // 1
    b.Note("");            // 2
    b.Note("Alpha");       // 3
    b.Note("  gamma");     // 4
    struct Case
    {
        int Column;
        bool Ascending;
        // The keys are beta, empty, Alpha and gamma, compared without regard to case and without
        // the tag or the leading blanks.
        std::vector<RecordId> Order;
    };
    const Case cases[] = {
        {0, true, {1, 2, 3, 4}},
        {0, false, {4, 3, 2, 1}},
        // Notes without text come first ascending, last descending.
        {1, true, {2, 3, 1, 4}},
        {1, false, {4, 1, 3, 2}},
    };
    EvidencePickerRows rows(EvidencePickerKind::Notes);
    for (const Case& c : cases) {
        rows.Collect(store, Sorted(c.Column, c.Ascending));
        EXPECT_EQ(Ids(rows), c.Order) << c.Column << c.Ascending;
        // Size() is unsigned, so i + 1 is compared with it; Size() - 1 would wrap round for an
        // empty list.
        for (size_t i = 0; i + 1 < rows.Size(); ++i)
            EXPECT_LE(CompareNotes(*store.Notes.Find(c.Order[i]), *store.Notes.Find(c.Order[i + 1]),
                                   Sorted(c.Column, c.Ascending)),
                      0);
    }
}

TEST(EvidencePickerRows, SourceOrdersPutEmptyKeysAndNoRepositoryWhereTheyBelong)
{
    RecordStore store;
    StoreBuilder b(store);
    b.Source("beta", 7);   // 1
    b.Source("", 0);       // 2
    b.Source("Alpha", 3);  // 3
    b.Source(" Gamma", 0); // 4
    store.Sources.Find(4)->SourceAuthor = "Zed";
    store.Sources.Find(1)->SourceAuthor = "amy";
    struct Case
    {
        int Column;
        bool Ascending;
        // Empty titles and authors come last in both directions, and records with equal keys stay
        // in id order: sources 2 and 3 have no author and show as 2, 3 either way. The repository
        // column compares the id as a number, and no repository with id 7 or 3 has to exist.
        std::vector<RecordId> Order;
    };
    const Case cases[] = {
        {SourceTitleColumn, true, {3, 1, 4, 2}},
        {SourceTitleColumn, false, {4, 1, 3, 2}},
        {SourceAuthorColumn, true, {1, 4, 2, 3}},
        {SourceAuthorColumn, false, {4, 1, 2, 3}},
        // Without a repository: last ascending, first descending.
        {SourceHolderColumn, true, {3, 1, 2, 4}},
        {SourceHolderColumn, false, {2, 4, 1, 3}},
    };
    EvidencePickerRows rows(EvidencePickerKind::Sources);
    for (const Case& c : cases) {
        rows.Collect(store, Sorted(c.Column, c.Ascending));
        EXPECT_EQ(Ids(rows), c.Order) << c.Column << c.Ascending;
    }
    EXPECT_LT(CompareSources(*store.Sources.Find(3), *store.Sources.Find(2),
                             Sorted(SourceTitleColumn, false)),
              0);
    // The cell drops the leading blank of the title. Repository id 0 means none and gives an empty
    // cell, not 0.
    EXPECT_EQ(rows.Cell(*rows.RowOf(4), SourceTitleColumn), "Gamma");
    EXPECT_EQ(rows.Cell(*rows.RowOf(4), SourceHolderColumn), "");
    EXPECT_EQ(rows.Cell(*rows.RowOf(1), SourceHolderColumn), "7");
}

TEST(EvidencePickerRows, RepositoriesWithoutANameComeLast)
{
    RecordStore store;
    StoreBuilder b(store);
    b.Repository("");  // 1
    b.Repository("b"); // 2
    b.Repository("A"); // 3
    EvidencePickerRows rows(EvidencePickerKind::Repositories);
    rows.Collect(store, Sorted(1, true));
    EXPECT_EQ(Ids(rows), (std::vector<RecordId>{3, 2, 1}));
    // Sort() reorders the rows already collected. Descending turns b and A round but leaves the
    // repository without a name at the end.
    rows.Sort(Sorted(1, false));
    EXPECT_EQ(Ids(rows), (std::vector<RecordId>{2, 3, 1}));
    // Ids compare as numbers, never by subtraction.
    GenHolder low, high;
    low.ID = 1;
    // Too large for a signed 32-bit number. In unsigned 32-bit arithmetic 1 - 4000000000 wraps to
    // 294967297, a positive result that would put the larger id first.
    high.ID = 4000000000u;
    EXPECT_LT(CompareRepositories(low, high, Sorted(0, true)), 0);
    EXPECT_GT(CompareRepositories(low, high, Sorted(0, false)), 0);
}

TEST(EvidencePickerTexts, CountLabelsAndDeleteQuestion)
{
    EXPECT_EQ(EvidenceCountLabel(EvidencePickerKind::Notes, 1), "1 note");
    EXPECT_EQ(EvidenceCountLabel(EvidencePickerKind::Notes, 0), "0 notes");
    EXPECT_EQ(EvidenceCountLabel(EvidencePickerKind::Sources, 37), "37 sources");
    EXPECT_EQ(EvidenceCountLabel(EvidencePickerKind::Repositories, 1), "1 repository");
    EXPECT_EQ(EvidenceCountLabel(EvidencePickerKind::Repositories, 2), "2 repositories");

    GenNote note;
    note.ID = 12;
    // The percent signs must reach the question unchanged, which fails if the detail is ever used
    // as a format string.
    note.Detail = "  100% <b>sure</b> %s %d";
    EXPECT_EQ(DeleteQuestion(EvidencePickerKind::Notes, {NoteRecord, &note}),
              "Do you want to delete the note ID 12 with detail summary\n\"100% sure %s %d\" ?");
    GenHolder holder;
    holder.ID = 3;
    EXPECT_EQ(DeleteQuestion(EvidencePickerKind::Repositories, {RepositoryRecord, &holder}),
              "Do you want to delete repository ID 3 named\n\" \" ?");
}

TEST(EvidencePickerDetails, DashesForEmptyFields)
{
    GenSource source;
    source.ID = 5;
    source.SourceTitle = "T";
    const EvidenceDetails s = SourceDetails(source);
    EXPECT_EQ(s.Location, "---");
    EXPECT_EQ(s.Date, "---");
    EXPECT_EQ(s.HolderId, "---");
    EXPECT_FALSE(s.HolderLinked);
    // SourceDetails() gets no store, so HolderLinked follows from the id being set and does not
    // tell whether repository 9 exists.
    source.HolderID = 9;
    EXPECT_EQ(SourceDetails(source).HolderId, "9");
    EXPECT_TRUE(SourceDetails(source).HolderLinked);

    GenHolder holder;
    holder.Phone = "555";
    EXPECT_EQ(HolderDetails(holder).Address, "---");
    holder.AddressLine1 = "1 Road";
    EXPECT_EQ(HolderDetails(holder).Address, "1 Road.");
}

// A note and a source used everywhere, a repository holding the source, and
// one unused record of each kind.
struct Evidence
{
    Database db;
    RecordId note = 0, source = 0, holder = 0, spareNote = 0, spareSource = 0, spareHolder = 0;

    Evidence()
    {
        // The records are built in a separate store and handed over whole. The ids noted here stay
        // valid in the database, and the tests use them as keys.
        RecordStore store;
        StoreBuilder b(store);
        holder = b.Repository("Archive");
        spareHolder = b.Repository("Spare");
        note = b.Note("used");
        spareNote = b.Note("spare");
        source = b.Source("used", holder);
        spareSource = b.Source("spare");
        const RecordId p = b.Person("A", "B");
        const RecordId q = b.Person("C", "D");
        const RecordId fam = b.Family(p, q);
        GenChild& link = b.Child(fam, b.Person("E", "F"));
        // Personal and family facts are both GenFact, so one loop can cite from the two of them.
        for (auto* fact : {&b.Fact(p, 5), &b.FamilyFact(fam, 1)}) {
            store.SetNoteId(*fact, note);
            store.SetSourceId(*fact, source);
        }
        store.SetNoteId(link, note);
        store.SetSourceId(link, source);
        store.SetNoteId(*store.People.Find(p), note);
        store.SetSourceId(*store.Families.Find(fam), source);
        // b.Person() also makes a name record for the person, so the range is not empty and
        // begin() may be dereferenced.
        store.SetSourceId(store.Names.Range(q).begin()->second, source);
        store.SetSourceId(b.Attachment(p, "x.jpg"), source);
        db.ReplaceContents(store);
        db.SetModified(false);
    }
};

TEST(EvidencePickerOperations, DeleteClearsEveryReference)
{
    Evidence f;
    DeleteEvidenceRecord(f.db, EvidencePickerKind::Notes, f.note);
    DeleteEvidenceRecord(f.db, EvidencePickerKind::Sources, f.source);
    DeleteEvidenceRecord(f.db, EvidencePickerKind::Repositories, f.holder);
    const RecordStore& store = f.db.Store();
    EXPECT_TRUE(store.NoteCitations(f.note).empty());
    EXPECT_TRUE(store.SourceCitations(f.source).empty());
    EXPECT_FALSE(store.Notes.Contains(f.note));
    EXPECT_FALSE(store.Sources.Contains(f.source));
    EXPECT_FALSE(store.Repositories.Contains(f.holder));
    EXPECT_EQ(store.CheckIndexes(), "");
    EXPECT_TRUE(f.db.Modified());
    GENIDSET unusedNotes;
    CollectUnusedEvidence(store, unusedNotes, UnusedNotes);
    EXPECT_EQ(unusedNotes, GENIDSET{f.spareNote});
}

TEST(EvidencePickerOperations, CleanupRemovesExactlyTheUnused)
{
    Evidence f;
    EXPECT_EQ(DeleteUnusedRecords(f.db, EvidencePickerKind::Notes), 1u);
    EXPECT_EQ(DeleteUnusedRecords(f.db, EvidencePickerKind::Sources), 1u);
    EXPECT_EQ(DeleteUnusedRecords(f.db, EvidencePickerKind::Repositories), 1u);
    const RecordStore& store = f.db.Store();
    EXPECT_EQ(store.Notes.size(), 1u);
    EXPECT_TRUE(store.Notes.Contains(f.note));
    EXPECT_TRUE(store.Sources.Contains(f.source));
    EXPECT_TRUE(store.Repositories.Contains(f.holder));
    EXPECT_EQ(store.Sources.size(), 1u);
    EXPECT_EQ(store.Repositories.size(), 1u);

    // Nothing left to delete: no change, the modified flag as it was.
    f.db.SetModified(false);
    EXPECT_EQ(DeleteUnusedRecords(f.db, EvidencePickerKind::Notes), 0u);
    EXPECT_FALSE(f.db.Modified());

    // A repository that only a deleted source named becomes unused.
    DeleteEvidenceRecord(f.db, EvidencePickerKind::Sources, f.source);
    // The spare repository went in the first cleanup, so the one counted here is Archive, which
    // lost its last user with the source.
    EXPECT_EQ(DeleteUnusedRecords(f.db, EvidencePickerKind::Repositories), 1u);
    EXPECT_TRUE(f.db.Store().Repositories.empty());
}

TEST(EvidencePickerSettings, DefaultsAndRoundTrip)
{
    IniFile file;
    PlacementContext context;
    context.MainWidth = 1000;
    context.MainHeight = 800;
    context.PixelsPerInch = 96;
    const ListFormLayout& layout = EvidencePickerLayout(EvidencePickerKind::Sources);
    PickerSettings settings = ReadListFormSettings(file, layout, context);
    EXPECT_EQ(settings.Width, 520);
    EXPECT_EQ(settings.Height, 468);
    // The window is centred on the main one: (1000 - 520) / 2 = 240.
    EXPECT_EQ(settings.Left, 240);
    EXPECT_EQ(settings.ColumnWidths, (std::vector<int>{40, 100, 70, 100, 140, 0}));
    file.WriteInteger("PickSrceForm", "Width", 300);
    // A stored width of 300 is below the least width of this form and is raised to 480.
    EXPECT_EQ(ReadListFormSettings(file, layout, context).Width, 480);
    settings.ColumnWidths[5] = 60;
    settings.Top = 7;
    WriteListFormSettings(file, layout, settings);
    const PickerSettings back = ReadListFormSettings(file, layout, context);
    EXPECT_EQ(back.ColumnWidths[5], 60);
    EXPECT_EQ(back.Top, 7);
    // The column number in the key counts from 0, so SrcColW5 is the sixth column; the default of
    // -1 would show a missing key.
    EXPECT_EQ(file.ReadInteger("PickSrceForm", "SrcColW5", -1), 60);
}

} // namespace
} // namespace kestrin
