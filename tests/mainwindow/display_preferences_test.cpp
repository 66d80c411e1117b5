#include "mainwindow/display_preferences.h"
#include "model/access.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

std::string PreparedSurname(Database& db, const DisplayPreferences& preferences)
{
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Person("Ian", "mcdonald");
    }
    ApplyDisplayPreferences(db, preferences);
    PrepareOpenedDatabase(db, preferences.Display.SurnameFormat, false);
    return db.Store().Names.begin()->second.Surname;
}

// Two databases open side by side each show names by the preferences they
// were given; neither reaches the other's exceptions.
TEST(DisplayPreferences, EachDatabaseKeepsTheSettingsItWasGiven)
{
    DisplayPreferences listed;
    listed.Display.Exceptions.Load({"McDonald"});
    DisplayPreferences initialCapital;
    initialCapital.Display.SurnameFormat = 1;
    initialCapital.Display.ShowPersonIds = true;

    Database first;
    Database second;
    EXPECT_EQ(PreparedSurname(first, listed), "McDonald");
    EXPECT_EQ(PreparedSurname(second, initialCapital), "Mcdonald");
    EXPECT_FALSE(first.Display().ShowPersonIds);
    EXPECT_TRUE(second.Display().ShowPersonIds);
    EXPECT_EQ(second.Display().SurnameFormat, 1);

    UninstallSurnameExceptions(first);
    EXPECT_FALSE(first.Display().Exceptions);
    ApplyDisplaySettings(first, 0, false); // the unsettled ids back to their default
}

} // namespace
} // namespace kestrin
