// Writes the sample database and its pictures into a folder:
//   write_sample_database <folder>
// scripts/make-sample-database runs it to regenerate examples/.

#include "support/sample_database.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char* argv[])
{
    // Exit status 2 stands for a wrong call, 1 for a picture or database that could not be
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    std::error_code ec;
    // With ec passed, a file system error does not throw, and a folder that exists already is no
    // error.
    fs::create_directories(folder / "pictures", ec);

    const unsigned colours[] = {0x8B5A2B, 0x4F7FB0, 0x5E9E50};
    const auto pictures = kestrin::SamplePictureNames();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The colours repeat after three pictures: the fourth, i = 3, takes colours[0] again.
        if (!kestrin::WriteSamplePicture(folder / pictures[i], colours[i % 3])) {
            std::fprintf(stderr, "cannot write %s\n", (folder / pictures[i]).c_str());
            return 1;
        }
    }

    kestrin::Database database;
    kestrin::BuildSampleDatabase(database);
    const auto result = database.SaveAs(folder / "sample.kvx");
    if (!result.Ok()) {
        std::fprintf(stderr, "%s\n", result.Text().c_str());
        return 1;
    }
    return 0;
}
