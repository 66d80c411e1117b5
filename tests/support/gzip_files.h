#pragma once

// Writes a test's bytes as one plain gzip stream, as zlib and files from
// elsewhere make them.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string_view>

namespace kestrin {

inline void WriteGzip(const std::filesystem::path& path, std::string_view bytes)
{
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    ASSERT_EQ(gzclose(file), Z_OK);
}

} // namespace kestrin
