/*
 * Builds an invented family tree of four generations in a database, and draws the small PNG
 * pictures that its attachments refer to. BuildSampleDatabase works inside one EditScope: it adds
 * evidence first, then people with their facts, then the families and child links that need the
 * ids of those people. The pictures are made separately by WriteSamplePicture, and
 * SamplePictureNames is what ties the two together, as the attachments store only these relative
 * names. ShippedSampleFile gives the place of the finished database in the source tree.
 */
#include "support/sample_database.h"

#include "model/code_tables.h"
#include "support/store_builder.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace kestrin {

namespace {

// The tag must be in the table, because the result of the lookup is dereferenced directly. The
// same holds for FamilyFact, which searches a separate table: EVEN is looked up in both.
int32_t PersonalFact(std::string_view tag)
{
    return PersonalFacts().FindByTag(tag)->Code;
}
int32_t FamilyFact(std::string_view tag)
{
    return FamilyFacts().FindByTag(tag)->Code;
}

constexpr int32_t Gregorian = 0;
constexpr int32_t Julian = 1;
constexpr int32_t Circa = 1;

// Sets only the years and leaves the months and days at their defaults. The sort value depends on
// the fields above it, so it has to be updated after the last of them.
GenDate Between(int32_t fromYear, int32_t toYear)
{
    GenDate date;
    date.Type = GenDate::Range;
    date.StartDate.Year = fromYear;
    date.EndDate.Year = toYear;
    date.UpdateSortValue();
    return date;
}

GenDate About(int32_t year)
{
    // DayDate gives a plain year; changing the modifier afterwards means the sort value must be
    // worked out again.
    GenDate date = DayDate(year);
    date.StartDate.Modifier = Circa;
    date.UpdateSortValue();
    return date;
}

// The same day in the old and the new style.
GenDate OldAndNewStyle(int32_t year, int32_t month, int32_t julianDay, int32_t gregorianDay)
{
    // Both dates share one year and month, so this fits only days where the two calendars agree on
    // them. In the 1800s they lie 12 days apart: 10 February 1820 old style is 22 February new
    // style.
    GenDate date;
    date.Type = GenDate::Dual;
    date.StartDate = {0, Julian, year, month, julianDay};
    date.EndDate = {0, Gregorian, year, month, gregorianDay};
    date.UpdateSortValue();
    return date;
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// CRC covers type and data, so the empty IEND chunk has length 0 but still a checksum over its
// four letters.
void AppendChunk(std::string& png, std::string_view type, std::string_view data)
{
    // PNG numbers are big-endian, so the highest byte goes first: 32 is written as 00 00 00 20.
    auto put32 = [&png](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    put32(static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    png += body;
    put32(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

// The order matters: BuildSampleDatabase picks the names by index, 0 for William, 1 for the family
// of John and Sarah, 2 for Walter.
std::vector<std::string> SamplePictureNames()
{
    return {"pictures/william-smith.png", "pictures/john-and-sarah.png",
            "pictures/walter-smith.png"};
}

// Draws a square in one colour, given as 0xRRGGBB. The folder must exist already, since opening
// the stream does not create it; a failed open leaves the stream in error and the result is false.
bool WriteSamplePicture(const std::filesystem::path& path, unsigned rgb)
{
    constexpr uint32_t Side = 32;
    std::string header;
    for (uint32_t value : {Side, Side})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((value >> shift) & 0xFF));
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. With width and height before them, these five bytes complete the 13 that IHDR needs.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    // Every row starts with its filter byte and goes on with three bytes a pixel, so the whole
    // comes to 32 * (1 + 32 * 3) = 3104 bytes.
    std::string rows;
    for (uint32_t y = 0; y < Side; ++y) {
        rows.push_back('\0'); // no filter
        for (uint32_t x = 0; x < Side; ++x) {
            // A lighter frame around the colour.
            const bool frame = x < 2 || y < 2 || x >= Side - 2 || y >= Side - 2;
            // Shifts of 16, 8 and 0 write red, green and blue in turn. The frame uses 0xF0 for all
            // three, a light grey, and leaves 28 by 28 pixels for the colour.
            for (int shift = 16; shift >= 0; shift -= 8)
                rows.push_back(static_cast<char>(frame ? 0xF0 : (rgb >> shift) & 0xFF));
        }
    }
    // compressBound gives the largest size the packed data can take. compress2 then replaces
    // packedSize with the size really used, and the string is cut to it below; otherwise IDAT
    // would carry trailing zeros.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  9) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

void BuildSampleDatabase(Database& database)
{
    EditScope scope(database);
    RecordStore& store = scope.Store();
    // The builder fills the same store that the scope opened, so ids it returns can be looked up
    // in store directly for fields the builder's calls do not take.
    StoreBuilder b(store);

    GenHeader& header = scope.Header();
    header.Created = DayDate(2026, 1, 1);
    header.DBInfo = "Kestrin sample database";
    header.Comment = "Made by scripts/make-sample-database; the names and events are invented.";
    header.Researcher = "Kestrin sample";
    header.AddressLine1 = "1 Example Street";
    header.AddressLine2 = "Sampleton";
    header.Email = "sample@example.org";

    // Facts are stored by code, so each tag is turned into its code once here. The trailing
    // underscore in union_ is needed because union is a C++ keyword.
    const int32_t birth = PersonalFact("BIRT");
    const int32_t baptism = PersonalFact("BAPM");
    const int32_t death = PersonalFact("DEAT");
    const int32_t burial = PersonalFact("BURI");
    const int32_t occupation = PersonalFact("OCCU");
    const int32_t census = PersonalFact("CENS");
    const int32_t emigration = PersonalFact("EMIG");
    const int32_t userDefined = PersonalFact("EVEN");
    const int32_t caste = PersonalFact("CAST");
    const int32_t marriage = FamilyFact("MARR");
    const int32_t divorce = FamilyFact("DIV");
    const int32_t familyUserDefined = FamilyFact("EVEN");
    const int32_t union_ = FamilyFact("_UNIO");

    // Evidence.
    const RecordId office = b.Repository("County Record Office");
    {
        GenHolder& holder = *store.Repositories.Find(office);
        holder.AddressLine1 = "Archive Lane";
        holder.AddressLine2 = "Sampleton";
        holder.Phone = "+44 1234 567890";
        holder.URL = "https://example.org/archives";
        holder.Abbreviation = "CRO";
    }
    const RecordId parishRegister = b.Source("Parish register of St Mary, Sampleton", office);
    {
        GenSource& source = *store.Sources.Find(parishRegister);
        source.SourceAuthor = "St Mary's parish";
        source.SourceLocation = "CRO ref. PR/12/3";
        // The markup is deliberate content, like the br and i tags in the notes below, and gives
        // readers of the sample formatted text to show.
        source.Detail = "Baptisms, marriages and burials <b>1813-1900</b>.";
    }
    const RecordId census1881 = b.Source("Census of 1881, Sampleton");
    const RecordId williamNote = b.Note(
        "William kept the forge at Mill Lane for forty years.<br>His tools are said to survive.");
    const RecordId weddingNote =
        b.Note("The wedding was held in the <i>old</i> chapel, which burnt down in 1890.");

    // Generation 1: William Smith, married twice.
    const RecordId william = b.Man("William", "Smith");
    store.People.Find(william)->NoteID = williamNote;
    // Fact returns the new record, so its source or detail can be set in the same statement.
    b.Fact(william, birth, DayDate(1820, 2, 3), "Sampleton, Northshire, England").SourceID =
        parishRegister;
    b.Fact(william, baptism, OldAndNewStyle(1820, 2, 10, 22), "St Mary, Sampleton").SourceID =
        parishRegister;
    // A fact without date or place; what it says is in Detail alone.
    b.Fact(william, occupation, {}, "").Detail = "Blacksmith";
    b.Fact(william, death, DayDate(1890, 11, 30), "Sampleton");
    b.Fact(william, burial, DayDate(1890, 12, 4), "St Mary, Sampleton");
    // The file information is the picture's type, a bar and ReportTag. The other two attachments
    // hold the type alone.
    b.Attachment(william, SamplePictureNames()[0]).Fileinfo = "image/png|" + std::string(ReportTag);

    const RecordId elizabeth = b.Woman("Elizabeth", "Brown");
    b.Fact(elizabeth, birth, About(1825), "Eastfield");
    b.Fact(elizabeth, death, DayDate(1860, 3, 2), "Sampleton");
    const RecordId margaret = b.Woman("Margaret", "Taylor");
    b.Fact(margaret, birth, DayDate(1830, 7, 19), "Westbury");
    b.Fact(margaret, death, DayDate(1900, 1, 5), "Sampleton");

    const RecordId firstMarriage = b.Family(william, elizabeth);
    b.FamilyFact(firstMarriage, marriage, DayDate(1847, 5, 12), "St Mary, Sampleton").SourceID =
        parishRegister;
    // Elizabeth died in 1860, so the wedding of 1862 and Edward's birth in 1863 keep the dates
    // consistent. Check such neighbours when changing a date.
    const RecordId secondMarriage = b.Family(william, margaret);
    b.FamilyFact(secondMarriage, marriage, DayDate(1862, 9, 1), "Westbury");

    const RecordId george = b.Man("George", "Jones");
    b.Fact(george, birth, DayDate(1822, 4, 8), "Northfield");
    b.Fact(george, death, DayDate(1880, 6, 14), "Northfield");
    b.Fact(george, emigration, Between(1845, 1846), "Liverpool");
    const RecordId ann = b.Woman("Ann", "Wilson");
    b.Fact(ann, birth, DayDate(1827, 10, 30), "Northfield");
    b.Fact(ann, death, DayDate(1895, 2, 11), "Sampleton");
    const RecordId jonesFamily = b.Family(george, ann);
    b.FamilyFact(jonesFamily, marriage, DayDate(1850, 6, 6), "Northfield");

    // Generation 2.
    const RecordId john = b.Man("John", "Smith");
    b.Fact(john, birth, DayDate(1848, 3, 14), "Sampleton");
    b.Fact(john, occupation, {}, "").Detail = "Blacksmith, later farrier";
    b.Fact(john, census, DayDate(1881, 4, 3), "Mill Lane, Sampleton").SourceID = census1881;
    b.Fact(john, death, DayDate(1921, 8, 9), "Sampleton");
    // The two relations are one for each parent, and the last number is the child's place in the
    // family. It follows the order of birth and starts at 1 again in each family, so Edward below
    // is 1 in the second marriage.
    b.Child(firstMarriage, john, BirthRelation, BirthRelation, 1);
    const RecordId mary = b.Woman("Mary", "Smith");
    b.Fact(mary, birth, Between(1849, 1851), "Sampleton");
    b.Child(firstMarriage, mary, BirthRelation, BirthRelation, 2);
    const RecordId thomas = b.Man("Thomas", "Smith");
    b.Fact(thomas, birth, DayDate(1855, 12, 25), "Sampleton");
    b.Child(firstMarriage, thomas, BirthRelation, BirthRelation, 3);
    const RecordId edward = b.Man("Edward", "Smith");
    b.Fact(edward, birth, DayDate(1863, 8, 2), "Westbury");
    b.Child(secondMarriage, edward, BirthRelation, BirthRelation, 1);

    const RecordId sarah = b.Woman("Sarah", "Jones");
    // A second name record beside the one that Woman made: Sarah keeps her birth name and gains
    // her married one.
    b.Name(sarah, "Sarah", "Smith").Type = NameTypes().FindByTag("SPSE")->Code;
    b.Fact(sarah, birth, DayDate(1852, 1, 17), "Northfield");
    b.Fact(sarah, death, DayDate(1930, 5, 21), "Sampleton");
    b.Child(jonesFamily, sarah, BirthRelation, BirthRelation, 1);
    const RecordId henry = b.Man("Henry", "Jones");
    b.Fact(henry, birth, DayDate(1854, 9, 9), "Northfield");
    b.Child(jonesFamily, henry, BirthRelation, BirthRelation, 2);

    const RecordId johnAndSarah = b.Family(john, sarah);
    store.Families.Find(johnAndSarah)->NoteID = weddingNote;
    b.FamilyFact(johnAndSarah, marriage, DayDate(1875, 6, 19), "Old Chapel, Sampleton");
    // A user-defined fact keeps its type name inside Detail, in the form BuildUserTypeDetail
    // makes, with the free text after it. The empty GenFact serves only to call that method.
    b.FamilyFact(johnAndSarah, familyUserDefined, DayDate(1925, 6, 19), "Sampleton").Detail =
        GenFact{}.BuildUserTypeDetail("Golden wedding") + "Celebrated with the whole village";
    // The extra true is passed because the owner is a family; the pictures of William and Walter
    // belong to people and leave it out.
    b.Attachment(johnAndSarah, SamplePictureNames()[1], true).Fileinfo = "image/png";

    // Mary raised her daughter alone.
    const RecordId maryAlone = b.Family(mary, 0);
    const RecordId frances = b.Woman("Frances", "Smith");
    // 1872 was a leap year, so this is a real date and an edge case for date handling.
    b.Fact(frances, birth, DayDate(1872, 2, 29), "Sampleton");
    // Link names each parent with a relation, which lets the absent one be given as 0 with an
    // unknown relation.
    b.Link(maryAlone, frances, {mary, BirthRelation}, {0, UnknownRelation}, 1);

    // Thomas and Catherine adopted Oliver, then had Florence.
    const RecordId catherine = b.Woman("Catherine", "Hall");
    b.Fact(catherine, birth, About(1858), "Eastfield");
    const RecordId thomasAndCatherine = b.Family(thomas, catherine);
    b.FamilyFact(thomasAndCatherine, marriage, DayDate(1880, 10, 2), "Eastfield");
    b.FamilyFact(thomasAndCatherine, divorce, DayDate(1899, 3, 3), "London");
    const RecordId oliver = b.Man("Oliver", "Hall");
    b.Name(oliver, "Oliver", "Smith").Type = NameTypes().FindByTag("ADOP")->Code;
    b.Fact(oliver, birth, DayDate(1879, 5, 5), "London");
    b.Fact(oliver, PersonalFact("ADOP"), DayDate(1881, 1, 20), "Eastfield");
    // Oliver was born before the marriage of 1880 and adopted in 1881, ahead of Florence's birth
    // in 1882, so he comes first.
    b.Child(thomasAndCatherine, oliver, AdoptedRelation, AdoptedRelation, 1);
    const RecordId florence = b.Woman("Florence", "Smith");
    b.Fact(florence, birth, DayDate(1882, 11, 11), "Eastfield");
    b.Child(thomasAndCatherine, florence, BirthRelation, BirthRelation, 2);

    const RecordId clara = b.Woman("Clara", "White");
    b.Fact(clara, birth, DayDate(1858, 4, 1), "Northfield");
    const RecordId henryAndClara = b.Family(henry, clara);
    b.FamilyFact(henryAndClara, marriage, DayDate(1883, 4, 14), "Northfield");

    // Generation 3.
    const RecordId james = b.Man("James", "Smith");
    b.Fact(james, birth, DayDate(1876, 4, 2), "Sampleton");
    b.Fact(james, userDefined, DayDate(1898), "Sampleton").Detail =
        GenFact{}.BuildUserTypeDetail("Bell ringer") + "Joined the tower band";
    b.Child(johnAndSarah, james, BirthRelation, BirthRelation, 1);
    const RecordId alice = b.Woman("Alice", "Smith");
    b.Fact(alice, birth, DayDate(1878, 7, 7), "Sampleton");
    b.Child(johnAndSarah, alice, BirthRelation, BirthRelation, 2);
    // Nameless adds no name record, so the next line supplies Robert's only one. It passes true,
    // unlike the additional names of Sarah and Oliver, and sets the familiar name on the record
    // returned.
    const RecordId robert = b.Nameless(1);
    b.Name(robert, "Robert", "Smith", true).Familiar = "Bob";
    b.Fact(robert, birth, DayDate(1880, 12, 1), "Sampleton");
    b.Child(johnAndSarah, robert, BirthRelation, BirthRelation, 3);
    const RecordId emily = b.Woman("Emily", "Smith");
    b.Fact(emily, birth, DayDate(1883, 3, 30), "Sampleton");
    b.Fact(emily, death, DayDate(1884, 1, 2), "Sampleton");
    b.Child(johnAndSarah, emily, BirthRelation, BirthRelation, 4);

    const RecordId arthur = b.Man("Arthur", "Jones");
    b.Fact(arthur, birth, DayDate(1885, 2, 14), "Northfield");
    b.Fact(arthur, caste, {}, "").Detail = "Freeman of the borough";
    b.Child(henryAndClara, arthur, BirthRelation, BirthRelation, 1);

    const RecordId lucy = b.Woman("Lucy", "Green");
    b.Fact(lucy, birth, DayDate(1879, 9, 9), "Eastfield");
    const RecordId jamesAndLucy = b.Family(james, lucy);
    b.FamilyFact(jamesAndLucy, marriage, DayDate(1900, 8, 4), "Eastfield");
    const RecordId frank = b.Man("Frank", "Baker");
    b.Fact(frank, birth, About(1875), "Westbury");
    // Here the woman is given first, so the order of partners does not follow their sex.
    const RecordId aliceAndFrank = b.Family(alice, frank);
    b.FamilyFact(aliceAndFrank, marriage, DayDate(1899, 10, 21), "Sampleton");
    // Robert and Arthur lived together from 1920.
    const RecordId robertAndArthur = b.Family(robert, arthur);
    // This couple has the union fact in place of a marriage, with an approximate year.
    b.FamilyFact(robertAndArthur, union_, About(1920), "Northfield");

    // Generation 4.
    const RecordId walter = b.Man("Walter", "Smith");
    b.Fact(walter, birth, DayDate(1901, 6, 1), "Eastfield");
    b.Fact(walter, occupation, {}, "").Detail = "Engine driver";
    b.Attachment(walter, SamplePictureNames()[2]).Fileinfo = "image/png";
    b.Child(jamesAndLucy, walter, BirthRelation, BirthRelation, 1);
    const RecordId edith = b.Woman("Edith", "Smith");
    b.Fact(edith, birth, DayDate(1903, 3, 3), "Eastfield");
    b.Child(jamesAndLucy, edith, BirthRelation, BirthRelation, 2);
    const RecordId harold = b.Man("Harold", "Smith");
    b.Fact(harold, birth, DayDate(1906, 10, 10), "Eastfield");
    b.Child(jamesAndLucy, harold, BirthRelation, BirthRelation, 3);
    const RecordId dorothy = b.Woman("Dorothy", "Baker");
    b.Fact(dorothy, birth, DayDate(1900, 12, 24), "Sampleton");
    b.Child(aliceAndFrank, dorothy, BirthRelation, BirthRelation, 1);

    // Comes last, when all records and links are in place, so that the change it reports covers
    // them all.
    scope.ChangedEverything();
}

// The environment variable wins over the path built into the program. Nothing checks that the file
// exists, so the path can also be used to create it.
std::filesystem::path ShippedSampleFile()
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "examples" / "sample.kvx";
}

} // namespace kestrin
