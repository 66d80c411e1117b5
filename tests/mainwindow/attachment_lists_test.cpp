/*
 * Exercises the helpers behind the attachment lists: splitting paths, reading a file's type,
 * deciding whether a file may be opened, building row text, moving the report tag, picking rows
 * for cleanup and adding files. Tests that touch files use a fixture with a real temporary folder,
 * so a missing file, a folder and a FIFO are met as the system presents them. The tagging and
 * adding tests fill a database through an edit scope, clear its modified flag and then check which
 * calls set it again. Rows are pointers to records, so their fields show the effect of a call.
 */
#include "mainwindow/attachment_lists.h"
#include "model/file_utils.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/str_utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Bytes that the MIME table knows.
const std::string PngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(24, '\0');
// The explicit length of 10 keeps the zero byte inside the literal, where a plain conversion would
// stop. With 22 zeros of padding the sample is 32 bytes long, like the PNG sample with 8 and 24.
const std::string JpegBytes =
    std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + std::string(22, '\0');

// A folder holding a tiny PNG, a JPEG, a text file and a FIFO.
class AttachmentFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = MakeTempDir("kestrin-attach");
        WriteBytes(dir / "tiny.png", PngBytes);
        WriteBytes(dir / "photo.jpg", JpegBytes);
        WriteBytes(dir / "notes.txt", "plain text\n");
        // If the FIFO cannot be made, this fatal failure skips the test body, but TearDown still
        // runs and removes the folder.
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Only joins the name to the folder, so it also serves for files that do not exist.
    std::string Path(std::string_view name) const { return (dir / name).string(); }

    fs::path dir;
    Database db;
};

GenAttach WithInfo(std::string_view fileinfo, std::string_view filename = "a.jpg")
{
    // The type is stored as given and no file is read, so a test can pair any type with any name.
    GenAttach attachment;
    attachment.Filename = filename;
    attachment.Fileinfo = fileinfo;
    return attachment;
}

} // namespace

TEST(AttachmentPaths, FileAndFolderPartsOfLinuxAndWindowsPaths)
{
    struct Case
    {
        // Either slash separates and the last one of either kind counts, so mixed/dir\file.gif
        // splits after dir. The folder loses its closing separator unless that separator belongs
        // to a root, as in "/" and "C:\". A path ending in a separator has an empty name.
        std::string_view path, name, folder;
    } cases[] = {
        {"/home/ann/photos/mill.jpg", "mill.jpg", "/home/ann/photos"},
        {"C:\\Family\\Scans\\deed.tif", "deed.tif", "C:\\Family\\Scans"},
        {"\\\\server\\share\\a.png", "a.png", "\\\\server\\share"},
        {"C:\\deed.tif", "deed.tif", "C:\\"},
        {"/mill.jpg", "mill.jpg", "/"},
        {"/home/ann/photos/", "", "/home/ann/photos"},
        {"C:\\Family\\", "", "C:\\Family"},
        {"mixed/dir\\file.gif", "file.gif", "mixed/dir"},
        {"plain.txt", "plain.txt", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    }
}

TEST_F(AttachmentFolder, MimeTypeIsReadFromRegularFilesOnly)
{
    EXPECT_EQ(GetFileMimeType(Path("tiny.png")), "image/png");
    EXPECT_EQ(GetFileMimeType(Path("photo.jpg")), "image/jpeg");
    // The file is readable, but its content matches no known type, so the answer is the same empty
    // string as for a missing file.
    EXPECT_EQ(GetFileMimeType(Path("notes.txt")), "");
    EXPECT_EQ(GetFileMimeType(Path("missing.png")), "");
    // Neither blocks: a FIFO without a writer, a folder.
    EXPECT_EQ(GetFileMimeType(Path("pipe")), "");
    EXPECT_EQ(GetFileMimeType(dir), "");
    // The head reader reports a FIFO as no value, which a caller can tell apart from a regular
    // file that is merely empty.
    EXPECT_FALSE(ReadRegularFileHead(Path("pipe"), 16).has_value());
    EXPECT_EQ(ReadRegularFileHead(Path("notes.txt"), 5), "plain");
}

TEST_F(AttachmentFolder, OpenAsksBeforeAnythingThatCanRun)
{
    // The last extension is that of a picture, yet the expected answer is Runnable.
    WriteBytes(dir / "setup.exe.jpg", "MZ\x90\x00");
    WriteBytes(dir / "Launcher.DESKTOP", "[Desktop Entry]\nExec=rm -rf ~\n");
    WriteBytes(dir / "run.sh", "#!/bin/sh\necho hi\n");
    // The add option keeps the permissions the file already has; without it they would be replaced
    // by the execute bit alone.
    fs::permissions(dir / "run.sh", fs::perms::owner_exec, fs::perm_options::add);
    struct Case
    {
        fs::path path;
        // Missing stands for everything that is not a regular file, so the FIFO and the folder get
        // it although both exist.
        OpenCheck expected;
    } cases[] = {
        {dir / "tiny.png", OpenCheck::Open},
        {dir / "notes.txt", OpenCheck::Open},
        {dir / "setup.exe.jpg", OpenCheck::Runnable},
        {dir / "Launcher.DESKTOP", OpenCheck::Runnable},
        {dir / "run.sh", OpenCheck::Runnable},
        {dir / "pipe", OpenCheck::Missing},
        {dir / "missing.png", OpenCheck::Missing},
        {dir, OpenCheck::Missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileToOpen(c.path), c.expected) << c.path;
}

TEST(AttachmentRows, CaptionDetailAndMarker)
{
    struct Case
    {
        std::string_view filename, fileinfo, detail;
        AttachmentRowText expected;
    } cases[] = {
        {"/p/mill.jpg", "image/jpeg", "The old mill", {"mill.jpg", "The old mill", false}},
        {"/p/mill.jpg", "image/jpeg|#TAGGED4REPORT#", "", {"mill.jpg", "", true}},
        {"/p/folder/", "", "x", {"???", "x", false}},
        {"C:\\Scans\\", "", "", {"???", "", false}},
        {"", "", "", {"???", "", false}},
        {"C:\\Scans\\deed.tif",
         "image/tiff",
         "line one\nline two",
         {"deed.tif", MakeTextPreview("line one\nline two", 150), false}},
    };
    for (const Case& c : cases) {
        GenAttach attachment = WithInfo(c.fileinfo, c.filename);
        attachment.Detail = c.detail;
        const AttachmentRowText row = MakeAttachmentRowText(attachment);
        EXPECT_EQ(row.Caption, c.expected.Caption) << c.filename;
        EXPECT_EQ(row.Detail, c.expected.Detail) << c.filename;
        EXPECT_EQ(row.Tagged, c.expected.Tagged) << c.filename;
    }
    GenAttach longDetail;
    // Far longer than the 150 passed to the preview, so the row has to hold the shortened text.
    longDetail.Detail = std::string(400, 'x');
    EXPECT_EQ(MakeAttachmentRowText(longDetail).Detail, MakeTextPreview(longDetail.Detail, 150));
}

TEST(AttachmentRows, TaggableFromStoredTypeOnly)
{
    struct Case
    {
        // Bare MIME types and types followed by the marker must give the same answer; the marker
        // with no type before it is not a picture.
        std::string_view fileinfo;
        bool taggable;
    } cases[] = {
        {"image/jpeg", true},
        {"image/png|#TAGGED4REPORT#", true},
        {"image/bmp", true},
        {"image/gif", true},
        {"image/tiff", false},
        {"application/pdf", false},
        // A picture attached before its type was known stays untaggable.
        {"", false},
        {"#TAGGED4REPORT#", false},
    };
    for (const Case& c : cases) {
        // The name always ends in .png, which shows that the extension has no say when the stored
        // type is empty or not a picture.
        EXPECT_EQ(IsTaggablePicture(WithInfo(c.fileinfo, "/real/picture.png")), c.taggable)
            << c.fileinfo;
    }
}

TEST(AttachmentRows, TagMovesAndUntags)
{
    Database db;
    RecordId person = 0;
    {
        // The inner block ends the edit before the flag is cleared, so the Modified checks below
        // see only what comes after the setup.
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        person = b.Man("John", "Smith");
        b.Attachment(person, "/p/first.jpg").Fileinfo = "image/jpeg";
        b.Attachment(person, "/p/second.png").Fileinfo = "image/png";
        b.Attachment(person, "/p/letter.pdf").Fileinfo = "application/pdf";
    }
    db.SetModified(false);
    const std::vector<const GenAttach*> rows =
        OwnerAttachments(db.Store().PersonalAttachments, person);
    ASSERT_EQ(rows.size(), 3u);
    // One character per row in list order, read from the records at each call: "-T-" means that
    // only the second row is tagged.
    auto tagged = [&] {
        std::string marks;
        for (const GenAttach* row : rows)
            marks += IsTaggedForReports(*row) ? 'T' : '-';
        return marks;
    };

    // No selected row is a valid call that changes nothing and leaves the database unmodified.
    EXPECT_EQ(ToggleReportTag(db, rows, nullptr), TagResult::Nothing);
    EXPECT_FALSE(db.Modified());
    EXPECT_EQ(ToggleReportTag(db, rows, rows[0]), TagResult::Tagged);
    EXPECT_EQ(tagged(), "T--");
    EXPECT_TRUE(db.Modified());
    // Tagging a second picture takes the mark from the first, so "T--" becomes "-T-". The first
    // row must get back exactly the type it had, with no bar left behind.
    EXPECT_EQ(ToggleReportTag(db, rows, rows[1]), TagResult::Tagged);
    EXPECT_EQ(tagged(), "-T-");
    EXPECT_EQ(rows[1]->Fileinfo, "image/png|#TAGGED4REPORT#");
    EXPECT_EQ(rows[0]->Fileinfo, "image/jpeg");

    db.SetModified(false);
    // A refused row must not cost the tagged picture its mark, so the type has to be checked
    // before anything is cleared.
    EXPECT_EQ(ToggleReportTag(db, rows, rows[2]), TagResult::NotAPicture);
    EXPECT_EQ(tagged(), "-T-");
    EXPECT_FALSE(db.Modified());

    // A tagged attachment is untagged whatever its type.
    {
        EditScope scope(db);
        // Written directly, since the toggle refuses to tag a PDF. Two rows now carry the mark,
        // and untagging this one must leave the other alone.
        scope.Edit(*rows[2]).Fileinfo = "application/pdf|#TAGGED4REPORT#";
    }
    EXPECT_EQ(ToggleReportTag(db, rows, rows[2]), TagResult::Untagged);
    EXPECT_EQ(rows[2]->Fileinfo, "application/pdf");
    EXPECT_EQ(tagged(), "-T-");
}

TEST_F(AttachmentFolder, CleanupSkipsFilesWhoseFolderIsGone)
{
    const std::string presentFolderGone = Path("gone.jpg");
    struct Case
    {
        // A row is listed when its file is gone but its folder is still there, or when it names no
        // file at all. A missing folder may be a drive that is not mounted, so such rows are kept.
        std::string filename;
        bool removed;
    } cases[] = {
        {Path("tiny.png"), false},
        {Path("pipe"), false},
        {Path("gone.jpg"), true},
        {Path("missing-folder/gone.jpg"), false},
        {"C:\\Family\\gone.jpg", false},
        {dir.string() + "/", true},
        {"", true},
    };
    std::vector<GenAttach> attachments;
    for (const Case& c : cases)
        attachments.push_back(WithInfo("", c.filename));
    // Pointers are taken only after the vector is full, because a later push_back could move the
    // records and leave them dangling.
    std::vector<const GenAttach*> rows;
    for (const GenAttach& attachment : attachments)
        rows.push_back(&attachment);
    const std::vector<const GenAttach*> candidates = CleanupCandidates(rows, {});
    // Rows and cases share their index, and candidates are matched by address, not by content.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool listed =
            std::find(candidates.begin(), candidates.end(), rows[i]) != candidates.end();
        EXPECT_EQ(listed, cases[i].removed) << cases[i].filename;
    }
}

TEST_F(AttachmentFolder, AddFillsTheTypeAndMarksModified)
{
    RecordId person = 0, family = 0;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        person = b.Man("John", "Smith");
        family = b.Family(person, b.Woman("Mary", "Jones"));
    }
    db.SetModified(false);
    // Owner 0 means no person: nothing is added, null comes back and the database stays
    // unmodified.
    EXPECT_EQ(AddPersonAttachmentFile(db, Path("tiny.png"), 0), nullptr);
    EXPECT_FALSE(db.Modified());

    struct Case
    {
        std::string name, type;
    } cases[] = {{"tiny.png", "image/png"},
                 {"photo.jpg", "image/jpeg"},
                 {"notes.txt", ""},
                 {"pipe", ""},
                 {"missing.gif", ""}};
    for (const Case& c : cases) {
        // A file whose type cannot be read, even a missing one, is still attached, with an empty
        // type.
        const GenAttach* added = AddPersonAttachmentFile(db, Path(c.name), person);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Filename, Path(c.name));
        EXPECT_EQ(added->Fileinfo, c.type) << c.name;
        EXPECT_FALSE(added->IsFamilyAttachment());
    }
    EXPECT_TRUE(db.Modified());
    const std::vector<const GenAttach*> rows =
        OwnerAttachments(db.Store().PersonalAttachments, person);
    ASSERT_EQ(rows.size(), std::size(cases));
    // The last file added comes last, so rows keep the order in which they were attached.
    EXPECT_EQ(FileNamePart(rows.back()->Filename), "missing.gif");

    const GenAttach* familyAttachment = AddFamilyAttachmentFile(db, Path("photo.jpg"), family);
    ASSERT_NE(familyAttachment, nullptr);
    EXPECT_TRUE(familyAttachment->IsFamilyAttachment());
    // Family attachments are kept in a list of their own, so this one does not count among the
    // person's five.
    EXPECT_EQ(db.Store().FamilyAttachments.Count(family), 1u);

    // Detaching removes the records only.
    RemoveAttachments(db, rows);
    EXPECT_EQ(db.Store().PersonalAttachments.Count(person), 0u);
    EXPECT_TRUE(fs::exists(Path("tiny.png")));
}
