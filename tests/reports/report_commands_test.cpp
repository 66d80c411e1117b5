/*
 * Checks the table that turns the name of a menu item or button into a report command. A sample of
 * names is looked up and compared field by field, then the whole table is walked to hold its
 * names, ids and runners together. The last test covers lookups that must find nothing, since the
 * sender's kind and the exact spelling both count.
 */
#include "reports/framework/report_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrin {
namespace {

// Several names may share an id and differ only in the variant: PI_Numeric and PI_DeathDate both
// run report 0, with variants 0 and 3.
TEST(ReportCommands, EveryNameMapsToItsRunnerIdAndVariant)
{
    using enum ReportRunKind;
    struct Case
    {
        const char* name;
        ReportRunKind run;
        int id;
        int variant;
        bool keepsSubTitle;
    };
    const Case cases[] = {
        {"PI_Numeric", Plain, 0, 0, false},
        {"PI_DeathDate", Plain, 0, 3, false},
        {"FI_MarriageDate", Plain, 1, 3, false},
        {"NI_Alpha", Plain, 2, 1, false},
        {"SameDateEvents1", Plain, 3, 2, false},
        {"UnlinkedPeopleList1", Plain, 4, 1, false},
        {"PS_Current", Plain, 5, 0, false},
        {"PS_Ancestors", Prompt, 6, 0, false},
        {"PS_Descendants", Prompt, 7, 0, false},
        {"FGS_All", Prompt, 13, 0, false},
        {"NarrativeStyle1", Prompt, 17, 0, false},
        {"DatabaseAuditReport1", Prompt, 28, 0, true},
        {"Anniversaries1", Plain, 36, 3, false},
        {"PlacesInvereted1", Plain, 37, 1, false},
        {"CustomReport1", Prompt, 40, 0, false},
        {"FullAncestry", Plain, 43, 1, false},
        {"WhoWhereWhenReport1", Prompt, 44, 0, false},
        {"TreepadPeople1", TreePad, 45, 0, true},
        {"TreepadFamilies1", TreePad, 46, 0, true},
        {"ExportasOnThisDay1", OnThisDay, OnThisDayReportId, 0, false},
        {"Reportresults1", Plain, 48, 0, true},
    };
    for (const Case& c : cases) {
        const ReportCommand* command = FindReportCommand(c.name, ReportSenderKind::MenuItem);
        // Ends the test when a name is unknown, since the checks below read through the pointer.
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_EQ(command->Run, c.run) << c.name;
        EXPECT_EQ(command->Id, c.id) << c.name;
        EXPECT_EQ(command->Variant, c.variant) << c.name;
        EXPECT_EQ(command->KeepsSubTitle, c.keepsSubTitle) << c.name;
    }

    // 62 distinct names; ids 0 to 49 without 47, each id's runner agreeing
    // with the id ranges the runners take.
    const std::set<int> prompted = {6,  7,  8,  12, 13, 14, 16, 17, 18,
                                    19, 20, 28, 31, 34, 40, 41, 42, 44};
    std::set<std::string> names;
    std::set<int> ids;
    for (const ReportCommand& command : AllReportCommands()) {
        names.insert(std::string(command.Name));
        ids.insert(command.Id);
        // The TreePad and On-this-day commands are left out, as they go through runners of their
        // own.
        if (command.Run == Plain || command.Run == Prompt) {
            EXPECT_EQ(command.Run == Prompt, prompted.count(command.Id) == 1) << command.Name;
        }
    }
    // A name entered twice would make the set smaller than the table.
    EXPECT_EQ(names.size(), AllReportCommands().size());
    EXPECT_EQ(names.size(), 62u);
    EXPECT_EQ(ids.count(47), 0u);
    EXPECT_EQ(ids.size(), 50u); // 0..49 without 47, and the On-this-day id
}

TEST(ReportCommands, OtherNamesCaseAndSendersFindNothing)
{
    // The spelling must match in case too: neither all small nor all capital letters find
    // PI_Numeric.
    EXPECT_EQ(FindReportCommand("pi_numeric", ReportSenderKind::MenuItem), nullptr);
    EXPECT_EQ(FindReportCommand("PI_NUMERIC", ReportSenderKind::MenuItem), nullptr);
    EXPECT_EQ(FindReportCommand("Exit1", ReportSenderKind::MenuItem), nullptr);
    EXPECT_EQ(FindReportCommand("", ReportSenderKind::MenuItem), nullptr);
    // A menu name sent by a button finds nothing, and ReportBtn is found for a button but not for
    // another kind of sender.
    EXPECT_EQ(FindReportCommand("PI_Numeric", ReportSenderKind::Button), nullptr);
    EXPECT_EQ(FindReportCommand("reportbtn", ReportSenderKind::Button), nullptr);
    EXPECT_EQ(FindReportCommand("ReportBtn", ReportSenderKind::Other), nullptr);
    EXPECT_EQ(FindReportCommand("PI_Numeric", ReportSenderKind::Other), nullptr);
    const ReportCommand* button = FindReportCommand("ReportBtn", ReportSenderKind::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Id, 49);
}

} // namespace
} // namespace kestrin
