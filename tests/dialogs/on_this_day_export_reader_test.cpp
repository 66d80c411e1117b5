// The on-this-day export read back by the date tools' reader: the file
// passes the reader's check, every written line is a valid data line, and
// each event is found on its day.

#include "dialogs/on_this_day.h"
#include "reports/analysis/on_this_day_export.h"

#include "support/format_checks.h"
#include "support/report_checks.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace kestrin {
namespace {

GenDate OtherCalendarDate(int32_t calendar, int32_t year, int32_t month, int32_t day)
{
    GenDate date;
    date.StartDate = DateVal(0, calendar, year, month, day);
    date.UpdateSortValue();
    return date;
}

TEST(OnThisDayExportReader, EveryLineIsReadBackOnItsDay)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId ben = b.Man("Ben", "Bo");
    b.Fact(ann, 5, DayDate(1776, 7, 4));
    b.Fact(ben, 17, DayDate(1850, 2, 1));
    b.FamilyFact(b.Family(ann, ben), 6, DayDate(1800, 5, 1));
    b.Fact(ann, 10, OtherCalendarDate(1, 1750, 6, 21)); // Julian, Gregorian 2 July 1750
    b.Fact(ann, 10, OtherCalendarDate(2, 5690, 1, 1));  // Hebrew, Gregorian 30 March 1930
    b.Fact(b.Person("Li\nne", "Cut"), 5, DayDate(1901, 1, 2));
    b.Fact(ann, 39, DayDate(1902, 3, 4)).Detail = "##_USERTYPE=Sail\nT01011900 Forged_##";

    test::ReportRun run;
    ReportContext context = run.Context(store);
    const std::string text = BuildOnThisDayExport(context).Text;
    test::TempFolder folder;
    const auto file = folder.Path() / "family_otd.txt";
    test::WriteWholeFile(file, text);
    EXPECT_TRUE(CheckOnThisDayFile(file));

    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the signature
    int dataLines = 0;
    while (std::getline(lines, line)) {
        ++dataLines;
        EXPECT_TRUE(IsValidOnThisDayLine(line)) << line;
        const int32_t key = GetOnThisDayKey(line);
        OnThisDayLists lists;
        ASSERT_EQ(LoadOnThisDayForDay(file, key / 100, key % 100, lists), OnThisDayRead::Read);
        const OnThisDayList& list = line[0] == 'B'   ? lists.Births
                                    : line[0] == 'D' ? lists.Deaths
                                                     : lists.Events;
        bool found = false;
        for (const auto& [day, shown] : list)
            found = found || shown == FormatOnThisDayText(line);
        EXPECT_TRUE(found) << line;
    }
    EXPECT_EQ(dataLines, 7);
    // A date of another calendar is remembered on its own day and month.
    for (const auto& [month, day, events] : {std::tuple{6, 21, 1u}, std::tuple{1, 1, 1u},
                                             std::tuple{7, 2, 0u}, std::tuple{3, 30, 0u}}) {
        OnThisDayLists lists;
        LoadOnThisDayForDay(file, month, day, lists);
        EXPECT_EQ(lists.Events.size(), events) << month << "/" << day;
    }
}

} // namespace
} // namespace kestrin
