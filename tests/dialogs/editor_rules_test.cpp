#include "dialogs/editor_rules.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(EditorRules, DefaultCopyrightComposition)
{
    struct Case
    {
        int32_t created;
        int32_t saved;
        const char* researcher;
        const char* login;
        const char* expected;
    };
    // The second year is left out when it is 0 or equals the first. A name is joined with one
    // blank, so " Ann " gives two blanks before Ann, and with no name at all the line ends at the
    // year.
    const Case cases[] = {
        {2016, 2018, "", "L", "Copyright \u00A9 2016-2018 L"},
        {2016, 2016, "", "L", "Copyright \u00A9 2016 L"},
        {2016, 0, "", "L", "Copyright \u00A9 2016 L"},
        {2016, 2018, "Ann Smith", "L", "Copyright \u00A9 2016-2018 Ann Smith"},
        // A researcher of blanks does not count; the login name stands in.
        {2016, 2018, "   ", "L", "Copyright \u00A9 2016-2018 L"},
        // The researcher goes in as stored, blanks and all.
        {2016, 0, " Ann ", "L", "Copyright \u00A9 2016  Ann "},
        {2016, 0, "", "", "Copyright \u00A9 2016"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeDefaultCopyright("Copyright", c.created, c.saved, c.researcher, c.login),
                  c.expected)
            << c.created << " " << c.saved << " '" << c.researcher << "' '" << c.login << "'";
}

TEST(EditorRules, TextsCompareWithoutCarriageReturns)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool differ;
    };
    // Carriage returns are dropped wherever they stand, not just before a line feed, so "a\r"
    // equals "a". A final line feed still counts, and so does the case of a letter.
    const Case cases[] = {
        {"one\r\ntwo", "one\ntwo", false}, {"\r\r", "", false},    {"a\r", "a", false},
        {"one\ntwo", "one\ntwo\n", true},  {"Note", "note", true}, {"", "x", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextsDifferIgnoringCR(c.a, c.b), c.differ) << c.a << "|" << c.b;
        EXPECT_EQ(TextsDifferIgnoringCR(c.b, c.a), c.differ) << c.b << "|" << c.a;
    }
}

TEST(EditorRules, WhatCountsAsAChange)
{
    GenSource source;
    source.SourceTitle = "Parish register";
    source.Detail = "line\r\nline";
    source.Date = SortDate(100);
    GenSource same = source;
    same.Detail = "line\nline";
    same.Date.StartDate.Year = 1900; // only the sort value counts
    // Flags do not count for a source, but they do for a holder, as the repo checks below show.
    same.Flags = 3;
    EXPECT_FALSE(SourceIsChanged(same, source));
    GenSource title = source;
    title.SourceTitle = "Parish Register";
    EXPECT_TRUE(SourceIsChanged(title, source));
    GenSource holder = source;
    holder.HolderID = 4;
    EXPECT_TRUE(SourceIsChanged(holder, source));
    GenSource date = source;
    date.Date = SortDate(101);
    EXPECT_TRUE(SourceIsChanged(date, source));

    GenNote note;
    note.Detail = "Born <b>here</b>";
    GenNote caseOnly = note;
    caseOnly.Detail = "Born <b>Here</b>";
    EXPECT_TRUE(NoteIsChanged(caseOnly, note));
    GenNote lineEnds = note;
    lineEnds.Detail += "\r";
    EXPECT_FALSE(NoteIsChanged(lineEnds, note));

    GenHolder repo;
    repo.Name = "Archive";
    repo.Detail = "a\r\nb";
    // Two differences at once, the address and the line ends in Detail, and neither may count.
    GenHolder address = repo;
    address.AddressLine1 = "1 High St";
    address.Detail = "a\nb";
    EXPECT_FALSE(HolderIsChanged(address, repo)); // addresses count by typing
    GenHolder flags = repo;
    flags.Flags = 1;
    EXPECT_TRUE(HolderIsChanged(flags, repo));
    GenHolder memo = repo;
    memo.Detail = "a\nc";
    EXPECT_TRUE(HolderIsChanged(memo, repo));
}

TEST(EditorRules, NineCountsFromTheStore)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId dad = b.Man("John", "Smith");
    const RecordId mum = b.Woman("Mary", "Jones");
    // A second name for the same person, so Names comes to 4 while People stays at 3.
    b.Name(dad, "Jack", "Smith");
    const RecordId family = b.Family(dad, mum);
    const RecordId kid = b.Person("Ann", "Smith");
    b.Child(family, kid);
    b.Fact(kid, 5);
    b.Fact(dad, 17);
    b.FamilyFact(family, 6);
    b.Attachment(dad, "a.jpg");
    b.Attachment(family, "b.jpg", true);
    b.Note("n");
    const RecordId repo = b.Repository("Archive");
    b.Source("s1", repo);
    b.Source("s2");

    const DatabaseCounts counts = CountRecords(store);
    EXPECT_EQ(counts.People, 3u);
    EXPECT_EQ(counts.Names, 4u);
    EXPECT_EQ(counts.Notes, 1u);
    EXPECT_EQ(counts.Families, 1u);
    // Personal and family facts go into one count: one of the child, one of the father and one of
    // the family.
    EXPECT_EQ(counts.Facts, 3u);
    EXPECT_EQ(counts.Sources, 2u);
    EXPECT_EQ(counts.Children, 1u);
    EXPECT_EQ(counts.Attachments, 2u);
    EXPECT_EQ(counts.Repositories, 1u);

    const DatabaseCounts none = CountRecords(RecordStore{});
    EXPECT_EQ(none.People + none.Names + none.Facts + none.Repositories, 0u);
}

} // namespace
} // namespace kestrin
