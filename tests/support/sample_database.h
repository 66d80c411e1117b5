#pragma once

// The sample database shipped as examples/sample.kvx: four generations of
// two families with the cases a new user (and a tester) wants to see: a
// remarriage, a one-parent family, a same-sex couple, an adoption,
// user-defined and undated facts, range and dual dates, notes, sources, a
// repository and small picture attachments (under pictures/, beside the
// database file).

#include "model/database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

// The shipped examples/sample.kvx: under KESTRIN_SOURCE_DIR when that is set,
// else under the source tree the tests were built from.
std::filesystem::path ShippedSampleFile();

// Fills an empty database with the sample records.
void BuildSampleDatabase(Database& database);

// The pictures the sample's attachments name, relative to the database's
// folder.
std::vector<std::string> SamplePictureNames();

// Writes a small PNG picture of one colour.
bool WriteSamplePicture(const std::filesystem::path& path, unsigned rgb);

} // namespace kestrin
