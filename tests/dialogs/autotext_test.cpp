/*
 * Exercises the autotext list at three levels: finding the shortcut at a caret, adding or editing
 * entries with a confirmation callback, and storing the list in an IniFile section. Entries are
 * built by MakeList and compared through Lines. The add and edit tests run their steps on one
 * list, so each expectation depends on the steps before it.
 */
#include "dialogs/autotext.h"

#include "model/ini_file.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

AutotextList MakeList(std::initializer_list<Autotext> items)
{
    AutotextList list;
    for (const Autotext& item : items)
        list.Append(item.Shortcut, item.Text);
    return list;
}

// Flattens the list to shortcut=text strings, so that one comparison checks order, number and
// content together.
std::vector<std::string> Lines(const AutotextList& list)
{
    std::vector<std::string> lines;
    for (const Autotext& item : list.Items())
        lines.push_back(item.Shortcut + "=" + item.Text);
    return lines;
}

TEST(AutotextTest, ExpansionTakesTheWholeAsciiWordAtTheCaret)
{
    // AB, ABC and ABCDEF begin alike, so a lookup that stopped at a prefix would show up: abcdef
    // must give six even with the caret after abc.
    const AutotextList list = MakeList({{"BMD", "Births, Marriages and Deaths"},
                                        {"ABCDEF", "six"},
                                        {"AB", "two"},
                                        {"ABC", "three"},
                                        {"JONES", "Jones family"},
                                        {"XY", "unused"}});
    struct Case
    {
        const char* Text;
        // Caret and Start count characters, not bytes. In the accented case the first letter takes
        // two bytes, yet bmd starts at 1 and caret 4 is the end of the text.
        int Caret;
        int Start; // -1: nothing found
        int Length;
        const char* Replacement;
    };
    // The accented literal is split in two because b is also a hexadecimal digit and would
    // otherwise be read as part of the escape before it.
    const Case cases[] = {
        {"abcdef", 3, 0, 6, "six"}, // inside a word: the whole word
        {"xy ab", 3, 3, 2, "two"},  // before a word after a blank
        {"abc ", 4, 0, 3, "three"}, // one trailing blank: clamped onto the word
        {"abc  ", 5, -1, 0, ""},    // two trailing blanks: no word
        {"Smith-Jones", 11, 6, 5, "Jones family"},
        {"\xC3\xA9"
         "bmd",
         4, 1, 3, "Births, Marriages and Deaths"}, // an accented letter ends a word
        {"bmd", 3, 0, 3, "Births, Marriages and Deaths"},
        {"Bmd", 0, 0, 3, "Births, Marriages and Deaths"},
        {"BMD", 1, 0, 3, "Births, Marriages and Deaths"},
        {"bmdx", 4, -1, 0, ""},
        {"", 0, -1, 0, ""},
        {"ab=cd", 2, 0, 2, "two"}, // "=" is no part of a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " @" << c.Caret);
        const auto found = FindAutotextExpansion(list, c.Text, c.Caret);
        if (c.Start < 0) {
            EXPECT_FALSE(found.has_value());
        } else {
            // Must be an ASSERT: going on with an empty result would dereference nothing. A
            // failure here also ends the test, skipping the remaining cases.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->Start, c.Start);
            EXPECT_EQ(found->Length, c.Length);
            EXPECT_EQ(found->Replacement, c.Replacement);
        }
    }
}

TEST(AutotextTest, FirstOfTwoEqualShortcutsIsFound)
{
    const AutotextList list = MakeList({{"ro", "first"}, {"RO", "second"}});
    // Guards the dereference that follows. The mixed-case Ro equals neither stored spelling, so
    // the match has to ignore case.
    ASSERT_NE(list.Find("Ro"), nullptr);
    EXPECT_EQ(*list.Find("Ro"), "first");
    EXPECT_EQ(list.Find("R"), nullptr);
}

TEST(AutotextTest, NewAppendsOrReplacesOnlyWhenConfirmed)
{
    AutotextList list = MakeList({{"AB", "a"}, {"CD", "c"}});
    std::vector<std::string> asked;
    // Builds a confirmation callback with a fixed reply that also records which shortcut it was
    // asked about. The reply is captured by value because the inner lambda outlives this call.
    const auto answer = [&](bool yes) {
        return [&asked, yes](const std::string& shortcut) {
            asked.push_back(shortcut);
            return yes;
        };
    };

    // A shortcut not yet in the list is appended without a question, even though the callback
    // would refuse. Rows count from 0, so the third entry is row 2.
    AutotextPageChange change = NewAutotext(list, "EF", "e", answer(false));
    EXPECT_TRUE(change.Changed);
    EXPECT_EQ(change.SelectRow, 2);
    EXPECT_TRUE(asked.empty());

    change = NewAutotext(list, "CD", "new c", answer(false));
    EXPECT_FALSE(change.Changed);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "CD=c", "EF=e"}));

    change = NewAutotext(list, "CD", "new c", answer(true));
    EXPECT_TRUE(change.Changed);
    EXPECT_EQ(change.SelectRow, 1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "CD=new c", "EF=e"}));
    // One question for the refused replacement and one for the accepted one; EF never caused any.
    EXPECT_EQ(asked, (std::vector<std::string>{"CD", "CD"}));
}

TEST(AutotextTest, EditRenamesInPlaceOrReplacesAnotherWhenConfirmed)
{
    const auto yes = [](const std::string&) { return true; };
    // Set once and never reset, so it has to stay false through the first two edits for the third
    // to prove that a question was asked.
    bool asked = false;
    const auto no = [&asked](const std::string&) {
        asked = true;
        return false;
    };

    AutotextList list = MakeList({{"AB", "a"}, {"CD", "c"}, {"EF", "e"}});
    // The same shortcut with a new text: no question, same place.
    AutotextPageChange change = EditAutotext(list, 1, "CD", "c2", no);
    EXPECT_FALSE(asked);
    EXPECT_EQ(change.SelectRow, 1);
    // A new shortcut: renamed in place.
    change = EditAutotext(list, 1, "GH", "g", no);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "GH=g", "EF=e"}));
    // Onto another existing shortcut: No changes nothing ...
    change = EditAutotext(list, 0, "EF", "x", no);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(change.Changed);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "GH=g", "EF=e"}));
    // ... Yes gives that one the new text and leaves the edited one.
    change = EditAutotext(list, 0, "EF", "x", yes);
    // The selection moves to row 2, the entry that took the text, not row 0 where the edit began.
    EXPECT_EQ(change.SelectRow, 2);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "GH=g", "EF=x"}));
    // Delete.
    list.Delete(1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"AB=a", "EF=x"}));
}

TEST(AutotextTest, SectionRoundTripKeepsOrderAndLosesOuterBlanks)
{
    // The entries are deliberately unsorted, and zz repeats ZZ in another case: only the first of
    // the two comes back. The equals sign and comma inside a text must survive.
    AutotextList list = MakeList(
        {{"ZZ", "last first"}, {"BMD", "ends in a blank "}, {"AA", "a=b, c"}, {"zz", "dup"}});
    IniFile file;
    // An entry the list does not hold, which must be gone after Write, while the unrelated section
    // stays.
    file.WriteString("ScutAuto", "OLD", "gone");
    file.WriteString("Other", "Key", "kept");
    ASSERT_TRUE(list.Write(file));

    IniFile read;
    // Goes through the file's text instead of reading the same object, so the written form itself
    // is tested.
    read.LoadFromText(file.ToText());
    AutotextList back;
    back.Read(read);
    EXPECT_EQ(Lines(back),
              (std::vector<std::string>{"ZZ=last first", "BMD=ends in a blank", "AA=a=b, c"}));
    EXPECT_EQ(read.ReadString("Other", "Key", ""), "kept");
}

} // namespace
