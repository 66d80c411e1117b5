#include "model/attachment_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrin {
namespace {

struct ResolveCase
{
    const char* Name;
    const char* DatabaseFolder; // "" for a database not saved yet
    const char* Expected;
};

// Files that exist in the fake file system of the cases below.
const std::set<std::string> ExistingFiles = {
    "/home/ann/tree/pictures/john.jpg",
    "/home/ann/shared/ship.png",
    "/work/only-here.jpg",
};

TEST(AttachmentPath, ResolvesStoredNames)
{
    const ResolveCase cases[] = {
        // Absolute names stand, found or not.
        {"/srv/pictures/a.jpg", "/home/ann/tree", "/srv/pictures/a.jpg"},
        // Relative names: beside the database first.
        {"pictures/john.jpg", "/home/ann/tree", "/home/ann/tree/pictures/john.jpg"},
        {"../shared/ship.png", "/home/ann/tree", "/home/ann/shared/ship.png"},
        {"pictures\\john.jpg", "/home/ann/tree", "/home/ann/tree/pictures/john.jpg"},
        // Then the working folder.
        {"only-here.jpg", "/home/ann/tree", "/work/only-here.jpg"},
        // Found nowhere: where it was expected, beside the database.
        {"lost.jpg", "/home/ann/tree", "/home/ann/tree/lost.jpg"},
        // Names written on Windows are left for the locator to move.
        {"C:\\Pictures\\a.jpg", "/home/ann/tree", "C:\\Pictures\\a.jpg"},
        {"c:/Pictures/a.jpg", "/home/ann/tree", "c:/Pictures/a.jpg"},
        {"\\\\server\\share\\a.jpg", "/home/ann/tree", "\\\\server\\share\\a.jpg"},
        // A database without a file yet: the working folder only.
        {"only-here.jpg", "", "/work/only-here.jpg"},
        {"pictures/john.jpg", "", "/work/pictures/john.jpg"},
        {"", "/home/ann/tree", ""},
    };
    const auto exists = [](const std::filesystem::path& path) {
        return ExistingFiles.count(path.string()) > 0;
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(ResolveAttachmentName(c.Name, c.DatabaseFolder, "/work", exists).string(),
                  std::string(c.Expected))
            << c.Name << " in " << c.DatabaseFolder;
    }
}

} // namespace
} // namespace kestrin
