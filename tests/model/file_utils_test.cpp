/*
 * Exercises the file helpers: searching folders, recognising programs and file types, finding help
 * pages, and deciding what a link may open. Tests that need files make them in a temporary folder
 * of their own, which goes away with the test. Opening and starting go through the Opener
 * interface, so most tests pass in a recorder and compare its text lines, while one test starts a
 * real program. Some helpers depend on state shared by the process, such as the search's abort
 * flag, the event handler and the environment, and the tests set and restore it themselves.
 */
#include "model/file_utils.h"
#include "model/opener.h"
#include "model/progress.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// A folder for one test, removed again by the destructor. It must be created inside a running
// test, because its name is built from the current test's info, which is null elsewhere. Process
// id and test name keep parallel runs apart.
class TempFolder
{
  public:
    TempFolder()
    {
        root_ = fs::temp_directory_path() /
                ("kestrin_file_utils_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended early may have left under the same name, so the
        // test starts from an empty folder.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempFolder() { fs::remove_all(root_); }

    const fs::path& Root() const { return root_; }

    fs::path Write(const fs::path& relative, std::string_view bytes) const
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

  private:
    fs::path root_;
};

// Records what would have been opened or started.
class RecordingOpener final : public Opener
{
  public:
    bool OpenFile(const fs::path& path) override
    {
        Opened.push_back("file " + path.string());
        return true;
    }
    bool OpenUrl(std::string_view url) override
    {
        Opened.push_back("url " + std::string(url));
        return true;
    }
    bool StartProgram(const fs::path& program, const std::vector<std::string>& arguments) override
    {
        std::string line = "run " + program.string();
        // The brackets show where each argument begins and ends, so a single argument with spaces
        // can be told from several.
        for (const auto& argument : arguments)
            line += " [" + argument + "]";
        Opened.push_back(line);
        return true;
    }
    std::vector<std::string> Opened;
};

// Compares path text only and does not resolve symbolic links, so a file reached through a link
// would show up under the link's name.
std::vector<std::string> Relative(const std::vector<std::string>& list, const fs::path& root)
{
    std::vector<std::string> result;
    for (const auto& path : list)
        result.push_back(fs::path(path).lexically_relative(root).string());
    return result;
}

// ---- File search ----------------------------------------------------------

TEST(FindFilesRecursive, OwnFilesBeforeSubfoldersAndHiddenFoldersSkipped)
{
    TempFolder t;
    t.Write("b.lng", "");
    t.Write("A.LNG", "");
    t.Write("notes.txt", "");
    t.Write("sub/c.lng", "");
    t.Write("sub/deeper/d.lng", "");
    t.Write("another/e.lng", "");
    t.Write(".git/f.lng", "");
    // A folder whose name fits the mask must not be listed as a file.
    fs::create_directories(t.Root() / "folder.lng");
    // The link leads back to sub. If the search followed it, c.lng and d.lng would be found a
    // second time.
    fs::create_directory_symlink(t.Root() / "sub", t.Root() / "link");

    // The abort flag is shared and stays set, so a search stopped by another test would otherwise
    // end this one at once.
    ResetFileSearchAbort();
    std::vector<std::string> list{"kept"};
    FindFilesRecursive(list, t.Root(), "*.lng", true);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), "kept");
    list.erase(list.begin());
    // A.LNG is found by the mask *.lng, so case does not matter. The files of a folder come before
    // those of its subfolders, and the same holds again inside sub.
    const std::vector<std::string> expected{"A.LNG", "b.lng", "another/e.lng", "sub/c.lng",
                                            "sub/deeper/d.lng"};
    EXPECT_EQ(Relative(list, t.Root()), expected);

    list.clear();
    FindFilesRecursive(list, t.Root(), "*.lng", false);
    EXPECT_EQ(Relative(list, t.Root()), (std::vector<std::string>{"A.LNG", "b.lng"}));

    list.clear();
    FindFilesRecursive(list, t.Root() / "missing", "*.*", true);
    EXPECT_TRUE(list.empty());
}

// The handler runs while the search is going on and aborts once b.ged is in the list. Results
// found so far are kept, and folder two is not entered.
TEST(FindFilesRecursive, AbortStopsBeforeNextFolder)
{
    TempFolder t;
    t.Write("a.ged", "");
    t.Write("one/b.ged", "");
    t.Write("two/c.ged", "");
    ResetFileSearchAbort();
    std::vector<std::string>* seen = nullptr;
    std::vector<std::string> list;
    seen = &list;
    // The Stop button is pressed while the first subfolder is listed.
    SetPendingEventsHandler([&] {
        for (const auto& path : *seen)
            if (path.find("b.ged") != std::string::npos)
                AbortFileSearch();
    });
    FindFilesRecursive(list, t.Root(), "*.ged", true);
    // The handler holds references to local variables of this test, so it must be removed before
    // they go out of scope.
    SetPendingEventsHandler(nullptr);
    EXPECT_EQ(Relative(list, t.Root()), (std::vector<std::string>{"a.ged", "one/b.ged"}));
    EXPECT_TRUE(FileSearchAborted());

    // Stays aborted until reset.
    list.clear();
    FindFilesRecursive(list, t.Root(), "*.ged", true);
    EXPECT_TRUE(list.empty());
    ResetFileSearchAbort();
    FindFilesRecursive(list, t.Root(), "*.ged", true);
    EXPECT_EQ(list.size(), 3u);
}

// Both conditions are needed: the file has execute permission and begins like a program. Each of
// the two files that fail meets at most one of them.
TEST(IsExecutableProgram, NeedsPermissionAndProgramHeader)
{
    TempFolder t;
    const fs::path script = t.Write("run.sh", "#!/bin/sh\necho\n");
    const fs::path text = t.Write("readme", "#!not really\n");
    const fs::path noHeader = t.Write("data", "MZ");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(noHeader, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_TRUE(IsExecutableProgram(script));
    EXPECT_FALSE(IsExecutableProgram(text));     // no execute permission
    EXPECT_FALSE(IsExecutableProgram(noHeader)); // executable bit on a data file
    EXPECT_FALSE(IsExecutableProgram(t.Root())); // a folder
    EXPECT_FALSE(IsExecutableProgram(t.Root() / "missing"));
    // On Linux this path leads to the running test program, which is certain to be a real
    // executable.
    EXPECT_TRUE(IsExecutableProgram(fs::path("/proc/self/exe")));
}

// ---- Help -----------------------------------------------------------------

TEST(ShowContextHelp, OpensTopicPageOrContents)
{
    TempFolder t;
    // The help is marked available and its path points at the index page. Topic pages are looked
    // for beside it, under names such as topic42.html.
    HelpLocation help{t.Write("help/index.html", "<html>"), true};
    t.Write("help/topic42.html", "<html>");
    RecordingOpener opener;
    ShowContextHelp(HelpContents, help, opener);
    ShowContextHelp(42, help, opener);
    ShowContextHelp(7, help, opener); // no page of its own
    const std::string index = "file " + (t.Root() / "help/index.html").string();
    EXPECT_EQ(opener.Opened,
              (std::vector<std::string>{index, "file " + (t.Root() / "help/topic42.html").string(),
                                        index}));

    // The index file still exists, so this shows that the flag alone is enough to keep anything
    // from being opened.
    help.Available = false;
    opener.Opened.clear();
    ShowContextHelp(HelpContents, help, opener);
    EXPECT_TRUE(opener.Opened.empty());
}

TEST(ShowContextHelp, LocatedInDataFolders)
{
    TempFolder t;
    setenv("KESTRIN_DATA_DIR", t.Root().c_str(), 1);
    // The data folder exists but has no index page yet, and that page is what makes the help
    // available.
    EXPECT_FALSE(LocateHelp().Available);
    t.Write("help/index.html", "<html>");
    const HelpLocation help = LocateHelp();
    // The variable belongs to the whole process, so it is removed before the results are checked.
    unsetenv("KESTRIN_DATA_DIR");
    EXPECT_TRUE(help.Available);
    EXPECT_EQ(help.File, t.Root() / "help/index.html");
}

// ---- MIME types -----------------------------------------------------------

TEST(GetFileMimeType, SignatureTable)
{
    struct Case
    {
        std::string header;
        const char* type;
    };
    // A ZIP entry header is 30 bytes long. The 4 signature bytes plus these 26 put the entry name
    // "mimetype" at offset 30, where the OpenDocument check expects it.
    const std::string zeros26(26, '\0');
    // Headers with zero bytes inside are built with an explicit length, because a plain literal
    // would end at the first zero. The Exif literal is split in two since its E would otherwise be
    // read as one more digit of the hex escape. Where several rows match, the order of the table
    // decides.
    const Case cases[] = {
        {std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "image/jpeg"},
        {"\xFF\xD8\xFF\xE1\x12\x34"
         "Exif",
         "image/jpeg"},
        {"GIF89a", "image/gif"},
        {"BM", "image/bmp"}, // the zeros after the end complete the pattern
        {"BM\x01\x02\x03\x04\x05\x06", ""},
        {std::string("\x89PNG\r\n\x1a\n", 8), "image/png"},
        {std::string("RIFF\0\0\0\0WAVE", 12), "audio/x-riff"}, // RIFF comes first
        {std::string("\0\0\0\x20moov", 8), "video/quicktime"},
        {"%PDF-1.4", "application/pdf"},
        {"{\\rtf1", "application/rtf"},
        {"<!doctype html>", "text/html"},
        {"<html><head>", "text/html"},
        {"<?xml version=\"1.0\"?>", "text/xml"},
        {"0 HEAD\r\n1 SOUR", "text/gedcom"},
        {std::string("\x31\xBE\0\0\0\xAB\0\0\0\0\0\0", 12),
         "application/msword"}, // Write file: row 30 wins
        {std::string("\x32\xBE\0\0\0\xAB\0\0\0\0\0\0", 12), "application/x-mswrite"},
        {std::string("PK\x03\x04", 4) + zeros26 + "mimetypeapplication/vnd.oasis.opendocument.text",
         "application/vnd.oasis.opendocument.text"},
        {std::string("PK\x03\x04", 4) + std::string(26, 'x') +
             "mimetypeapplication/vnd.oasis.opendocument.presentation-template",
         "application/vnd.oasis.opendocument.presentation"}, // first match wins
        {std::string("PK\x03\x04\x14\x00\x06\x00", 8),
         "application/vnd.openxmlformats-officedocument"},
        {std::string(40, 'x') + std::string(" EMF\0\0\1\0", 8), "application/x-msmetafile"},
        {std::string(".RMF\0\0\0\x12\0", 9), "audio/x-pn-realaudio"},
        {"plain text", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeTypeOfHeader(c.header), c.type) << c.header;
}

// Types guessed from a name must be those found from the content, even where the content is only
// recognised broadly: film.avi gives the same type as any RIFF header. Extensions count in either
// case, after Windows and Unix paths.
TEST(GetFileMimeType, ANameGivesTheTypeTheBytesWould)
{
    const std::pair<const char*, std::string> cases[] = {
        {"C:\\Photos\\Ann.JPG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
        {"/home/ann/scan.png", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"old.gif", "GIF89a"},
        {"will.pdf", "%PDF-1.4"},
        {"letter.rtf", "{\\rtf1"},
        {"page.HTM", "<html><head>"},
        {"data.xml", "<?xml version=\"1.0\"?>"},
        {"tree.ged", "0 HEAD\r\n1 SOUR"},
        {"film.avi", std::string("RIFF\0\0\0\0AVI ", 12)},
    };
    for (const auto& [name, bytes] : cases) {
        // Needed besides the comparison below, which would also pass if both functions returned an
        // empty type.
        EXPECT_NE(MimeTypeOfFileName(name), "") << name;
        EXPECT_EQ(MimeTypeOfFileName(name), MimeTypeOfHeader(bytes)) << name;
    }
    EXPECT_EQ(MimeTypeOfFileName("noext"), "");
    // The dot belongs to the folder, so the file itself has no extension.
    EXPECT_EQ(MimeTypeOfFileName("dir.jpg/noext"), "");
}

TEST(GetFileMimeType, ReadsFilesAndFailsQuietly)
{
    TempFolder t;
    EXPECT_EQ(GetFileMimeType(t.Write("two.bmp", "BM")), "image/bmp");
    // The start of the file settles the type, however much text follows. The doctype is in
    // capitals here and in small letters in the table above.
    EXPECT_EQ(GetFileMimeType(t.Write("page.htm", "<!DOCTYPE html>\n" + std::string(100000, ' '))),
              "text/html");
    EXPECT_EQ(GetFileMimeType(t.Root() / "missing"), "");
    EXPECT_EQ(GetFileMimeType(t.Root()), "");
}

// ---- Links ----------------------------------------------------------------

TEST(GetLinkAtCaret, WordWithoutSurroundingPunctuation)
{
    // A start of -1 means that no link was found at the caret.
    struct Case
    {
        const char* text;
        int caret;
        int start;
        const char* link;
    };
    // Caret and start count characters, not bytes. In the line with the euro signs six characters
    // precede the link, so it starts at 6, though in UTF-8 those six take 9 bytes. Brackets and
    // punctuation around a word are cut off, which is why a caret on the closing part still gives
    // start 5.
    const Case cases[] = {
        {"see (http://x.org/a). ok", 10, 5, "http://x.org/a"},
        {"see (http://x.org/a). ok", 5, 5, "http://x.org/a"},
        {"mail ann@x.org", 0, 0, "mail"},
        {"mail ann@x.org", 14, 5, "ann@x.org"},        // caret at the end
        {"word next", 4, 5, "next"},                   // caret after a word, before a blank
        {"café €http://x.org€", 7, 6, "http://x.org"}, // € and characters beyond ASCII
        {"  ", 1, -1, ""},
        {"", 0, -1, ""},
        {"x", 0, -1, ""},   // a word at the last character is not found
        {"abc", 4, -1, ""}, // caret beyond the text
        {"(( ))", 1, -1, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so the test can see that the output is left alone when nothing is
        // found.
        std::string link = "unchanged";
        EXPECT_EQ(GetLinkAtCaret(c.text, c.caret, link), c.start) << c.text << " @" << c.caret;
        if (c.start >= 0)
            EXPECT_EQ(link, c.link) << c.text << " @" << c.caret;
        else
            EXPECT_EQ(link, "unchanged");
    }
}

TEST(MakeOpenableLink, AddressesAndMailto)
{
    struct Case
    {
        const char* link;
        LinkKind kind;
        const char* target;
    };
    // Blanks around a link are trimmed, but a blank or control character inside it refuses the
    // whole link. An "@" makes a mail address only where no scheme is given, so the http address
    // with a user name stays as it is. A mailto with an attach field is refused, while one with a
    // subject is passed on.
    const Case cases[] = {
        {"http://example.org/a?b=1", LinkKind::Url, "http://example.org/a?b=1"},
        {" HTTPS://example.org ", LinkKind::Url, "HTTPS://example.org"},
        {"ftp://files.example.org/x", LinkKind::Url, "ftp://files.example.org/x"},
        {"ann@example.org", LinkKind::Url, "mailto:ann@example.org"},
        {"mailto:ann@example.org?subject=Hi", LinkKind::Url, "mailto:ann@example.org?subject=Hi"},
        {"ann@@example.org", LinkKind::None, ""}, // two "@": opened unchanged, which is nothing
        {"http://user@example.org/", LinkKind::Url, "http://user@example.org/"},
        {"mailto:a@b.c?attach=/etc/passwd", LinkKind::None, ""},
        {"javascript:alert(1)", LinkKind::None, ""},
        {"smb://server/share", LinkKind::None, ""},
        {"http://exa mple.org", LinkKind::None, ""},
        {"http://example.org/\x01x", LinkKind::None, ""},
        {"relative/file.txt", LinkKind::None, ""},
        {"-e", LinkKind::None, ""},
        {"", LinkKind::None, ""},
    };
    for (const auto& c : cases) {
        const OpenableLink target = MakeOpenableLink(c.link);
        EXPECT_EQ(target.Kind, c.kind) << c.link;
        EXPECT_EQ(target.Target, c.target) << c.link;
    }
}

// An existing document or folder may be opened, but a file that could run something is refused, as
// is a path that does not exist.
TEST(MakeOpenableLink, LocalFilesThatCannotRun)
{
    TempFolder t;
    const fs::path doc = t.Write("my doc.pdf", "%PDF-");
    const fs::path script = t.Write("tool.sh", "#!/bin/sh\n");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    // Refused for its extension, in any case of letters, although it has no execute permission.
    const fs::path launcher = t.Write("evil.Desktop", "[Desktop Entry]\nExec=rm -rf ~\n");

    EXPECT_EQ(MakeOpenableLink(doc.string()).Kind, LinkKind::LocalFile);
    EXPECT_EQ(MakeOpenableLink(t.Root().string()).Kind, LinkKind::LocalFile);
    // The %20 must be decoded to a blank before the file is looked up, otherwise the document
    // would not be found.
    const OpenableLink fromUrl = MakeOpenableLink("file://" + t.Root().string() + "/my%20doc.pdf");
    EXPECT_EQ(fromUrl.Kind, LinkKind::LocalFile);
    EXPECT_EQ(fromUrl.Target, doc.string());
    EXPECT_EQ(MakeOpenableLink(script.string()).Kind, LinkKind::None);
    EXPECT_EQ(MakeOpenableLink(launcher.string()).Kind, LinkKind::None);
    EXPECT_EQ(MakeOpenableLink((t.Root() / "missing.pdf").string()).Kind, LinkKind::None);
    EXPECT_EQ(MakeOpenableLink("file://otherhost/etc/hosts").Kind, LinkKind::None);

    RecordingOpener opener;
    EXPECT_TRUE(OpenLink(doc.string(), opener));
    // A refused link returns false and does not reach the opener, which is why the record below
    // has two lines.
    EXPECT_FALSE(OpenLink(script.string(), opener));
    EXPECT_TRUE(OpenLink("ann@example.org", opener));
    EXPECT_EQ(opener.Opened,
              (std::vector<std::string>{"file " + doc.string(), "url mailto:ann@example.org"}));
}

TEST(RestartProgram, StartsOwnExecutableWithArgumentList)
{
    RecordingOpener opener;
    EXPECT_TRUE(RestartProgram({"my family.kvx", "; rm -rf ~"}, opener));
    // The second argument contains blanks and a semicolon and must arrive as one argument, shown
    // by its single pair of brackets.
    EXPECT_EQ(opener.Opened,
              (std::vector<std::string>{"run " + fs::read_symlink("/proc/self/exe").string() +
                                        " [my family.kvx] [; rm -rf ~]"}));
}

TEST(SpawnOpener, StartsProgramsWithoutShell)
{
    TempFolder t;
    // The file name contains a semicolon followed by a command. A shell would cut it there, so a
    // file with this full name shows that the argument was passed on whole.
    const fs::path marker = t.Root() / "started; touch injected";
    SpawnOpener opener;
    EXPECT_TRUE(opener.StartProgram("/usr/bin/touch", {marker.string()}));
    // StartProgram may return before the program has done its work, so the test looks up to 200
    // times, 10 ms apart, about two seconds in all.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(t.Root() / "injected"));
    // A program that does not exist must be reported to the caller as false.
    EXPECT_FALSE(opener.StartProgram(t.Root() / "no such program", {}));
}

// ---- Lists and screen -----------------------------------------------------

TEST(TruncateStringList, KeepsItemsUpToIndex)
{
    std::vector<std::string> list{"a", "b", "c", "d", "e"};
    // The number is the index of the last item to keep, not a count: 2 leaves three items. An
    // index past the end changes nothing, -1 empties the list, and a null list is accepted.
    TruncateStringList(&list, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    TruncateStringList(&list, 9);
    EXPECT_EQ(list.size(), 3u);
    TruncateStringList(&list, -1);
    EXPECT_TRUE(list.empty());
    TruncateStringList(nullptr, 1);
}

// A position too close to the far edge, or past it, is replaced by half the screen size. At 1024
// the last value kept is 1008, which is 16 short of the edge, and 1009 becomes 512. The half is
// rounded down, so 769 gives 384. A negative position such as -200 is kept.
TEST(ClampToScreen, BringsEdgesBack)
{
    EXPECT_EQ(ClampToScreen(1008, 1024), 1008);
    EXPECT_EQ(ClampToScreen(1009, 1024), 512);
    EXPECT_EQ(ClampToScreen(-200, 1024), -200);
    EXPECT_EQ(ClampToScreen(0, 1024), 0);
    EXPECT_EQ(ClampToScreen(800, 769), 384);
}

} // namespace
} // namespace kestrin
