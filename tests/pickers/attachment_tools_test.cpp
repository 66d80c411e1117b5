/*
 * Exercises the logic behind three attachment tools: a sortable list, attaching many files to many
 * owners at once, and finding files that have moved or gone. The tests fill a Database through
 * StoreBuilder inside an EditScope, let the scope end, then read the result through db.Store().
 * Calls that change records take the Database itself, and several tests clear its modified flag
 * first to see whether the call sets it. The locator tests that need real files work in a
 * temporary folder made anew for each test.
 */
#include "model/display_names.h"
#include "pickers/attach_locate_logic.h"
#include "pickers/multi_attach_logic.h"
#include "pickers/pick_list_of_attach_logic.h"

#include "reports/framework/name_texts.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Two people and a family with attachments of every kind of key.
struct AttachmentStore
{
    // The rows are collected as letter, Mill, blank, orphan, wedding, with the family attachment
    // last. Zoe and the family both have id 1, so only the family flag tells their rows apart.
    AttachmentStore()
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        zoe = b.Woman("Zoe", "Adams");
        abe = b.Man("Abe", "Brown");
        family = b.Family(abe, zoe);
        GenAttach& letter = b.Attachment(zoe, "C:\\Docs\\letter.pdf");
        letter.Fileinfo = "application/pdf";
        letter.Detail = "a letter";
        GenAttach& mill = b.Attachment(abe, "/p/Mill.jpg");
        // The type and the tag share this field, parted by a bar: the list shows image/jpeg in
        // column 3 and reports the tag through Tagged().
        mill.Fileinfo = "image/jpeg|#TAGGED4REPORT#";
        b.Attachment(abe, "/p/blank");
        GenAttach& wedding = b.Attachment(family, "/p/wedding.png", true);
        wedding.Fileinfo = "image/png";
        wedding.Detail = "Wedding day";
        b.Attachment(99, "/p/orphan.gif").Detail = "Zzz";
        source = b.Source("Parish\nregister");
    }
    Database db;
    RecordId zoe = 0, abe = 0, family = 0, source = 0;
};

std::vector<std::string> Column(const RecordStore& store, const AttachmentListRows& rows,
                                int column)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < rows.Count(); ++i)
        texts.push_back(rows.CellText(store, i, column));
    return texts;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(AttachmentList, SortsByEveryColumnInBothDirections)
{
    AttachmentStore data;
    const RecordStore& store = data.db.Store();
    AttachmentListRows rows;
    rows.Collect(store);
    ASSERT_EQ(rows.Count(), 5u);
    EXPECT_TRUE(rows.Row(4).IsFamily);

    struct Case
    {
        int column;
        bool ascending;
        // The column read back may differ from the one sorted by: owner ids repeat, so the id
        // cases read the file names instead. Both rows with id 2 keep the order Mill, blank when
        // the direction turns, so descending is not simply the ascending list reversed.
        int shownColumn;
        Texts expected;
    } cases[] = {
        {0, true, 2, {"letter.pdf", "Mill.jpg", "blank", "orphan.gif", "wedding.png"}},
        {0, false, 2, {"wedding.png", "orphan.gif", "Mill.jpg", "blank", "letter.pdf"}},
        {2, true, 2, {"blank", "letter.pdf", "Mill.jpg", "orphan.gif", "wedding.png"}},
        {2, false, 2, {"wedding.png", "orphan.gif", "Mill.jpg", "letter.pdf", "blank"}},
        // Empty keys come last either way.
        {3, true, 3, {"application/pdf", "image/jpeg", "image/png", "", ""}},
        {3, false, 3, {"image/png", "image/jpeg", "application/pdf", "", ""}},
        {4, true, 4, {"a letter", "Wedding day", "Zzz", "", ""}},
        {4, false, 4, {"Zzz", "Wedding day", "a letter", "", ""}},
    };
    for (const Case& c : cases) {
        // Each case starts again from the collected order; otherwise rows with equal keys could
        // stand as the previous case left them.
        rows.Collect(store);
        rows.Sort(store, {}, c.column, c.ascending);
        EXPECT_EQ(Column(store, rows, c.shownColumn), c.expected)
            << c.column << (c.ascending ? " up" : " down");
        // The sort agrees with the comparison of two rows.
        for (size_t i = 1; i < rows.Count(); ++i) {
            EXPECT_LE(
                CompareAttachments(store, {}, rows.Row(i - 1), rows.Row(i), c.column, c.ascending),
                0);
        }
    }
    // Owner names: people by name, families as "prime & partner".
    rows.Collect(store);
    rows.Sort(store, {}, 1, true);
    EXPECT_EQ(OwnerNameKey(store, {}, data.family, true), "Brown, Abe & Adams, Zoe");
    EXPECT_EQ(OwnerNameKey(store, {}, 77, true), "Undefined & Undefined");
    EXPECT_EQ(Column(store, rows, 2),
              (Texts{"letter.pdf", "Mill.jpg", "blank", "wedding.png", "orphan.gif"}));
}

TEST(AttachmentList, SortClicks)
{
    ListSortClicks sort;
    sort.Click(0);
    EXPECT_TRUE(sort.SortAscending);
    sort.Click(0);
    EXPECT_FALSE(sort.SortAscending);
    sort.Click(3);
    EXPECT_TRUE(sort.SortAscending);
    EXPECT_EQ(sort.SortColumnIndex, 3);
    EXPECT_EQ(sort.LastClickedColumn, 3);
}

TEST(AttachmentList, RowTextsDetailsAndCount)
{
    AttachmentStore data;
    const RecordStore& store = data.db.Store();
    AttachmentListRows rows;
    rows.Collect(store);
    EXPECT_EQ(Column(store, rows, 0), (Texts{"1", "2", "2", "99", "1"}));
    const Texts owners = Column(store, rows, 1);
    EXPECT_NE(owners[0].find("Zoe"), std::string::npos);
    EXPECT_EQ(owners[3], "Undefined");
    EXPECT_EQ(owners[4], FormatFamilyName(store, data.family, 0, 6));
    EXPECT_TRUE(rows.Tagged(1));
    EXPECT_FALSE(rows.Tagged(0));
    // In the owner column a known person is coloured by sex; a missing owner, a family and the
    // file name column give the default RgbColour.
    EXPECT_EQ(rows.CellColour(store, 0, 1), SexColour(2));
    EXPECT_EQ(rows.CellColour(store, 1, 1), SexColour(1));
    EXPECT_EQ(rows.CellColour(store, 3, 1), RgbColour{});
    EXPECT_EQ(rows.CellColour(store, 4, 1), RgbColour{});
    EXPECT_EQ(rows.CellColour(store, 0, 2), RgbColour{});

    GenAttach cited = *rows.Row(0).Attachment;
    cited.SourceID = data.source;
    EXPECT_EQ(AttachmentSourceLine(store, cited),
              "[ID " + std::to_string(data.source) + "] Parish\r\nregister");
    cited.SourceID = 4242;
    EXPECT_EQ(AttachmentSourceLine(store, cited), "");

    EXPECT_EQ(AttachmentCountText(0), "0 attachments");
    EXPECT_EQ(AttachmentCountText(1), "1 attachment");
    EXPECT_EQ(AttachmentCountText(5), "5 attachments");
}

TEST(MultiAttach, QuestionsInSingularAndPlural)
{
    EXPECT_EQ(AttachQuestion(1, 1), "Attach 1 file to\n1 person/family?");
    EXPECT_EQ(AttachQuestion(2, 3), "Attach 2 files to\n3 people/families?");
    GenAttach file;
    file.Filename = "C:\\x\\deed.tif";
    EXPECT_EQ(RemoveFileQuestion(&file), "Remove deed.tif\nfrom file list (only)?");
    EXPECT_EQ(RemoveTargetQuestion({true, 4, "x"}),
              "Remove family with FID 4\nfrom people/families list (only)?");
    EXPECT_EQ(RemoveTargetQuestion({false, 7, "x"}),
              "Remove person with PID 7\nfrom people/families list (only)?");
}

TEST(MultiAttach, OneAttachmentPerFileAndTarget)
{
    AttachmentStore data;
    Database& db = data.db;
    db.SetModified(false);
    // The fixture already holds attachments, so the growth is measured: two files for three
    // targets make six new records, four on the two people and two on the family.
    const size_t personalBefore = db.Store().PersonalAttachments.size();
    const size_t familyBefore = db.Store().FamilyAttachments.size();

    GenAttach first;
    first.Filename = "/p/a.jpg";
    first.Fileinfo = "image/jpeg";
    first.Detail = "edited";
    first.SourceID = data.source;
    GenAttach second;
    second.Filename = "/p/b.txt";
    const std::vector<GenAttach> files{first, second};
    const std::vector<AttachTarget> targets{MakePersonTarget(db.Store(), data.zoe),
                                            MakeFamilyTarget(db.Store(), data.family),
                                            MakePersonTarget(db.Store(), data.abe)};
    ASSERT_TRUE(AttachFiles(db, files, targets));
    EXPECT_TRUE(db.Modified());
    EXPECT_EQ(db.Store().PersonalAttachments.size(), personalBefore + 4);
    EXPECT_EQ(db.Store().FamilyAttachments.size(), familyBefore + 2);
    for (const auto& [owner, attachment] : db.Store().FamilyAttachments.Range(data.family))
        EXPECT_TRUE(attachment.IsFamilyAttachment());
    Texts zoeFiles;
    for (const auto& [owner, attachment] : db.Store().PersonalAttachments.Range(data.zoe)) {
        EXPECT_FALSE(attachment.IsFamilyAttachment());
        zoeFiles.push_back(attachment.Filename);
        if (attachment.Filename == "/p/a.jpg") {
            EXPECT_EQ(attachment.Detail, "edited");
            EXPECT_EQ(attachment.SourceID, data.source);
            EXPECT_EQ(attachment.Fileinfo, "image/jpeg");
        }
    }
    // New attachments follow those the owner already had and keep the order of the file list.
    EXPECT_EQ(zoeFiles, (Texts{"C:\\Docs\\letter.pdf", "/p/a.jpg", "/p/b.txt"}));

    // Nothing to attach: nothing happens.
    db.SetModified(false);
    EXPECT_TRUE(AttachFiles(db, {}, targets));
    EXPECT_FALSE(db.Modified());

    // A target whose record is gone cannot take an attachment.
    ScriptedMessages messages;
    db.UseServices(Services().Use(messages));
    EXPECT_FALSE(AttachFiles(db, files, {AttachTarget{false, 0, ""}}));
    EXPECT_NE(messages.LastText().find("MultiAttachDlg"), std::string::npos);
}

// Column 0 compares the kind before the id: person 12 comes before family 3 although 12 is larger,
// and descending turns that round. In column 1 an empty name goes last in both directions.
TEST(MultiAttach, TargetsSortFamiliesAfterPeople)
{
    const AttachTarget person{false, 12, "Ann"}, family{true, 3, "Bob & Cy"}, unnamed{false, 2, ""};
    EXPECT_LT(CompareTargets(person, family, 0, true), 0);
    EXPECT_GT(CompareTargets(person, family, 0, false), 0);
    EXPECT_LT(CompareTargets(person, unnamed, 1, true), 0);
    EXPECT_LT(CompareTargets(person, unnamed, 1, false), 0);
}

// ---- Locator ---------------------------------------------------------------

namespace {

class LocatorTree : public ::testing::Test
{
  protected:
    void SetUp() override { root = MakeTempDir("kestrin-locate"); }
    // remove_all deletes a symbolic link itself and does not follow it, so a link back to the
    // root, as one test makes, does no harm here.
    void TearDown() override { fs::remove_all(root); }
    void File(const fs::path& relative)
    {
        fs::create_directories((root / relative).parent_path());
        WriteBytes(root / relative, "x");
    }
    fs::path root;
};

// Counts the calls and stops after a number of them.
struct CountingProgress final : Progress
{
    // A negative value means never abort, and Aborted() then returns before it counts, so Asked
    // stays 0.
    int AbortAfter = -1;
    mutable int Asked = 0;
    bool Started = false;
    void Start(std::string_view, int, bool) override { Started = true; }
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    // With AbortAfter = 1 the first call raises Asked to 1 and returns false; the second raises it
    // to 2 and returns true.
    bool Aborted() const override { return AbortAfter >= 0 && ++Asked > AbortAfter; }
    void Finish() override {}
};

} // namespace

TEST_F(LocatorTree, FindsMissingAttachments)
{
    File("here.jpg");
    // A folder exists on disk but is no file, so an attachment that points to it counts as
    // missing.
    fs::create_directories(root / "folder");
    Database db;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        const RecordId ann = b.Woman("Ann", "Lee");
        b.Attachment(ann, (root / "here.jpg").string());
        b.Attachment(ann, (root / "gone.jpg").string());
        b.Attachment(ann, "");
        b.Attachment(ann, (root / "folder").string());
        b.Attachment(b.Family(ann, b.Man("Bob", "Lee")), (root / "gone2.png").string(), true);
    }
    CountingProgress progress;
    const std::vector<AttachmentRef> missing = FindMissing(db.Store(), progress);
    Texts names;
    for (const AttachmentRef& ref : missing)
        names.push_back(ref.Attachment->Filename.empty()
                            ? "<empty>"
                            : fs::path(ref.Attachment->Filename).filename().string());
    EXPECT_EQ(names, (Texts{"gone.jpg", "<empty>", "folder", "gone2.png"}));
    EXPECT_TRUE(missing.back().IsFamily);
    EXPECT_FALSE(progress.Started); // five attachments: no progress window
}

TEST_F(LocatorTree, FindMissingStopsOnAbort)
{
    Database db;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        const RecordId ann = b.Woman("Ann", "Lee");
        for (int i = 0; i < 300; ++i)
            b.Attachment(ann, (root / ("gone" + std::to_string(i))).string());
    }
    CountingProgress progress;
    // The first check passes and the second stops the walk, so a part of the 300 comes back. The
    // test fixes no exact count, which leaves the spacing of the checks free.
    progress.AbortAfter = 1;
    const auto missing = FindMissing(db.Store(), progress);
    EXPECT_TRUE(progress.Started);
    EXPECT_GT(missing.size(), 0u);
    EXPECT_LT(missing.size(), 300u);
}

TEST(Locator, CommonLocationOfPosixAndWindowsPaths)
{
    struct Case
    {
        Texts paths;
        // Drive paths compare without regard to case and keep the spelling of the first path;
        // POSIX paths compare exactly, so Photos and photos share only /home/ann/. Paths that
        // share no more than the drive or the root give an empty text, and so does a single path.
        std::string common;
    } cases[] = {
        {{"C:\\Photos\\Family\\a.jpg", "C:\\Photos\\Trips\\b.jpg"}, "C:\\Photos\\"},
        {{"C:\\PHOTOS\\Family\\a.jpg", "c:\\photos\\Trips\\b.jpg"}, "C:\\PHOTOS\\"},
        {{"C:\\A\\a.jpg", "D:\\B\\b.jpg"}, ""},
        {{"C:\\A\\a.jpg", "C:\\B\\b.jpg"}, ""},
        {{"/home/ann/Photos/a.jpg", "/home/ann/photos/b.jpg"}, "/home/ann/"},
        {{"/home/ann/pics/a.jpg", "/home/ann/pics/sub/b.jpg", "/home/ann/pics/c"},
         "/home/ann/pics/"},
        {{"/a/x.jpg", "/b/y.jpg"}, ""},
        {{"/home/ann/pics/a.jpg"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<GenAttach> attachments;
        for (const std::string& path : c.paths) {
            GenAttach attachment;
            attachment.Filename = path;
            attachments.push_back(attachment);
        }
        // The references hold pointers into the attachments vector, so it is filled completely
        // first; a later push_back could move its elements and leave the pointers dangling.
        std::vector<AttachmentRef> refs;
        for (const GenAttach& attachment : attachments)
            refs.push_back({&attachment, false});
        EXPECT_EQ(CommonLocation(refs), c.common) << c.paths.front();
    }
}

TEST(Locator, RelocationReplacesOnlyTheLeadingFolder)
{
    struct Case
    {
        std::string path, oldFolder, newFolder, moved;
    } cases[] = {
        {"C:\\Photos\\Family\\a.jpg", "c:\\photos\\", "/media/usb/photos/",
         "/media/usb/photos/Family/a.jpg"},
        {"C:\\Photos\\x\\C:\\Photos\\y.jpg", "C:\\Photos\\", "D:\\Pics\\",
         "D:\\Pics\\x\\C:\\Photos\\y.jpg"},
        {"/home/ann/pics/a.jpg", "/home/ann/", "/srv/ann/", "/srv/ann/pics/a.jpg"},
        {"/home/Ann/pics/a.jpg", "/home/ann/", "/srv/ann/", "/home/Ann/pics/a.jpg"},
        {"/other/home/ann/a.jpg", "/home/ann/", "/srv/ann/", "/other/home/ann/a.jpg"},
        {"/home/ann/a.jpg", "/home/ann/", "/srv/ann", "/srv/ann/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelocatedPath(c.path, c.oldFolder, c.newFolder), c.moved) << c.path;

    Database db;
    // Points at the stored record, which keeps its address after the scope ends and is changed in
    // place, so the new path can be read through it.
    const GenAttach* moved = nullptr;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        moved = &b.Attachment(b.Woman("Ann", "Lee"), "C:\\Photos\\a.jpg");
    }
    // Cleared so that the flag checked at the end can only come from RelocateCommon().
    db.SetModified(false);
    const AttachmentRef refs[] = {{moved, false}};
    RelocateCommon(db, refs, "C:\\Photos\\", "/pics/");
    EXPECT_EQ(moved->Filename, "/pics/a.jpg");
    EXPECT_TRUE(db.Modified());
}

TEST(Locator, ReplacementKeepsTheTagOnlyForPictures)
{
    struct Case
    {
        // The part before the bar is replaced by the new type, and the tag is carried over just
        // when that type is an image. An empty new type clears the field, tag included.
        std::string before, newType, after;
    } cases[] = {
        {"image/jpeg|#TAGGED4REPORT#", "image/png", "image/png|#TAGGED4REPORT#"},
        {"image/jpeg|#TAGGED4REPORT#", "application/pdf", "application/pdf"},
        {"image/jpeg", "image/png", "image/png"},
        {"image/jpeg|#TAGGED4REPORT#", "", ""},
    };
    for (const Case& c : cases) {
        Database db;
        const GenAttach* attachment = nullptr;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            GenAttach& made = b.Attachment(b.Woman("Ann", "Lee"), "/gone/a.jpg");
            made.Fileinfo = c.before;
            attachment = &made;
        }
        // Asked before the replacement, which overwrites the type it compares with.
        EXPECT_EQ(ReplacementTypeDiffers(*attachment, c.newType), c.newType != "image/jpeg");
        ReplaceAttachmentFile(db, *attachment, "/new/b", c.newType);
        EXPECT_EQ(attachment->Filename, "/new/b");
        EXPECT_EQ(attachment->Fileinfo, c.after) << c.before << " -> " << c.newType;
    }
}

TEST_F(LocatorTree, FileIndexKeepsTheFirstFileMet)
{
    // b is filled before a, so the results rest on the order of the walk and not on when files
    // were made: a/Letter.PDF has to be met before b/letter.pdf.
    File("b/photo.jpg");
    File("a/deep/photo.jpg");
    File("photo.jpg");
    File("a/Letter.PDF");
    File("b/letter.pdf");
    File("c/only.txt");
    File(".hidden/secret.txt");
    // This link leads back to the root, so a walk that followed folder links would go round again.
    fs::create_directory_symlink(root, root / "c" / "loop");
    // Links to files are ignored as well: linked.txt leads to a file that exists, yet the search
    // finds nothing under that name.
    fs::create_symlink(root / "c" / "only.txt", root / "a" / "linked.txt");

    FileNameIndex index;
    index.Build(root);
    struct Case
    {
        std::string name;
        fs::path found;
    } cases[] = {
        {"photo.jpg", root / "photo.jpg"},         // a folder's own files first
        {"letter.pdf", root / "b" / "letter.pdf"}, // exact before case-folded
        {"LETTER.pdf", root / "a" / "Letter.PDF"},
        {"ONLY.TXT", root / "c" / "only.txt"},
        {"secret.txt", ""},
        {"linked.txt", ""},
        {"nowhere.jpg", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.Find(c.name), c.found.string()) << c.name;
        // The plain search for one name agrees.
        EXPECT_EQ(FindFileInTree(root, c.name), c.found.string()) << c.name;
    }

    // An abort between folders stops the walk.
    int folders = 0;
    // The callback returns true on its second call, when the files of the root are indexed but c
    // has not been reached. only.txt was found before, so the empty answer also shows that Build()
    // drops the old entries.
    index.Build(root, [&folders] { return ++folders > 1; });
    EXPECT_EQ(index.Find("only.txt"), "");
    EXPECT_EQ(index.Find("photo.jpg"), (root / "photo.jpg").string());

    EXPECT_TRUE(IsUnsafeSearchRoot("/"));
    EXPECT_TRUE(IsUnsafeSearchRoot(""));
    EXPECT_FALSE(IsUnsafeSearchRoot(root));
    // A refused root leaves the index empty instead of keeping the entries of the last walk.
    index.Build("/");
    EXPECT_EQ(index.FileCount(), 0u);
}
