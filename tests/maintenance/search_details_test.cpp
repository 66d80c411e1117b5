/*
 * Checks the formatted description shown for one found record, both in the details pane and in the
 * report. The fixture holds a store with two people, and each test adds the records it needs
 * through StoreBuilder. Visible turns a fragment into plain text and checks its RTF on the way, so
 * labels and values are compared as a reader sees them; colour and bold codes are looked for in
 * the raw fragment instead.
 */
#include "maintenance/search_details.h"

#include "support/format_checks.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class SearchDetails : public testing::Test
{
  protected:
    SearchDetails()
    {
        StoreBuilder b(store);
        // Ann has to be added first, since a test below expects her person ID to be 1.
        ann = b.Woman("Ann", "Oak");
        pat = b.Person("Pat", "Elm");
    }

    // The text a reader shows for a fragment, each line trimmed of its
    // trailing blanks.
    template <class T>
    std::string Visible(const T* record, int kind, SearchDetailsUse use = SearchDetailsUse::Pane)
    {
        // A fragment is not a complete document, so it is wrapped by RtfDocument before it is read
        // back. The checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        const std::string fragment = SearchResultDetails(store, record, kind, use, {});
        EXPECT_TRUE(test::RtfBracesBalance(fragment)) << fragment;
        std::string visible;
        EXPECT_TRUE(test::UnrtfVisibleText(test::RtfDocument(fragment), visible)) << fragment;
        return visible;
    }

    static bool Has(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    RecordStore store;
    RecordId ann = 0;
    RecordId pat = 0;
};

TEST_F(SearchDetails, NamesAreColouredBySexInThePaneOnly)
{
    // The details are built from the name record inside the store, here the first one filed under
    // each person.
    const GenName& annName = store.Names.Range(ann).begin()->second;
    const GenName& patName = store.Names.Range(pat).begin()->second;
    const std::string female = SearchResultDetails(store, &annName, 1, SearchDetailsUse::Pane, {});
    EXPECT_TRUE(Has(female, "{\\cf1 ")) << female; // red
    EXPECT_TRUE(
        Has(SearchResultDetails(store, &patName, 1, SearchDetailsUse::Pane, {}), "{\\cf3 "));
    // The report use must contain no colour code at all, not merely a different one.
    EXPECT_FALSE(
        Has(SearchResultDetails(store, &annName, 1, SearchDetailsUse::Report, {}), "\\cf"));
    const std::string text = Visible(&annName, 1);
    for (const char* part : {"Full name:", "Oak, Ann", "Name Type:", "Date: ---",
                             "Surety:", "Preferred: Yes", "Person ID: 1"})
        EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
}

TEST_F(SearchDetails, FactsShowTheirOwnerOrUndefined)
{
    StoreBuilder b(store);
    GenFact& voyage = b.Fact(ann, 39, DayDate(1900, 5, 1), "Hull");
    // Braces are RTF syntax, so "{sea}" reads back unchanged only if the fragment escapes it. The
    // type name stored in front of the detail must appear as the fact type, without its internal
    // marker.
    voyage.Detail = voyage.BuildUserTypeDetail("Voyage") + "by {sea}";
    const std::string text = Visible(&voyage, 2);
    for (const char* part :
         {"Fact is for:", "Ann", "Fact Type: Voyage", "Place: Hull", "Detail: by {sea}"})
        EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
    EXPECT_FALSE(Has(text, "USERTYPE"));

    // No person 77 exists. The pane then says just Undefined, while the report adds the missing
    // owner's ID.
    GenFact& orphan = b.Fact(77, 5);
    const std::string pane = SearchResultDetails(store, &orphan, 2, SearchDetailsUse::Pane, {});
    EXPECT_FALSE(Has(pane, "\\cf")); // nobody to colour
    EXPECT_TRUE(Has(Visible(&orphan, 2), "Fact is for: Undefined"));
    EXPECT_TRUE(Has(Visible(&orphan, 2, SearchDetailsUse::Report), "Undefined [PID:77]"));

    const RecordId family = b.Family(ann, pat);
    GenFact& marriage = b.FamilyFact(family, 1);
    EXPECT_TRUE(Has(Visible(&marriage, 3), ":" + std::to_string(family) + "]"));
    // The fact is read again after this call, so erasing a family must leave its facts in place,
    // now without an owner.
    store.EraseFamily(family);
    EXPECT_TRUE(Has(Visible(&marriage, 3), "Fact is for: Undefined"));
}

TEST_F(SearchDetails, NotesSourcesAttachmentsAndRepositories)
{
    StoreBuilder b(store);
    // An empty note has no Detail heading, just the date line.
    const GenNote& empty = *store.Notes.Find(b.Note(""));
    EXPECT_EQ(Visible(&empty, 4), "Date: ---");
    const GenNote& marked = *store.Notes.Find(b.Note("A <b>bold</b> note"));
    const std::string markedRtf =
        SearchResultDetails(store, &marked, 4, SearchDetailsUse::Pane, {});
    EXPECT_TRUE(Has(markedRtf, "\\b ")) << markedRtf;
    EXPECT_TRUE(Has(Visible(&marked, 4), "Detail ...\nA bold note"));
    // The ID is 2 because the empty note above was the first in this store.
    EXPECT_TRUE(Has(Visible(&marked, 4, SearchDetailsUse::Report), "Note ID: 2"));

    GenSource& detailOnly = *store.Sources.Find(b.Source(""));
    detailOnly.Detail = "Parish {register}";
    const std::string source = Visible(&detailOnly, 5, SearchDetailsUse::Report);
    EXPECT_FALSE(Has(source, "Source ID")); // no title, no id
    EXPECT_TRUE(Has(source, "Date: ---")) << source;
    EXPECT_TRUE(Has(source, "Detail ...\nParish {register}")) << source;

    // The path contains both backslashes and braces, which all need escaping to survive the round
    // trip.
    GenAttach& picture = b.Attachment(ann, "C:\\Photos\\{ann}.jpg");
    const std::string attachment = Visible(&picture, 6);
    EXPECT_TRUE(Has(attachment, "Filename: C:\\Photos\\{ann}.jpg")) << attachment;
    // With no file information set, the type is reported as Undefined rather than left out.
    EXPECT_TRUE(Has(attachment, "File Type: Undefined")) << attachment;

    GenHolder& library = *store.Repositories.Find(b.Repository("Oak Library"));
    library.Abbreviation = "OL";
    library.Detail = "Closed Mondays";
    const std::string holder = Visible(&library, 11);
    EXPECT_TRUE(Has(holder, "Repository Name [Code]: Oak Library")) << holder;
    // The heading for addresses is dropped when none of those fields is filled.
    EXPECT_FALSE(Has(holder, "Address/Contacts")) << holder;
    EXPECT_TRUE(Has(holder, "Memo ...\nClosed Mondays")) << holder;
}

} // namespace
} // namespace kestrin
