/*
 * Checks two rules for a form's language entries by plain calls, without building a form.
 * IsUntranslatableEntry decides from key and value together whether an entry stays out of
 * translation, and FormSectionName turns a class name into the section name with which such keys
 * start.
 */
#include "language/form_translation.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

TEST(FormTranslationTest, EntriesThatAreNamesNumbersOrDataAreNeverTranslated)
{
    struct Case
    {
        const char* Key;
        const char* Value;
        bool Untranslatable;
    };
    // Sometimes the value settles it, as with "-" or "$1F", and sometimes the key does: the "OK"
    // of a date dialog's button is translated, while "Julian" in the calendar box of the same
    // dialog is not.
    const Case cases[] = {
        {"KestrinForm.Help1.Caption", "&Help", false},
        {"KestrinForm.N1.Caption", "-", true},
        {"KestrinForm.X.Caption", "", true},
        {"KestrinForm.X.Caption", "xxx", true},
        {"KestrinForm.X.Caption", "XXX", true},
        {"KestrinForm.X.Caption", "12", true},
        {"KestrinForm.X.Caption", "-12", true},
        {"KestrinForm.X.Caption", "$1F", true},
        {"KestrinForm.X.Caption", "12a", false},
        {"KestrinForm.TypeComboBox.Items[0]", "Birth", true},
        {"KestrinForm.EnglishDefault.Caption", "English [Default]", true},
        {"FactEditDlg.UserTypeLU.Items[1]", "Census", true},
        {"NameEditDlg.SuretyComboBox.Items[0]", "Sure", true},
        {"StringDlg.StaticText1.Caption", "Enter a text string", true},
        {"StringDlg.OKBtn.Caption", "OK", false},
        {"SplashDlg.CopyrightLabel.Caption", "(c)", true},
        {"PreferencesDlg.ViewerDisplay.Text", "/usr/bin/viewer", true},
        {"DateEditDlg.StartCalendarComboBox.Items[2]", "Julian", true},
        {"DateEditDlg.OKBtn.Caption", "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " = " << c.Value);
        EXPECT_EQ(IsUntranslatableEntry(c.Key, c.Value), c.Untranslatable);
    }
}

TEST(FormTranslationTest, SectionIsTheObjectNameWithoutItsClassPrefix)
{
    EXPECT_EQ(FormSectionName("TKestrinForm"), "KestrinForm");
    EXPECT_EQ(FormSectionName("TPreferencesDlg"), "PreferencesDlg");
    // Only a T that is a prefix goes: "Tools" continues in lower case and a lone "T" has nothing
    // after it, so both come back whole.
    EXPECT_EQ(FormSectionName("Tools"), "Tools");
    EXPECT_EQ(FormSectionName("T"), "T");
}

} // namespace
