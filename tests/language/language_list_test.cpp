/*
 * Fills a temporary home with small language files and checks which of them ListLanguageFiles
 * takes into a LanguageList, under which names, and what translator credit belongs to a name.
 * SetUp points KESTRIN_HOME at the temporary folder before it asks for the installed and the
 * user's data folder; Header and Write then supply the files.
 */
#include "language/language_list.h"

#include "model/paths.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

std::string Header(std::string_view name, std::string_view translator = "")
{
    return "[~NevraLanguage]\r\nLanguageName=" + std::string(name) +
           "\r\nTranslator=" + std::string(translator) + "\r\n\r\n";
}

// Language files in the installed and the user's data folder of a temporary
// KESTRIN_HOME.
class LanguageListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        home_ = MakeTempDir("kestrin-langlist");
        if (const char* old = std::getenv("KESTRIN_HOME"))
            oldHome_ = old;
        ::setenv("KESTRIN_HOME", home_.c_str(), 1);
        ::unsetenv("KESTRIN_DATA_DIR");
        // Asked for only now, since the folders depend on the environment set just above.
        installed_ = InstalledDataFolder();
        user_ = UserDataFolder();
        fs::create_directories(installed_);
        fs::create_directories(user_);
    }
    void TearDown() override
    {
        // An empty string stands for a variable that was not set, so it is removed again and not
        // left behind with an empty value.
        if (oldHome_.empty())
            ::unsetenv("KESTRIN_HOME");
        else
            ::setenv("KESTRIN_HOME", oldHome_.c_str(), 1);
        fs::remove_all(home_);
    }
    fs::path Write(const fs::path& folder, std::string_view name, std::string_view text)
    {
        // Makes room for names with a folder in them, such as "sub/c.lng".
        fs::create_directories((folder / name).parent_path());
        WriteBytes(folder / name, text);
        return folder / name;
    }
    std::vector<std::string> Names(const LanguageList& list)
    {
        std::vector<std::string> names;
        for (const auto& entry : list.Entries())
            names.push_back(entry.Name);
        return names;
    }

    fs::path home_, installed_, user_;
    std::string oldHome_;
};

TEST_F(LanguageListTest, DuplicatesGetOneCounterAndCaseDoesNotCount)
{
    // One counter serves all names: the first duplicate, "deutsch", gets [2] and the next,
    // "Français", gets [3], though it is only the second of its name.
    Write(installed_, "a.lng", Header("Deutsch"));
    Write(installed_, "b.lng", Header("Français"));
    Write(installed_, "sub/c.lng", Header("deutsch"));
    Write(user_, "d.lng", Header("Français // the name in the menu"));
    LanguageList list;
    ListLanguageFiles(list);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Deutsch", "deutsch[2]", "Français", "Français[3]"}));
    // Case does not matter in the lookup, but a counter is part of the name, as the next line
    // shows.
    EXPECT_EQ(list.PathOf("DEUTSCH"), installed_ / "a.lng");
    EXPECT_EQ(list.PathOf("Français[3]"), user_ / "d.lng");
}

TEST_F(LanguageListTest, FilesThatAreNoLanguagesAreLeftOut)
{
    // The template is left out for its file name, as its header is like the others.
    Write(installed_, "EnglishTemplate_v8-3.lng", Header("English"));
    Write(installed_, "EnglishTemplate_v8-3.LNG", Header("Upper")); // ".lng" must match exactly
    Write(installed_, "x.lngx", Header("Longer"));
    // A name may have 20 characters; the next file has 21 and is left out.
    Write(installed_, "twenty.lng", Header("ABCDEFGHIJKLMNOPQRST"));
    Write(installed_, "twentyone.lng", Header("ABCDEFGHIJKLMNOPQRSTU"));
    Write(installed_, "empty.lng", Header(""));
    Write(installed_, "binary.lng", Header("Bin") + std::string(3, '\0'));
    Write(installed_, "plain.lng", "not an ini file at all");
    fs::create_directories(installed_ / "folder.lng");
    LanguageList list;
    ListLanguageFiles(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST", "Upper"}));
}

TEST_F(LanguageListTest, TranslatorCredit)
{
    // The placeholder in this file counts as no name, while the two dots of "..Jan" below stay.
    Write(installed_, "de.lng",
          Header("Deutsch",
                 "...name of translator... // Displayed in the program's \"About\" dialog"));
    Write(installed_, "nl.lng", Header("Nederlands", "..Jan // note"));
    LanguageList list;
    ListLanguageFiles(list);
    EXPECT_EQ(GetTranslatorName(&list, "Deutsch"), "");
    EXPECT_EQ(GetTranslatorName(&list, "nederlands"), "..Jan");
    EXPECT_EQ(GetTranslatorName(&list, "Svenska"), "");
    // A null list is allowed and gives the same empty credit as an unknown language.
    EXPECT_EQ(GetTranslatorName(nullptr, "Deutsch"), "");
    EXPECT_EQ(ReadTranslatorName(installed_ / "missing.lng"), "");
}

} // namespace
} // namespace kestrin
