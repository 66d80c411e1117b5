/*
 * Checks the small text formats packed into record fields, the default values of new records, and
 * the clocks that supply dates and ticks. A fact's Detail can carry a user type between two marks,
 * and an attachment's Fileinfo is a list parted by bars that can hold a file type and a report
 * tag. Tables of input and expected output pin down how damaged or unusual texts are read. The
 * header test uses a fixed clock, so its date does not depend on the day of the run.
 */
#include "model/calendar.h"
#include "model/clock.h"
#include "model/records.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

GenFact FactWithDetail(std::string detail)
{
    GenFact fact;
    fact.Type = 39;
    fact.Detail = std::move(detail);
    return fact;
}

struct UserTypeCase
{
    const char* Detail;
    const char* DetailText;
    const char* UserType;
};

TEST(UserTypeMarker, DetailTextAndUserType)
{
    // The rows with misplaced marks fit a cut that starts at the opening mark and is closing
    // position + 3 - opening position long. In the row starting with a_## that is 1 + 3 - 5 = -1,
    // so nothing is cut; in the row starting with _##_ it is 0 + 3 - 1 = 2, so just the two #
    // signs go. The user type is empty in both.
    const UserTypeCase cases[] = {
        {"", "", ""},
        {"plain detail", "plain detail", ""},
        {"##_USERTYPE=Hobby_##Sailing", "Sailing", "Hobby"},
        {"##_USERTYPE=  Hobby \t_##Sailing", "Sailing", "Hobby"},
        {"##_USERTYPE=_##", "", ""},
        {"##_USERTYPE=Hobby without close", "##_USERTYPE=Hobby without close", ""},
        {"before ##_USERTYPE=X_## after", "before  after", "X"},
        // The closing mark is the first in the whole text, even before the
        // opening one.
        {"a_##b##_USERTYPE=X_##", "a_##b##_USERTYPE=X_##", ""},
        {"_##_USERTYPE=X", "__USERTYPE=X", ""},
        {"##_USERTYPE=\xC3\xA9t\xC3\xA9_##d", "d", "\xC3\xA9t\xC3\xA9"},
    };
    for (const UserTypeCase& c : cases) {
        SCOPED_TRACE(c.Detail);
        const GenFact fact = FactWithDetail(c.Detail);
        EXPECT_EQ(fact.GetDetailText(), c.DetailText);
        EXPECT_EQ(fact.GetUserType(), c.UserType);
    }
}

TEST(UserTypeMarker, BuildUserTypeDetail)
{
    const GenFact marked = FactWithDetail("##_USERTYPE=Old_##Detail text");
    // An empty type removes the marker, while the blank one below is trimmed to nothing yet still
    // writes an empty marker. Callers must not treat the two alike.
    EXPECT_EQ(marked.BuildUserTypeDetail(""), "Detail text");
    EXPECT_EQ(marked.BuildUserTypeDetail("  New type  "), "##_USERTYPE=New type_##Detail text");
    EXPECT_EQ(marked.BuildUserTypeDetail("   "), "##_USERTYPE=_##Detail text");
    EXPECT_EQ(FactWithDetail("Plain").BuildUserTypeDetail("Hobby"), "##_USERTYPE=Hobby_##Plain");
    // The fact itself is unchanged.
    EXPECT_EQ(marked.Detail, "##_USERTYPE=Old_##Detail text");

    GenFact rebuilt = marked;
    rebuilt.Detail = marked.BuildUserTypeDetail("Hobby");
    EXPECT_EQ(rebuilt.GetUserType(), "Hobby");
    EXPECT_EQ(rebuilt.GetDetailText(), "Detail text");
}

struct FileTypeCase
{
    const char* Fileinfo;
    const char* FileType;
};

TEST(AttachmentFileinfo, FileType)
{
    // The type is not tied to one position: image/jpeg is found as the third piece and text/plain
    // as the second. A piece such as /a is not taken for a type although it has a slash.
    const FileTypeCase cases[] = {
        {"", ""},
        {"#TAGGED4REPORT#", ""},
        {"/a|/b", ""},
        {"/a|/b|image/jpeg", "image/jpeg"},
        {"||image/png||#TAGGED4REPORT#", "image/png"},
        {"#TAGGED4REPORT#|text/plain", "text/plain"},
    };
    for (const FileTypeCase& c : cases) {
        GenAttach attach;
        attach.Fileinfo = c.Fileinfo;
        EXPECT_EQ(attach.GetFileType(), c.FileType) << c.Fileinfo;
    }
}

TEST(AttachmentFileinfo, SetAndClearReportTag)
{
    GenAttach attach;
    attach.SetReportTag();
    EXPECT_EQ(attach.Fileinfo, "#TAGGED4REPORT#");

    attach.Fileinfo = "image/jpeg";
    attach.SetReportTag();
    EXPECT_EQ(attach.Fileinfo, "image/jpeg|#TAGGED4REPORT#");
    // Setting the tag again must not add a second one, because clearing takes out one occurrence.
    attach.SetReportTag();
    EXPECT_EQ(attach.Fileinfo, "image/jpeg|#TAGGED4REPORT#");

    attach.Fileinfo = "#TAGGED4REPORT#|";
    attach.ClearReportTag();
    EXPECT_EQ(attach.Fileinfo, "");

    attach.Fileinfo = "image/jpeg|#TAGGED4REPORT#|third";
    attach.ClearReportTag();
    EXPECT_EQ(attach.Fileinfo, "image/jpeg|third");

    attach.Fileinfo = "image/jpeg|other";
    attach.ClearReportTag();
    EXPECT_EQ(attach.Fileinfo, "image/jpeg|other");
}

TEST(AttachmentFileinfo, RemoveListItem)
{
    EXPECT_EQ(RemoveListItem("a|b|c", "x"), "a|b|c");
    EXPECT_EQ(RemoveListItem("a|b|c", ""), "a|b|c");
    EXPECT_EQ(RemoveListItem("a|b|c", "b"), "a|c");
    EXPECT_EQ(RemoveListItem("a|bb|b", "b"), "a|b|b"); // plain substring, first occurrence
    // One pass makes four separators two; then one is trimmed from the end.
    EXPECT_EQ(RemoveListItem("a||||x", "x"), "a|");
    // Removing x leaves five bars in a row; one pass turns them into 2 + 1 = 3, and none is
    // trimmed because b follows.
    EXPECT_EQ(RemoveListItem("a||||x|b", "x"), "a|||b");
    // Removing x gives ||a|, the pass gives |a|, and then one bar is trimmed from each end.
    EXPECT_EQ(RemoveListItem("|x|a|", "x"), "a");
}

TEST(Records, Defaults)
{
    const GenFact fact;
    EXPECT_EQ(fact.Type, -1);
    EXPECT_FALSE(fact.Date.IsSet());
    const GenChild child;
    EXPECT_EQ(child.Parent1Relation.Type, 6);
    EXPECT_EQ(child.Parent2Relation.Type, 6);
    const GenSearch result;
    EXPECT_TRUE(result.Unmatched);

    GenPerson person;
    person.Flags = 0x0006;
    const GenPerson copy = person;
    EXPECT_EQ(copy.Flags, 0x0006);
}

TEST(Records, HeaderCreatedTodayWithoutSortValue)
{
    // The last millisecond of a leap day: the header must take the day as the clock gives it,
    // without rolling over to 1 March.
    const FixedClock clock({2024, 2, 29, 23, 59, 59, 999});
    const GenHeader header(clock);
    EXPECT_EQ(header.Created.StartDate.Year, 2024);
    EXPECT_EQ(header.Created.StartDate.Month, 2);
    EXPECT_EQ(header.Created.StartDate.Day, 29);
    EXPECT_EQ(header.Created.StartDate.Modifier, 0);
    EXPECT_EQ(header.Created.StartDate.Calendar, 0);
    EXPECT_EQ(header.Created.Type, GenDate::Single);
    EXPECT_EQ(header.Created.EndDate, DateVal{});
    // The sort value stays 0 although the date is filled in, so it cannot be used to tell whether
    // a header has a date.
    EXPECT_EQ(header.Created.SortValue, 0);
    EXPECT_EQ(header.Version, "6.0.1");
    // A header to be read into carries no date of its own.
    EXPECT_FALSE(GenHeader().Created.StartDate.IsPresent());
}

TEST(Clock, FixedClockMovesOnlyWhenTold)
{
    // The second argument is the starting tick, so advancing by 250 gives 500 + 250 = 750.
    FixedClock fixed({2000, 1, 1, 0, 0, 0, 0}, 500);
    fixed.AdvanceMs(250);
    EXPECT_EQ(fixed.TickMs(), 750);
    EXPECT_EQ(fixed.Today().Year, 2000);
}

TEST(Clock, SystemClockGivesLocalDateAndForwardTick)
{
    const Clock& system = SystemTime();
    const ClockDateTime now = system.Now();
    EXPECT_GE(now.Year, 2020);
    EXPECT_GE(now.Month, 1);
    EXPECT_LE(now.Month, 12);
    const int64_t tick = system.TickMs();
    // Two readings may fall in the same millisecond, so equal ticks are accepted and just a step
    // backwards fails.
    EXPECT_GE(system.TickMs(), tick);
}

} // namespace
} // namespace kestrin
