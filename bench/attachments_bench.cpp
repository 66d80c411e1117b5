// The attachment tools on a million-person store: opening and sorting the
// list of every attachment, finding the missing files, and the locator's
// search of a folder tree for many names at once.

#include "model/progress.h"
#include "pickers/attach_locate_logic.h"
#include "pickers/pick_list_of_attach_logic.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Times listing, sorting and checking attachments, and looking up file names in a folder tree. The
// list benchmarks share one store that AttachmentStore fills on its first call; the tree
// benchmarks share one folder that SearchTree writes on its first call. Both are called before the
// timed loop, so setup stays out of the results. The folder has the process id in its name, and
// main deletes it after the last benchmark.
constexpr size_t People = 1000000;
constexpr size_t Attachments = 200000;

// The generated store topped up to 200,000 attachments of varied names,
// types, details and owners, a quarter of them family attachments.
RecordStore& AttachmentStore()
{
    static RecordStore& store = []() -> RecordStore& {
        RecordStore& generated = CachedGeneratedStore(People, GeneratedVariety::Realistic);
        static const char* const types[] = {"image/jpeg", "image/png", "application/pdf", "",
                                            "image/gif"};
        static const char* const details[] = {"", "Portrait", "Census page", "Letter to Mary",
                                              "Headstone, north side"};
        const RecordId families = generated.Families.MaxId();
        // Attachments already in the store count towards the target, so only the shortfall is
        // added. n numbers just the new ones, from 1.
        size_t i = generated.PersonalAttachments.size() + generated.FamilyAttachments.size();
        for (uint32_t n = 1; i < Attachments; ++i, ++n) {
            GenAttach attachment;
            const bool family = n % 4 == 0 && families > 0;
            // The multiplier scatters the owners and the 1 + keeps ids from 1 up to the limit: n =
            // 1 gives person 104,730. The 32-bit unsigned product first wraps at n = 41,011 for
            // people, which still leaves the id in range. Without the families > 0 test, an empty
            // family table would mean a remainder by zero.
            attachment.ReferenceID =
                family ? 1 + (n * 7919u) % families : 1 + (n * 104729u) % People;
            attachment.Flags = family ? GenAttach::FamilyAttachFlag : 0;
            // n = 12 gives C:\Family\Scans\mscan_12.pdf: 12 divides by 3, 'a' + 12 is m, and 12 %
            // 5 is 2. The same remainder picks application/pdf below, so .pdf names and the PDF
            // type go together.
            attachment.Filename = (n % 3 == 0 ? "C:\\Family\\Scans\\" : "/home/ann/pictures/") +
                                  std::string(1, static_cast<char>('a' + n % 26)) + "scan_" +
                                  std::to_string(n) + (n % 5 == 2 ? ".pdf" : ".jpg");
            attachment.Fileinfo = types[n % 5];
            attachment.Detail = details[n % 5];
            generated.InsertAttachment(std::move(attachment));
        }
        return generated;
    }();
    return store;
}

void BM_OpenAttachmentList(benchmark::State& state)
{
    const RecordStore& store = AttachmentStore();
    AttachmentListRows rows;
    for (auto _ : state) {
        rows.Collect(store);
        rows.Sort(store, {}, AttachOwnerIdColumn, true);
        benchmark::DoNotOptimize(rows.Count());
    }
    state.counters["attachments"] = static_cast<double>(rows.Count());
}
BENCHMARK(BM_OpenAttachmentList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortAttachmentList(benchmark::State& state)
{
    const RecordStore& store = AttachmentStore();
    const int column = static_cast<int>(state.range(0));
    AttachmentListRows rows;
    rows.Collect(store);
    bool ascending = false;
    for (auto _ : state) {
        // Flipping before each sort makes the three passes run ascending, descending, ascending,
        // so the later ones start from rows in the opposite order.
        ascending = !ascending;
        rows.Sort(store, {}, column, ascending);
        benchmark::DoNotOptimize(rows.Row(0).Attachment);
    }
}
BENCHMARK(BM_SortAttachmentList)
    ->DenseRange(0, AttachColumnCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FindMissing(benchmark::State& state)
{
    const RecordStore& store = AttachmentStore();
    NullProgress progress;
    size_t missing = 0;
    for (auto _ : state) {
        missing = FindMissing(store, progress).size();
        benchmark::DoNotOptimize(missing);
    }
    state.counters["missing"] = static_cast<double>(missing);
}
BENCHMARK(BM_FindMissing)->Unit(benchmark::kMillisecond)->Iterations(3);

// A tree of 100,000 files in 1,000 folders, made once.
fs::path SearchTree()
{
    static const fs::path root = [] {
        const fs::path made =
            fs::temp_directory_path() / ("kestrin-attach-tree-" + std::to_string(::getpid()));
        for (int folder = 0; folder < 1000; ++folder) {
            // Folder 37 becomes d7/f37 and holds file_3700.jpg to file_3799.jpg, so no file name
            // occurs twice in the tree.
            const fs::path dir =
                made / ("d" + std::to_string(folder % 10)) / ("f" + std::to_string(folder));
            fs::create_directories(dir);
            for (int file = 0; file < 100; ++file)
                std::ofstream(dir / ("file_" + std::to_string(folder * 100 + file) + ".jpg"));
        }
        return made;
    }();
    return root;
}

void BM_WalkTreeOnly(benchmark::State& state)
{
    const fs::path root = SearchTree();
    for (auto _ : state) {
        FileNameIndex index;
        index.Build(root);
        benchmark::DoNotOptimize(index.FileCount());
    }
}
BENCHMARK(BM_WalkTreeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchThousandNames(benchmark::State& state)
{
    const fs::path root = SearchTree();
    std::vector<std::string> names;
    // Even i asks for a number in the tree: i = 2 gives 194, in folder f1. Odd i adds 200,000,
    // past the last file 99,999, so those 500 names are absent. The names on disk are in lower
    // case, so found reaches 500 only if the lookup ignores case.
    for (int i = 0; i < 1000; ++i)
        names.push_back("FILE_" + std::to_string(i * 97 + (i % 2 == 0 ? 0 : 200000)) + ".JPG");
    size_t found = 0;
    for (auto _ : state) {
        FileNameIndex index;
        index.Build(root);
        found = 0;
        for (const std::string& name : names)
            found += index.Find(name).empty() ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchThousandNames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Collects errors instead of throwing: if the temporary folder cannot be opened the loop has
    // nothing to visit, and a failed delete leaves the exit status at 0.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
        if (entry.path().filename().string().starts_with("kestrin-attach-tree-" +
                                                         std::to_string(::getpid())))
            std::filesystem::remove_all(entry.path(), error);
    }
    return 0;
}
