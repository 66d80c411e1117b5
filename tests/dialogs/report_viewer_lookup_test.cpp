/*
 * Checks how the program for a file pattern is found through the desktop's own files. The lookup
 * goes from the pattern to a MIME type, from there through the mimeapps.list files and then
 * mimeinfo.cache to a desktop entry, and from its Exec line to a program on the search path. The
 * fixture builds these folders under a temporary root and passes them in as locations, so the
 * desktop of the machine running the tests has no influence.
 */
#include "dialogs/report_viewer_lookup.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// A desktop tree of its own: config, data and bin folders under a temporary
// folder.
class ReportViewerLookupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = MakeTempDir("kestrin-xdg");
        ASSERT_FALSE(root.empty());
        // The folders must exist before the helpers run, since an ofstream creates a file but not
        // its folder.
        for (const char* folder :
             {"config", "etc/xdg", "data/applications", "usr/applications", "bin"})
            fs::create_directories(root / folder);
        locations.ConfigHome = root / "config";
        locations.ConfigDirs = {root / "etc/xdg"};
        locations.DataHome = root / "data";
        // A data folder is named without "applications"; the entries lie in that subfolder.
        locations.DataDirs = {root / "usr"};
        locations.SearchPath = {root / "bin"};
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const fs::path& relative, const std::string& text)
    {
        std::ofstream out(root / relative, std::ios::binary);
        out << text;
    }
    // Makes a file that counts as installed. The execute permission is what matters: a file
    // without it is not accepted as a program.
    fs::path Program(const std::string& name)
    {
        Write("bin/" + name, "#!/bin/sh\n");
        fs::permissions(root / "bin" / name, fs::perms::owner_all);
        return root / "bin" / name;
    }
    // Opening the file again replaces its content, so a test can give one id a new Exec line.
    void Desktop(const std::string& id, const std::string& exec, const std::string& name = "Writer")
    {
        Write("usr/applications/" + id, "[Desktop Entry]\nName=" + name + "\nExec=" + exec + "\n");
    }

    fs::path root;
    DesktopLocations locations;
};

TEST_F(ReportViewerLookupTest, DefaultApplicationsGiveTheProgram)
{
    const fs::path writer = Program("writer");
    const fs::path spaced = Program("my writer");
    struct Case
    {
        std::string Exec;
        std::string Expected;
    };
    // Placeholders such as %U and arguments are dropped, and quotes keep a path with a blank
    // together. A quote left open, a line with only a placeholder or a program that is not
    // installed gives an empty result.
    const Case cases[] = {
        {"writer %U", writer.string()},
        {"writer --view %f", writer.string()},
        {"\"" + spaced.string() + "\" %f", spaced.string()},
        {writer.string() + " %F", writer.string()},
        {"missing-program %f", ""},
        {"%f", ""},
        {"\"writer", ""},
        // A document is not a program, even with a full path.
        {(root / "config/mimeapps.list").string(), ""},
    };
    Write("config/mimeapps.list", "[Default Applications]\napplication/rtf=writer.desktop;\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Exec);
        // The entry is rewritten under the same id for each case, so the lookup has to read it
        // afresh.
        Desktop("writer.desktop", c.Exec);
        EXPECT_EQ(LookupDefaultReportViewer("*.rtf", locations), c.Expected);
    }
}

TEST_F(ReportViewerLookupTest, ListsAreTakenInOrderAndMissingEntriesSkipped)
{
    const fs::path first = Program("first");
    const fs::path second = Program("second");
    Desktop("first.desktop", "first %f", "First Writer");
    Desktop("second.desktop", "second %f");
    // The user's list names a missing entry first, then an installed one.
    Write("config/mimeapps.list",
          "[Default Applications]\napplication/rtf=gone.desktop;second.desktop\n");
    Write("etc/xdg/mimeapps.list", "[Default Applications]\napplication/rtf=first.desktop\n");
    // gone.desktop has no file and is passed over within the same list; the system list with
    // first.desktop is not reached.
    EXPECT_EQ(LookupDefaultReportViewer("*.rtf", locations), second.string());

    fs::remove(root / "config/mimeapps.list");
    // With the user's list removed, the one in ConfigDirs decides.
    const DesktopProgram program = DefaultApplicationForType("application/rtf", locations);
    EXPECT_EQ(program.Program, first);
    EXPECT_EQ(program.Name, "First Writer");

    // Without any default the cache is asked.
    fs::remove(root / "etc/xdg/mimeapps.list");
    Write("usr/applications/mimeinfo.cache",
          "[MIME Cache]\ntext/rtf=gone.desktop;second.desktop;\n");
    // The cache knows the file only as text/rtf, so that type must be tried as well as
    // application/rtf. The pattern in capitals must give the same result.
    EXPECT_EQ(LookupDefaultReportViewer("*.RTF", locations), second.string());
}

TEST_F(ReportViewerLookupTest, NothingConfiguredGivesEmpty)
{
    EXPECT_EQ(LookupDefaultReportViewer("*.rtf", locations), "");
    Program("writer");
    Desktop("writer.desktop", "writer");
    Write("config/mimeapps.list", "[Default Applications]\ntext/plain=writer.desktop\n");
    EXPECT_EQ(LookupDefaultReportViewer("*.rtf", locations), "");
    EXPECT_EQ(LookupDefaultReportViewer("rtf", locations), "");
    // An id that would leave the applications folder is not followed.
    Write("config/mimeapps.list",
          "[Default Applications]\napplication/rtf=../applications/writer.desktop\n");
    // Followed as a path, this id would reach the existing entry and the installed program, so an
    // empty result shows that the id itself was refused.
    EXPECT_EQ(LookupDefaultReportViewer("*.rtf", locations), "");
}

} // namespace
