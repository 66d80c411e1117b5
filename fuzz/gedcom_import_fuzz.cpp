// Imports arbitrary bytes as a GEDCOM file, alternately as an import and as
// an append into a store that already holds records, and checks that the
// store's indexes still match its records.

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "model/progress.h"
#include "model/record_store.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("kestrin_import_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    static GedcomImportLog log(folder / "IMPORT_ERR.TXT");

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RecordStore store;
    GenPerson person;
    person.ID = 3;
    store.InsertPerson(person);
    NullProgress progress;
    GedcomImportOptions options;
    options.Log = &log;
    options.AppendMode = size > 0 && (data[size - 1] & 1) != 0;
    const GedcomImportResult result =
        ImportGedcomBytes(bytes, "fuzz.ged", store, progress, options);
    if (!result.Ok() && (store.People.size() != 1 || store.People.Find(3) == nullptr))
        abort(); // a failed reading changed the store
    if (!store.CheckIndexes().empty())
        abort();
    return 0;
}
