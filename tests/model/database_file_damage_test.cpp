#include "model/database_file.h"

#include "support/gzip_files.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

std::string People(int from, int to)
{
    std::string text;
    for (int i = from; i < to; ++i) {
        text +=
            "<Person ID=\"PERS" + std::to_string(i) + "\"><BirthSex>Male</BirthSex></Person>\r\n";
    }
    return text;
}

class DatabaseFileDamageTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir_ = MakeTempDir("kestrin-damage");
        StoreBuilder(store_).Person("Kept", "Person");
        header_.DBInfo = "open database";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void ExpectOpenDatabaseKept(const std::string& name)
    {
        EXPECT_EQ(store_.People.size(), 1u) << name;
        EXPECT_EQ(store_.Names.begin()->second.Given, "Kept") << name;
        EXPECT_EQ(header_.DBInfo, "open database") << name;
    }

    fs::path dir_;
    RecordStore store_;
    GenHeader header_;
};

// Small limits stand in for the real ones, so that documents of a few
// megabytes show what files of gigabytes would do.
constexpr DatabaseReadLimits Limits{.ReadChunk = size_t{64} << 10, .MaxItemSize = size_t{1} << 20};
// The window never holds more than twice a parsing piece and two items,
// plus a chunk.
constexpr uint64_t WindowBound = 2 * (Limits.BatchSize + 2 * Limits.MaxItemSize) + Limits.ReadChunk;

TEST_F(DatabaseFileDamageTest, DamagedLargeDocumentsAreRefusedWhereTheDamageIs)
{
    // Good records before the damage, and more than the window can hold
    // after it, so that reading on to the end would show.
    const std::string before =
        std::string(DatabaseFileProlog) + "<Kestrin><People>" + People(1, 100);
    const std::string after = People(100, 450000) + "</People></Kestrin>\r\n";
    const std::string longText(3 << 20, 'x');
    struct Case
    {
        std::string name;
        std::string damage;
        size_t at; // where reading should stop, within the damage
        std::string reason;
        bool compressed = false;
    };
    const Case cases[] = {
        {"stray <", "<Person ID=\"PERS100\"><Given>Jo<hn</Given></Person>", 30,
         "a tag is malformed"},
        {"unterminated comment", "<!-- no end", 0, "an item is longer than 1 MB"},
        {"missing end tag", "<Person ID=\"PERS100\"><BirthSex>Male</BirthSex>", 0,
         "an item is longer than 1 MB"},
        {"attribute quote never closed", "<Person ID=\"PERS100><BirthSex>Male</BirthSex></Person>",
         11, "a value in quotes is not closed"},
        {"end tag of another element", "<Person ID=\"PERS100\"></Family>", 21,
         "not properly nested"},
        {"item of 3 MB of text", "<Person ID=\"PERS100\"><Given>" + longText + "</Given></Person>",
         0, "an item is longer than 1 MB"},
        {"compressed item of 3 MB of text",
         "<Person ID=\"PERS100\"><Given>" + longText + "</Given></Person>", 0,
         "an item is longer than 1 MB", true},
        {"compressed stray <", "<Person ID=\"PERS100\"><Given>Jo<hn</Given></Person>", 30,
         "a tag is malformed", true},
    };
    for (const Case& c : cases) {
        const std::string document = before + c.damage + after;
        const fs::path path = dir_ / (c.compressed ? "damaged.kvc" : "damaged.kvx");
        if (c.compressed) {
            WriteGzip(path, document);
        } else {
            WriteBytes(path, document);
        }
        DatabaseLoadResult result;
        EXPECT_FALSE(LoadDatabaseXml(path, store_, header_, &result, Limits)) << c.name;
        EXPECT_NE(result.Error.find(c.reason), std::string::npos) << c.name << ": " << result.Error;
        const uint64_t at = before.size() + c.at;
        EXPECT_EQ(result.ErrorOffset, at) << c.name;
        EXPECT_NE(result.Error.find("byte " + std::to_string(at)), std::string::npos) << c.name;
        // A compressed file's position is in the text it holds, not in the file.
        EXPECT_EQ(result.Error.find("byte " + std::to_string(at) + " of its uncompressed text") !=
                      std::string::npos,
                  c.compressed)
            << c.name << ": " << result.Error;
        // Work and memory bounded by where the damage is, not by the file.
        EXPECT_LE(result.BytesRead, WindowBound + at) << c.name;
        EXPECT_LE(result.LargestWindow, WindowBound) << c.name;
        EXPECT_LE(result.BytesScanned, 3 * result.BytesRead) << c.name;
        ExpectOpenDatabaseKept(c.name);
    }
}

TEST_F(DatabaseFileDamageTest, DocumentCutShortInsideAnItemIsScannedOnce)
{
    // A quoted value that never ends: every refill of a small window once
    // looked at all of it again.
    struct Case
    {
        std::string name;
        std::string document;
        size_t at;
        std::string reason;
    };
    const std::string name = "<Kestrin><Names><Name ID=";
    const Case cases[] = {
        {"quote", name + "\"" + std::string(400000, 'x'), name.size(),
         "ends before a value in quotes is closed"},
        {"comment", "<Kestrin><Names><!--" + std::string(400000, 'x'), 16,
         "ends before a comment is closed"},
        {"tag", name + std::string(400000, 'x'), 16, "ends before a tag is closed"},
        {"element", "<Kestrin><Names><Name>" + std::string(400000, 'x'), 16,
         "ends before an element is closed"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir_ / "cut.kvx", c.document);
        // Read on this thread, and a chunk ahead on another (with workers).
        const DatabaseReadLimits readings[] = {
            {.ReadChunk = 1},
            {.ReadChunk = 61},
            {.ReadChunk = 4096},
            {.ReadChunk = 61, .Workers = 2},
            {.ReadChunk = 4096, .Workers = 2},
        };
        for (const DatabaseReadLimits& limits : readings) {
            const size_t chunk = limits.ReadChunk;
            DatabaseLoadResult result;
            EXPECT_FALSE(LoadDatabaseXml(dir_ / "cut.kvx", store_, header_, &result, limits))
                << c.name;
            EXPECT_NE(result.Error.find(c.reason), std::string::npos)
                << c.name << ": " << result.Error;
            EXPECT_EQ(result.ErrorOffset, c.at) << c.name;
            EXPECT_EQ(result.BytesRead, c.document.size()) << c.name;
            EXPECT_LE(result.BytesScanned, 4 * c.document.size())
                << c.name << " in reads of " << chunk;
            ExpectOpenDatabaseKept(c.name);
        }
    }
}

TEST_F(DatabaseFileDamageTest, CompressedFileThatInflatesPastTheLimitStopsEarly)
{
    // 64 MB of one text in a file of a few dozen kilobytes.
    const std::string document =
        std::string(DatabaseFileProlog) + "<Kestrin><Notes><Note ID=\"NOTE1\"><Detail>" +
        std::string(size_t{64} << 20, 'a') + "</Detail></Note></Notes></Kestrin>";
    WriteGzip(dir_ / "bomb.kvc", document);
    ASSERT_LT(fs::file_size(dir_ / "bomb.kvc"), size_t{1} << 20);
    DatabaseLoadResult result;
    EXPECT_FALSE(LoadDatabaseXml(dir_ / "bomb.kvc", store_, header_, &result, Limits));
    EXPECT_NE(result.Error.find("an item is longer than 1 MB"), std::string::npos) << result.Error;
    EXPECT_LE(result.BytesRead, WindowBound);
    ExpectOpenDatabaseKept("bomb");
}

TEST_F(DatabaseFileDamageTest, FileThatCannotBeOpenedSaysWhy)
{
    WriteBytes(dir_ / "plain.kvx", "not a folder");
    const struct
    {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir_ / "missing.kvx", "cannot open the file: No such file or directory"},
        {dir_ / "plain.kvx" / "inside.kvc", "cannot open the file: Not a directory"},
        {dir_ / (std::string(300, 'n') + ".kvx"), "cannot open the file: File name too long"},
    };
    for (const auto& c : cases) {
        DatabaseLoadResult result;
        EXPECT_FALSE(LoadDatabaseXml(c.path, store_, header_, &result));
        EXPECT_EQ(result.Error, c.reason);
        ExpectOpenDatabaseKept(c.reason);
    }
}

TEST_F(DatabaseFileDamageTest, SmallCompressedDatabaseIsRead)
{
    // Shorter than the 100 bytes that tell a plain file by its declaration.
    const std::string document = "<Kestrin><People><Person ID=\"PERS4\"/></People></Kestrin>";
    WriteGzip(dir_ / "small.kvc", document);
    ASSERT_LT(fs::file_size(dir_ / "small.kvc"), 100u);
    RecordStore store;
    GenHeader header;
    DatabaseLoadResult result;
    ASSERT_TRUE(LoadDatabaseXml(dir_ / "small.kvc", store, header, &result)) << result.Error;
    EXPECT_NE(store.People.Find(4), nullptr);
}

} // namespace
} // namespace kestrin
