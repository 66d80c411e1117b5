#pragma once

// What the report document tests share: where their golden files live and
// the shape every RTF document must have.

#include "support/format_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin::test {

// tests/reports/<folder>/data/<name>.rtf of the source tree
// (KESTRIN_SOURCE_DIR names another tree).
inline std::filesystem::path ReportGoldenFile(std::string_view folder, const std::string& name)
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "tests" / "reports" / folder / "data" / (name + ".rtf");
}

// ASCII only, balanced braces, one RTF group ending the file with a line end.
inline void ExpectWellFormedRtf(const std::string& rtf, const std::string& what)
{
    EXPECT_TRUE(IsAscii(rtf)) << what;
    EXPECT_TRUE(RtfBracesBalance(rtf)) << what;
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1") << what;
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n") << what;
}

// The document equals its golden file; with update set, it becomes the
// golden file instead.
inline void ExpectMatchesGolden(const std::string& rtf, std::string_view folder,
                                const std::string& name, bool update)
{
    if (update) {
        WriteWholeFile(ReportGoldenFile(folder, name), rtf);
        return;
    }
    EXPECT_EQ(rtf, ReadWholeFile(ReportGoldenFile(folder, name))) << name;
}

} // namespace kestrin::test
