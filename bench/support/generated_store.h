#pragma once

// A realistic store of a chosen number of people for the benchmarks: couples
// with children over generations, names, dated facts with places, union
// facts, notes and sources cited by some records, and a few repositories.

#include "model/database.h"
#include "model/record_store.h"

#include <cstddef>
#include <cstdint>

namespace kestrin {

struct GeneratedStoreStats
{
    size_t People = 0;
    size_t Families = 0;
    size_t ChildLinks = 0;
    size_t Facts = 0;
};

// How varied the texts of a generated store are.
enum class GeneratedVariety {
    // A few dozen names and places: quick to make, enough for walks and files.
    Plain,
    // As a real database: tens of thousands of distinct surnames, given
    // names and place texts (some with accents), familiar names and titles
    // on a share of the names, and notes, sources and attachments on a share
    // of the records. Every picker and filter benchmark uses it.
    Realistic,
};

// Fills an empty store with about `people` people. The same seed gives the
// same store.
GeneratedStoreStats GenerateStore(RecordStore& store, size_t people, uint32_t seed = 20261216,
                                  GeneratedVariety variety = GeneratedVariety::Plain);

// A generated store of about `people` people, made once per size and
// variety and kept for every benchmark of the program that asks for it.
RecordStore& CachedGeneratedStore(size_t people,
                                  GeneratedVariety variety = GeneratedVariety::Plain);

// A database holding the cached generated store of that size, made once;
// the cached store is moved into it, so a program that uses this reads the
// store only through the database.
Database& CachedGeneratedDatabase(size_t people);

// The resident set size of this process in bytes (0 when unknown).
size_t ResidentBytes();

} // namespace kestrin
