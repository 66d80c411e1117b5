/*
 * Compares generated web text with a stored file, or overwrites that file in update mode.
 * ExpectWebGolden finds the file through WebGoldenPath and, on a mismatch, reports the first
 * differing byte with the text around it.
 */
#pragma once

// Golden files of the web tests, in tests/web/data of the source tree.
// KESTRIN_UPDATE_GOLDEN=1 rewrites them from what the code writes now.

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin::test {

inline std::filesystem::path WebGoldenPath(std::string_view name)
{
    // The environment variable wins over the built-in default.
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "tests/web/data" / name;
}

inline void ExpectWebGolden(std::string_view name, const std::string& actual)
{
    const std::filesystem::path path = WebGoldenPath(name);
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
        WriteBytes(path, actual);
        return;
    }
    const std::string expected = ReadBytes(path);
    // An empty read fails here, so empty output cannot match it. ASSERT leaves this helper only,
    // not the calling test.
    ASSERT_FALSE(expected.empty()) << path;
    if (expected == actual)
        return;
    size_t at = 0;
    // If one text is a prefix of the other, the loop ends at the shorter length.
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // A difference at byte 200 shows bytes 120 to 279; the test against 80 avoids unsigned
    // wrap-around.
    const size_t from = at > 80 ? at - 80 : 0;
    FAIL() << name << " differs at byte " << at << "\nexpected: " << expected.substr(from, 160)
           << "\nactual:   " << actual.substr(from, 160);
}

} // namespace kestrin::test
