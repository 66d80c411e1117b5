/*
 * Checks what INDI and FAM records turn into: names, sex, privacy, couples, child links,
 * attachments, adoptions and titles. WithHead completes a list of record lines to a whole file,
 * Import reads it into store_, and the tests compare the stored records and parts of the log.
 * Several tests import repeatedly, either once per table row or with the same lines under another
 * source system. They fetch the records anew after each import, since the store is then filled
 * afresh.
 */
#include "gedcom_import_fixture.h"

#include "text/text_tables.h"

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

Lines WithHead(Lines body, const std::string& sourceSystem = "TEST")
{
    Lines lines = {"0 HEAD", "1 SOUR " + sourceSystem};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("0 TRLR");
    return lines;
}

TEST_F(GedcomImportTest, NameValuesAndNameLines)
{
    struct Case
    {
        Lines nameLines;
        const char* given;
        const char* surname;
        const char* familiar;
        const char* title;
        const char* suffix;
        int type;
    };
    // Text after the closing slash joins the given name, so "Jr" does not become a suffix, and a
    // missing closing slash is tolerated. A quoted part becomes the familiar name. NPFX is
    // trimmed, and of two NSFX lines the last one stays. The _NAMETYPE value must match in case:
    // "Religious" gives type 5, "religious" gives 0.
    const Case cases[] = {
        {{"1 NAME Anna /Berg/ Jr"}, "Anna Jr", "Berg", "", "", "", 0},
        {{"1 NAME /Berg/"}, "", "Berg", "", "", "", 0},
        {{"1 NAME Anna Berg"}, "Anna Berg", "", "", "", "", 0},
        {{"1 NAME Anna /Berg"}, "Anna", "Berg", "", "", "", 0},
        {{"1 NAME Mary \"Polly\" /Brown/"}, "Mary", "Brown", "Polly", "", "", 0},
        // SURN, GIVN and NICK only fill what the value left empty.
        {{"1 NAME Anna /Berg/", "2 SURN Other", "2 GIVN Else", "2 NICK Nan"},
         "Anna",
         "Berg",
         "Nan",
         "",
         "",
         0},
        {{"1 NAME", "2 SURN Berg", "2 GIVN Anna", "2 _NICN An"}, "Anna", "Berg", "An", "", "", 0},
        {{"1 NAME A /B/", "2 NPFX  Dr ", "2 NSFX III", "2 NSFX IV"}, "A", "B", "", "Dr", "IV", 0},
        {{"1 NAME A /B/", "2 _NAMETYPE Religious"}, "A", "B", "", "", "", 5},
        {{"1 NAME A /B/", "2 _NAMETYPE religious"}, "A", "B", "", "", "", 0},
        // A one-letter value keeps its letter.
        {{"1 NAME J /K/"}, "J", "K", "", "", "", 0},
    };
    for (const Case& c : cases) {
        Lines body = {"0 @I1@ INDI"};
        body.insert(body.end(), c.nameLines.begin(), c.nameLines.end());
        ASSERT_TRUE(Import(WithHead(body)).Ok());
        const auto names = NamesOf(1);
        ASSERT_EQ(names.size(), 1u) << c.nameLines[0];
        EXPECT_EQ(names[0]->Given, c.given) << c.nameLines[0];
        EXPECT_EQ(names[0]->Surname, c.surname) << c.nameLines[0];
        EXPECT_EQ(names[0]->Familiar, c.familiar) << c.nameLines[0];
        EXPECT_EQ(names[0]->Title, c.title) << c.nameLines[0];
        EXPECT_EQ(names[0]->Suffix, c.suffix) << c.nameLines[0];
        EXPECT_EQ(names[0]->Type, c.type) << c.nameLines[0];
        // A person's only NAME line is the preferred name, even when the value itself is empty.
        EXPECT_TRUE(names[0]->IsPreferred);
    }
}

TEST_F(GedcomImportTest, NameLinksAndUnsupportedNameLines)
{
    ASSERT_TRUE(Import(WithHead({"0 @I3@ INDI", "1 NAME A /B/", "2 SOUR @S9@", "2 SOUR @S1@",
                                 "2 SOUR @S1@", "2 NOTE inline", "2 TYPE aka", "0 @S1@ SOUR"}))
                    .Ok());
    const auto names = NamesOf(3);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0]->SourceID, 1u); // the pointer to nothing left the link free
    EXPECT_NE(names[0]->NoteID, 0u);
    const std::string log = LogEntries();
    EXPECT_NE(
        log.find(
            "Name for Person ID 3 -\nLine 7: LINE (AND SUBORDINATES) DISCARDED - Multiple sources"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Name for Person ID 3 -\nLine 9: LINE (AND SUBORDINATES) DISCARDED - "
                       "Unsupported tag TYPE"),
              std::string::npos)
        << log;
}

TEST_F(GedcomImportTest, PreferredNamesAliasesAndSurnameCase)
{
    GedcomImportOptions options;
    options.CaseSurname = [](std::string_view s) {
        std::string up(s);
        // toupper is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        for (char& c : up)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return up;
    };
    // The same five lines are read under three source systems; only the treatment of ALIA and
    // _AKAN changes.
    const Lines body = {"0 @I1@ INDI", "1 ALIA Jack /Smith/", "1 NAME John /Smith/",
                        "1 NAME Johnny /Smyth/", "1 _AKAN Jo /Smith/"};
    ASSERT_TRUE(Import(WithHead(body, "FTW"), options).Ok());
    auto names = NamesOf(1);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0]->Given, "Jack");
    // The alias comes first in the file and in the store, yet the first NAME line is the preferred
    // name.
    EXPECT_FALSE(names[0]->IsPreferred);
    EXPECT_EQ(names[0]->Type, 1);
    // CaseSurname was applied to the surname only; the given name is still "Jack".
    EXPECT_EQ(names[0]->Surname, "SMITH");
    EXPECT_TRUE(names[1]->IsPreferred);
    EXPECT_FALSE(names[2]->IsPreferred);
    // _AKAN from others than BROSKEEP is a fact of its own type.
    ASSERT_NE(OnlyFact(1), nullptr);
    EXPECT_EQ(OnlyFact(1)->GetUserType(), "_AKAN");

    ASSERT_TRUE(Import(WithHead(body, "BROSKEEP")).Ok());
    names = NamesOf(1);
    // For BROSKEEP both ALIA and _AKAN are names, of type 6, which makes four with the two NAME
    // lines.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0]->Type, 6);
    EXPECT_EQ(names[3]->Type, 6);
    EXPECT_EQ(names[3]->Given, "Jo");

    // Other systems: ALIA is not a name and is logged.
    ASSERT_TRUE(Import(WithHead(body, "PAF")).Ok());
    // Only the two NAME lines are left as names.
    EXPECT_EQ(NamesOf(1).size(), 2u);
    EXPECT_NE(
        LogEntries().find(
            "Person ID 1 -\nLine 4: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag ALIA"),
        std::string::npos);
}

TEST_F(GedcomImportTest, PersonFields)
{
    struct Case
    {
        const char* line;
        int sex;
        bool isPrivate;
        const char* userId;
    };
    // "M" and "male" both count, but a lower-case "m" does not. RESN makes the person private with
    // or without a value. Without a REFN the user ID is the record's label, and a REFN value is
    // trimmed.
    const Case cases[] = {
        {"1 SEX M", 1, false, "I1"},      {"1 SEX male", 1, false, "I1"},
        {"1 SEX m", 0, false, "I1"},      {"1 SEX FEMALE", 2, false, "I1"},
        {"1 SEX U", 0, false, "I1"},      {"1 RESN", 0, true, "I1"},
        {"1 RESN locked", 0, true, "I1"}, {"1 REFN  A-7 ", 0, false, "A-7"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Import(WithHead({"0 @I1@ INDI", c.line})).Ok());
        const GenPerson* p = store_.People.Find(1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->BirthSex, c.sex) << c.line;
        EXPECT_EQ(p->IsPrivate, c.isPrivate) << c.line;
        EXPECT_EQ(p->UserID, c.userId) << c.line;
    }
}

TEST_F(GedcomImportTest, CouplesAndChildLinks)
{
    // The wife's INDI record comes first, but the family names its
    // husband, who is the prime.
    ASSERT_TRUE(Import(WithHead({
                           "0 @I2@ INDI",           "1 SEX F",       "1 FAMS @F1@",
                           "0 @I1@ INDI",           "1 SEX M",       "1 FAMS @F1@",
                           "0 @I3@ INDI",           "1 FAMC @F1@",   "2 PEDI foster",
                           "2 NOTE about the link", "1 FAMC @F1@",   "1 FAMC @F404@",
                           "0 @I4@ INDI",           "0 @F1@ FAM",    "1 HUSB @I1@",
                           "1 WIFE @I2@",           "1 CHIL @I3@",   "1 CHIL @I4@",
                           "2 PEDI adopted",        "1 HUSB @I404@", "1 REFN fam-1",
                       }))
                    .Ok());
    const GenFamily* f = store_.Families.Find(1);
    ASSERT_NE(f, nullptr);
    // The later HUSB line names a person the file does not hold, and it must not displace the
    // husband already set.
    EXPECT_EQ(f->PrimeID, 1u);
    EXPECT_EQ(f->PartnerID, 2u);
    EXPECT_EQ(f->UserID, "fam-1");
    // Person 3 is tied to the family by two FAMC lines and a CHIL line, which still make one link.
    // Person 4 has a CHIL line alone, which is enough for the second. The FAMC line to a family
    // that does not exist makes none.
    ASSERT_EQ(store_.ChildLinks.size(), 2u);
    auto links = store_.LinksOfChild(3);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->Parent1Relation.ParentID, 1u);
    EXPECT_EQ(links[0]->Parent2Relation.ParentID, 2u);
    // PEDI foster gives type 3 towards both parents.
    EXPECT_EQ(links[0]->Parent1Relation.Type, 3);
    EXPECT_EQ(links[0]->Parent2Relation.Type, 3);
    EXPECT_NE(links[0]->NoteID, 0u);
    EXPECT_EQ(store_.Notes.Find(links[0]->NoteID)->Detail, "about the link");
    links = store_.LinksOfChild(4);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->Parent1Relation.Type, 0); // lines under CHIL are not read, but logged
    EXPECT_EQ(links[0]->Parent2Relation.ParentID, 2u);
    EXPECT_NE(
        LogEntries().find("Line 21: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag PEDI"),
        std::string::npos)
        << LogEntries();
    EXPECT_EQ(store_.CheckIndexes(), "");
}

TEST_F(GedcomImportTest, ParentsOfLinksAreTheFinalCouple)
{
    // The child comes first: its link is made before the couple is known.
    ASSERT_TRUE(Import(WithHead({"0 @I3@ INDI", "1 FAMC @F1@", "0 @F1@ FAM", "1 CHIL @I3@",
                                 "1 HUSB @I1@", "1 WIFE @I2@", "0 @I1@ INDI", "0 @I2@ INDI"}))
                    .Ok());
    // Neither parent has a FAMS line here, so the couple comes from HUSB and WIFE alone.
    auto links = store_.LinksOfChild(3);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->Parent1Relation.ParentID, 1u);
    EXPECT_EQ(links[0]->Parent2Relation.ParentID, 2u);
}

TEST_F(GedcomImportTest, AttachmentsAreNamedNotOpened)
{
    // The paths show that no file is opened: the first folder should not exist, and reading
    // /dev/zero would never end.
    ASSERT_TRUE(
        Import(WithHead({"0 @I1@ INDI", "1 OBJE", "2 FORM jpeg", "2 FILE  /nowhere/photo.JPG ",
                         "2 NOTE A photo", "3 CONT of Ann", "2 SOUR @S1@", "2 TITL Portrait",
                         "1 OBJE", "2 FILE /dev/zero", "1 OBJE @O1@", "0 @F1@ FAM", "1 OBJE",
                         "2 FILE x.pdf", "0 @S1@ SOUR"}))
            .Ok());
    std::vector<const GenAttach*> att;
    for (const auto& [key, a] : store_.PersonalAttachments.Range(1))
        att.push_back(&a);
    // The pointer to a record the file does not hold makes no attachment.
    ASSERT_EQ(att.size(), 2u);
    // The blanks around the FILE value are trimmed, while the case of the extension is kept.
    EXPECT_EQ(att[0]->Filename, "/nowhere/photo.JPG");
    EXPECT_EQ(att[0]->Fileinfo, "image/jpeg");
    // The title goes first although TITL is the last line of the object, followed by the note with
    // its continuation.
    EXPECT_EQ(att[0]->Detail, "Portrait\nA photo\nof Ann");
    EXPECT_EQ(att[0]->SourceID, 1u);
    EXPECT_EQ(att[1]->Filename, "/dev/zero");
    // With neither a FORM line nor an extension there is nothing to tell the type from, so it
    // stays empty.
    EXPECT_EQ(att[1]->Fileinfo, "");
    ASSERT_EQ(store_.FamilyAttachments.size(), 1u);
    EXPECT_TRUE(store_.FamilyAttachments.begin()->second.IsFamilyAttachment());
    // There is no FORM line here, so the type comes from the extension.
    EXPECT_EQ(store_.FamilyAttachments.begin()->second.Fileinfo, "application/pdf");
}

TEST_F(GedcomImportTest, AdoptionsAndTitlesInTheLastPass)
{
    struct Case
    {
        const char* adoptedBy;
        int parent1Type;
        int parent2Type;
    };
    // The prime is a woman, the partner a man.
    const Case cases[] = {{"HUSB", 0, 1}, {"WIFE", 1, 0}, {"BOTH", 1, 1}, {"OTHER", 0, 0}};
    // HUSB and WIFE are matched by the parent's sex and not by the place in the couple. The prime
    // is female here, so HUSB marks the second parent and WIFE the first. BOTH marks the two of
    // them, and a word that is not known marks neither.
    for (const Case& c : cases) {
        ASSERT_TRUE(
            Import(WithHead({"0 @I1@ INDI", "1 SEX F", "1 FAMS @F1@", "0 @I2@ INDI", "1 SEX M",
                             "1 FAMS @F1@", "0 @I3@ INDI", "1 FAMC @F1@", "1 ADOP", "2 FAMC @F1@",
                             std::string("3 ADOP ") + c.adoptedBy, "0 @F1@ FAM"}))
                .Ok());
        auto links = store_.LinksOfChild(3);
        ASSERT_EQ(links.size(), 1u);
        // The FAM record names no HUSB or WIFE. The couple comes from the FAMS lines, and the
        // person whose line comes first is the prime.
        EXPECT_EQ(links[0]->Parent1Relation.ParentID, 1u);
        EXPECT_EQ(links[0]->Parent1Relation.Type, c.parent1Type) << c.adoptedBy;
        EXPECT_EQ(links[0]->Parent2Relation.Type, c.parent2Type) << c.adoptedBy;
        // The ADOP line is also an Adoption fact.
        ASSERT_NE(OnlyFact(3), nullptr);
        // Type 0 is a real fact type, which is why FactCase in the fact tests uses -1 for no fact.
        EXPECT_EQ(OnlyFact(3)->Type, 0);
    }

    // A child of two families, named by both sides of each: one link per
    // family, and the adoption into the second family reaches its link.
    ASSERT_TRUE(Import(WithHead({"0 @I3@ INDI", "1 FAMC @F1@", "1 FAMC @F2@", "1 FAMC @F1@",
                                 "1 ADOP", "2 FAMC @F2@", "3 ADOP BOTH", "0 @F1@ FAM",
                                 "1 CHIL @I3@", "0 @F2@ FAM", "1 CHIL @I3@", "1 CHIL @I3@"}))
                    .Ok());
    {
        auto links = store_.LinksOfChild(3);
        // Family 1 is named by two FAMC lines and a CHIL line, family 2 by one FAMC line and two
        // CHIL lines. The repeats must not add links.
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0]->FamilyID, 1u);
        // The adoption names family 2, so the link to family 1 keeps type 0.
        EXPECT_EQ(links[0]->Parent1Relation.Type, 0);
        EXPECT_EQ(links[1]->FamilyID, 2u);
        EXPECT_EQ(links[1]->Parent1Relation.Type, 1);
        EXPECT_EQ(links[1]->Parent2Relation.Type, 1);
    }

    // The program's own adoption marker makes no fact.
    ASSERT_TRUE(
        Import(WithHead({"0 @I3@ INDI", "1 FAMC @F1@", "1 ADOP", "2 FAMC @F1@", "3 ADOP BOTH",
                         "2 _EVENTDETAIL PROGRAM MESSAGE: Adopted into Family", "0 @F1@ FAM"}))
            .Ok());
    EXPECT_EQ(FactsOf(3).size(), 0u);
    // The marker only suppresses the fact; the adoption still reaches the link.
    EXPECT_EQ(store_.LinksOfChild(3)[0]->Parent1Relation.Type, 1);

    // The title goes to the first untitled name of that person only.
    ASSERT_TRUE(
        Import(WithHead({"0 @I1@ INDI", "1 NAME A /B/", "2 NPFX Dr", "1 NAME C /D/", "1 NAME E /F/",
                         "1 TITL  Sir ", "1 TITL Lord", "0 @I2@ INDI", "1 NAME G /H/", "1 TITL",
                         "0 @I3@ INDI", "1 NAME Only /One/", "2 NPFX Rev", "1 TITL Sir"}))
            .Ok());
    auto names = NamesOf(1);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0]->Title, "Dr");
    // "Dr" already fills the first name, so "Sir", trimmed, goes to the second.
    EXPECT_EQ(names[1]->Title, "Sir");
    // The second TITL line, "Lord", is not passed on to the next untitled name.
    EXPECT_EQ(names[2]->Title, "");
    // An empty TITL gives no title, and the "Lord" left over from person 1 does not spill into
    // this record.
    EXPECT_EQ(NamesOf(2)[0]->Title, "");
    // The only name has a title from NPFX, which TITL does not replace.
    EXPECT_EQ(NamesOf(3)[0]->Title, "Rev");
}

// Twelve records of each kind take the numbering past one digit. If the order within an owner were
// that of text, 10 would sort before 2 and the loop below would fail at the second record.
TEST_F(GedcomImportTest, OwnerRecordsKeepFileOrderPastNine)
{
    Lines body = {"0 @I1@ INDI"};
    for (int i = 1; i <= 12; ++i)
        body.push_back("1 NAME N" + std::to_string(i) + " /S/");
    for (int i = 1; i <= 12; ++i)
        body.push_back("1 OCCU job " + std::to_string(i));
    ASSERT_TRUE(Import(WithHead(body)).Ok());
    const auto names = NamesOf(1);
    ASSERT_EQ(names.size(), 12u);
    const auto facts = FactsOf(1);
    ASSERT_EQ(facts.size(), 12u);
    // i counts from 0 and the names from 1, so names[9] must be "N10" and facts[9] "job 10".
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(names[i]->Given, "N" + std::to_string(i + 1));
        EXPECT_EQ(facts[i]->Detail, "job " + std::to_string(i + 1));
    }
}

} // namespace
} // namespace kestrin
