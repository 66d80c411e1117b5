#pragma once

// What several benchmarks need: generated GEDCOM files and the peak memory.

#include <cstddef>
#include <filesystem>

namespace kestrin {

// A GEDCOM file of about `people` people written by the shared generator,
// made once in the temporary folder and kept; empty when it cannot be made.
std::filesystem::path GeneratedGedcomFile(int people);

// The largest resident set size this process has had, in bytes.
size_t PeakResidentBytes();

} // namespace kestrin
