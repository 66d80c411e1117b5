#include "model/database_file.h"
#include "model/gzip_members.h"

#include "support/gzip_files.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The text of a gzip file as zlib's own reader gives it (every member, one
// after the other).
std::string Gunzip(const fs::path& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    std::string out;
    char buffer[1 << 16];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(gzclose(file), Z_OK);
    return out;
}

// Where each member starts, found through the sizes their headers carry.
std::vector<size_t> MemberStarts(const std::string& file)
{
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < file.size()) {
        const auto size = GzipMemberSize(std::string_view(file).substr(at));
        if (!size) {
            ADD_FAILURE() << "no member size at " << at;
            break;
        }
        starts.push_back(at);
        at += *size;
    }
    EXPECT_EQ(at, file.size());
    return starts;
}

// The plain layout without its line ends and indentation is the compact
// one: texts never hold a raw tab or line break.
std::string Compact(std::string plain)
{
    plain.erase(std::remove_if(plain.begin(), plain.end(),
                               [](char c) { return c == '\r' || c == '\n' || c == '\t'; }),
                plain.end());
    return plain;
}

class GzipMembersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir_ = MakeTempDir("kestrin-members");
        // Over 4 MB of text: several members. The long note compresses
        // poorly, so that the file is large enough to be read by a few
        // workers when the loader chooses.
        StoreBuilder b(store_);
        for (int i = 0; i < 3000; ++i) {
            const RecordId person = b.Person("Given" + std::to_string(i), "Surname");
            b.Fact(person, 5, MakeDate(Part(1800 + i % 200, 1 + i % 12, 1 + i % 28)),
                   "Place " + std::to_string(i % 500));
        }
        std::string note(3 << 20, ' '); // one text over several members
        uint32_t seed = 1;
        for (char& c : note) {
            seed = seed * 1103515245 + 12345;
            c = static_cast<char>('a' + (seed >> 16) % 4);
        }
        b.Note(note);
        ASSERT_TRUE(SaveDatabaseXml(dir_ / "db.kvc", store_, header_, true, SystemTime()));
        ASSERT_TRUE(SaveDatabaseXml(dir_ / "db.kvx", store_, header_, false, SystemTime()));
        members_ = ReadBytes(dir_ / "db.kvc");
        starts_ = MemberStarts(members_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The plain file written again from what a load gives.
    std::string Resaved(const fs::path& path, const DatabaseReadLimits& limits)
    {
        RecordStore store;
        GenHeader header;
        DatabaseLoadResult result;
        EXPECT_TRUE(LoadDatabaseXml(path, store, header, &result, limits)) << result.Error;
        EXPECT_EQ(store.CheckIndexes(), "");
        const fs::path again = dir_ / "again.kvx";
        EXPECT_TRUE(SaveDatabaseXml(again, store, header, false, SystemTime()));
        return ReadBytes(again);
    }

    fs::path dir_;
    RecordStore store_;
    GenHeader header_;
    std::string members_;
    std::vector<size_t> starts_;
};

TEST_F(GzipMembersTest, CompressedFileIsAGzipStreamOfTheDocument)
{
    EXPECT_GE(starts_.size(), 4u);
    EXPECT_EQ(Gunzip(dir_ / "db.kvc"), Compact(ReadBytes(dir_ / "db.kvx")));

    // An empty text still makes a gzip file.
    std::string empty;
    GzipMemberWriter writer([&empty](std::string_view bytes) {
        empty.append(bytes);
        return true;
    });
    ASSERT_TRUE(writer.Finish());
    WriteBytes(dir_ / "empty.gz", empty);
    EXPECT_EQ(Gunzip(dir_ / "empty.gz"), "");
}

TEST_F(GzipMembersTest, MembersLoadAsOneStreamDoes)
{
    // The same document in one member, as every compressed file was written
    // before, and as other programs write gzip files.
    WriteGzip(dir_ / "single.kvc", Gunzip(dir_ / "db.kvc"));
    const std::string expected = ReadBytes(dir_ / "db.kvx");
    // Read here in small pieces, and with members inflated and items
    // parsed on worker threads.
    const DatabaseReadLimits limits[] = {{}, {.ReadChunk = 65536 + 3, .Workers = 2}};
    for (const DatabaseReadLimits& l : limits) {
        EXPECT_EQ(Resaved(dir_ / "db.kvc", l), expected) << l.Workers;
        EXPECT_EQ(Resaved(dir_ / "single.kvc", l), expected) << l.Workers;
    }
}

TEST_F(GzipMembersTest, DamagedOrCutMembersAreRefusedWithTheirPlace)
{
    ASSERT_GT(starts_.size(), 2u);
    const size_t second = starts_[1];
    const size_t third = starts_[2];
    struct Case
    {
        std::string name;
        std::string file;
        std::string reason;
        uint64_t textAt; // where reading stopped in the text
    };
    std::string flipped = members_;
    flipped[(second + third) / 2] ^= 0x20;
    std::string badSize = members_;
    badSize[second + 19] ^= 0x7F;
    const std::string inSecond = "in the part that starts at byte " + std::to_string(second);
    const Case cases[] = {
        {"byte of the second member changed", flipped, "damaged " + inSecond, GzipMemberText},
        {"size of the second member changed", badSize, "damaged at byte " + std::to_string(second),
         GzipMemberText},
        {"cut inside the second member", members_.substr(0, third - 5), "cut short " + inSecond,
         GzipMemberText},
        {"cut inside the second header", members_.substr(0, second + 7),
         "cut short at byte " + std::to_string(second), GzipMemberText},
        // Whole members, but not the whole document.
        {"cut after the second member", members_.substr(0, third), "the file ends before",
         2 * GzipMemberText},
    };
    for (const Case& c : cases) {
        // None, two, and the loader's own choice: for this file, a few
        // workers, with the members inflated by the thread that reads.
        for (const size_t workers : {size_t{0}, size_t{2}, DatabaseReadLimits::DefaultWorkers}) {
            WriteBytes(dir_ / "bad.kvc", c.file);
            RecordStore store;
            StoreBuilder(store).Person("Kept", "Person");
            GenHeader header;
            DatabaseLoadResult result;
            EXPECT_FALSE(
                LoadDatabaseXml(dir_ / "bad.kvc", store, header, &result, {.Workers = workers}))
                << c.name;
            EXPECT_NE(result.Error.find(c.reason), std::string::npos)
                << c.name << ": " << result.Error;
            ASSERT_TRUE(result.ErrorOffset.has_value()) << c.name;
            EXPECT_LE(*result.ErrorOffset, c.textAt) << c.name;
            EXPECT_GT(*result.ErrorOffset + GzipMemberText, c.textAt) << c.name;
            EXPECT_NE(result.Error.find("of its uncompressed text"), std::string::npos)
                << c.name << ": " << result.Error;
            EXPECT_EQ(store.People.size(), 1u) << c.name;
        }
    }
}

} // namespace
} // namespace kestrin
