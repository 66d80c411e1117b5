/*
 * Fills a record store with invented families from one seeded random sequence and keeps finished
 * stores for reuse. Each GenerateStore call runs one Generator, which adds repositories, then the
 * sources that refer to them, then unrelated founders. After that it takes a man and a woman from
 * two waiting queues, makes them a family, and puts the children into the same queues to marry
 * later. Because the draws share one sequence, adding, removing or moving a draw changes the data
 * that follows it. The cached functions hold their results in static maps until the program ends.
 */
#include "support/generated_store.h"
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <array>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace kestrin {

namespace {

constexpr std::array<const char*, 16> MaleNames = {
    "John",   "William", "James",     "George", "Charles", "Thomas", "Henry",  "Joseph",
    "Edward", "Robert",  "Frederick", "Albert", "Arthur",  "Walter", "Samuel", "Peter"};
constexpr std::array<const char*, 16> FemaleNames = {
    "Mary",  "Elizabeth", "Sarah",  "Ann",       "Jane",    "Margaret", "Emma",  "Alice",
    "Ellen", "Martha",    "Hannah", "Catherine", "Harriet", "Susan",    "Agnes", "Louisa"};
constexpr std::array<const char*, 20> Surnames = {
    "Smith",   "Jones",    "Taylor", "Brown",    "Williams", "Wilson", "Johnson",
    "Davies",  "Robinson", "Wright", "Thompson", "Evans",    "Walker", "White",
    "Roberts", "Green",    "Hall",   "Wood",     "Jackson",  "Clarke"};
// Repositories and sources take their places from this list in both varieties; only facts switch
// to the generated pool.
constexpr std::array<const char*, 12> Places = {"London, England",
                                                "Leeds, Yorkshire, England",
                                                "Bristol, Gloucestershire, England",
                                                "York, Yorkshire, England",
                                                "Norwich, Norfolk, England",
                                                "Bath, Somerset, England",
                                                "Dundee, Angus, Scotland",
                                                "Cork, County Cork, Ireland",
                                                "Cardiff, Glamorgan, Wales",
                                                "Boston, Massachusetts, USA",
                                                "Toronto, Ontario, Canada",
                                                "Sydney, New South Wales, Australia"};

// The sort value is updated last, once year, month and day are in place.
GenDate DayDate(int32_t year, int32_t month, int32_t day)
{
    GenDate date;
    date.StartDate.Year = year;
    date.StartDate.Month = month;
    date.StartDate.Day = day;
    date.UpdateSortValue();
    return date;
}

// Syllables of made-up names; joined two to four at a time they give tens
// of thousands of distinct texts, some of them near spellings of others.
constexpr std::array<const char*, 40> NameSyllables = {
    "Sm",  "ith",        "yth",  "Jon",      "es",        "Br",  "own",       "Mac",
    "don", "ald",        "Wil",  "son",      "Ko",        "wal", "ski",       "er",
    "man", "Sch",        "midt", "an",       "der",       "ber", "g",         "Har",
    "ris", "ton",        "le",   "\xC3\xA9", "in",        "o",   "M\xC3\xBC", "ller",
    "Ga",  "rc\xC3\xAD", "a",    "Nov",      "\xC3\xA1k", "Ly",  "dia",       "Ch\xC3\xA2"};
// Each ending brings its own comma, so it can follow a made-up word directly: "Smith" becomes
// "Smith, Ohio, USA".
constexpr std::array<const char*, 10> PlaceEndings = {", Yorkshire, England",
                                                      ", Bavaria, Germany",
                                                      ", Ontario, Canada",
                                                      ", Normandie, France",
                                                      ", New South Wales, Australia",
                                                      ", Sk\xC3\xA5ne, Sweden",
                                                      ", Galicia, Spain",
                                                      ", Ohio, USA",
                                                      ", Cork, Ireland",
                                                      ", Bohemia, Czechia"};

// Holds the state of one run. It expects an empty store: person ids are counted from 1 and
// birthYears is indexed by them, and sources and repositories are drawn as numbers from 1 to the
// size of their table.
class Generator
{
  public:
    Generator(RecordStore& store, uint32_t seed, GeneratedVariety variety)
        : store(store), rng(seed), variety(variety)
    {
    }

    // The order matters. Pools must exist before the first person picks a name, repositories
    // before sources, and sources before facts and families that may cite them.
    GeneratedStoreStats Run(size_t people)
    {
        if (variety == GeneratedVariety::Realistic)
            MakePools(people);
        // The + 1 here and for the sources keeps both tables from being empty, even for a tiny
        // store, since a draw from 1 to 0 would be invalid. 10000 people give 51 repositories and
        // 101 sources.
        for (size_t i = 0; i < people / 200 + 1; ++i)
            AddRepository();
        for (size_t i = 0; i < people / 100 + 1; ++i)
            AddSource();
        // Founders in pairs, then generation after generation.
        const size_t founders = std::max<size_t>(4, people / 50);
        // Men and women alternate, so both queues start level: a million people begin with 20000
        // founders, 10000 of each. The check on count stops a store of fewer than four people from
        // overshooting.
        for (size_t i = 0; i < founders && count < people; ++i)
            AddPerson(i % 2 == 0 ? 1 : 2, 1700 + Uniform(0, 30), SomeSurname());
        // Taking from the front marries people roughly generation by generation. The loop also
        // ends when one queue runs dry, so the store can hold fewer people than asked for, but not
        // more.
        while (count < people && !men.empty() && !women.empty()) {
            const RecordId man = men.front();
            men.pop_front();
            const RecordId woman = women.front();
            women.pop_front();
            MakeFamily(man, woman, people);
            // Some marry twice.
            if (Chance(0.08))
                men.push_back(man);
        }
        // Read from the store's tables rather than counted along the way.
        stats.People = store.People.size();
        stats.Families = store.Families.size();
        stats.ChildLinks = store.ChildLinks.size();
        stats.Facts = store.PersonalFacts.size() + store.FamilyFacts.size();
        return stats;
    }

  private:
    int32_t Uniform(int32_t low, int32_t high)
    {
        // Both ends are included, and low must not exceed high.
        return std::uniform_int_distribution<int32_t>(low, high)(rng);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    template <class A> const char* Pick(const A& array)
    {
        return array[static_cast<size_t>(Uniform(0, static_cast<int32_t>(array.size()) - 1))];
    }
    // Chosen over the template for the pools, whose strings do not convert to const char*. The
    // pointer refers into the pool, so it stays valid only while the pool is unchanged; pools are
    // filled once, before picking starts.
    const char* Pick(const std::vector<std::string>& pool)
    {
        return pool[static_cast<size_t>(Uniform(0, static_cast<int32_t>(pool.size()) - 1))].c_str();
    }
    bool Realistic() const { return variety == GeneratedVariety::Realistic; }

    // Two to four syllables: "Sm" and "ith" give "Smith", while "Sm" and "yth" give the near
    // spelling "Smyth".
    std::string MadeUpWord()
    {
        std::string word;
        for (int32_t parts = Uniform(2, 4); parts > 0; --parts)
            word += Pick(NameSyllables);
        return word;
    }

    // Distinct texts in numbers that grow with the store.
    std::vector<std::string> MakePool(size_t size, bool place)
    {
        std::set<std::string> seen;
        std::vector<std::string> pool;
        // Repeats are thrown away, so the number of tries is capped at twenty per wanted text. A
        // pool can therefore end up smaller than size, but the loop is sure to finish.
        for (size_t attempts = 0; pool.size() < size && attempts < size * 20; ++attempts) {
            std::string text = MadeUpWord();
            if (place)
                text += Pick(PlaceEndings);
            // The set keeps its own copy, so the text can then be moved into the pool.
            if (seen.insert(text).second)
                pool.push_back(std::move(text));
        }
        return pool;
    }

    void MakePools(size_t people)
    {
        // Pools grow with the store, with a floor for small ones: a million people ask for 25000
        // surnames, 10000 given names for each sex and 33333 places, while 1000 people ask for 50,
        // 20, 20 and 33.
        surnamePool = MakePool(std::max<size_t>(50, people / 40), false);
        malePool = MakePool(std::max<size_t>(20, people / 100), false);
        femalePool = MakePool(std::max<size_t>(20, people / 100), false);
        placePool = MakePool(std::max<size_t>(20, people / 30), true);
    }

    const char* SomeSurname() { return Realistic() ? Pick(surnamePool) : Pick(Surnames); }
    const char* SomeGivenName(uint8_t sex)
    {
        if (Realistic())
            return sex == 1 ? Pick(malePool) : Pick(femalePool);
        return sex == 1 ? Pick(MaleNames) : Pick(FemaleNames);
    }
    const char* SomePlace() { return Realistic() ? Pick(placePool) : Pick(Places); }

    // About three in ten calls return a source id; the rest return 0 for no source. The draw
    // relies on source ids running from 1 without gaps.
    RecordId SomeSource()
    {
        return Chance(0.3)
                   ? static_cast<RecordId>(Uniform(1, static_cast<int32_t>(store.Sources.size())))
                   : 0;
    }

    void AddRepository()
    {
        GenHolder holder;
        holder.ID = NextFreeId(store.Repositories);
        holder.Name = std::string("Record Office ") + std::to_string(holder.ID);
        holder.AddressLine1 = Pick(Places);
        store.InsertRepository(std::move(holder));
    }

    void AddSource()
    {
        GenSource source;
        source.ID = NextFreeId(store.Sources);
        source.SourceTitle = std::string("Parish register ") + std::to_string(source.ID);
        source.SourceAuthor = "Church of England";
        source.SourceLocation = Pick(Places);
        source.HolderID =
            static_cast<RecordId>(Uniform(1, static_cast<int32_t>(store.Repositories.size())));
        store.InsertSource(std::move(source));
    }

    // The owner is a person id, or a family id when family is true. Both kinds of id start at 1,
    // so the flag is what tells the two apart.
    void AddFact(RecordId owner, int32_t type, GenDate date, bool family)
    {
        GenFact fact;
        fact.ReferenceID = owner;
        fact.Type = type;
        fact.Date = date;
        fact.Place = SomePlace();
        fact.SourceID = SomeSource();
        if (family)
            fact.Flags = GenFact::FamilyFactFlag;
        store.InsertFact(std::move(fact));
    }

    // Adds one person with a name and a random share of notes and facts, then queues the person
    // for marriage. Calls must go through here, since count, birthYears and the queues have to
    // stay in step.
    RecordId AddPerson(uint8_t sex, int32_t birthYear, const char* surname)
    {
        GenPerson person;
        // Numbered by the counter and not by a search for a free id, so ids have no gaps and the
        // birth year of person id sits at birthYears[id - 1].
        person.ID = ++count;
        person.BirthSex = sex;
        if (Chance(0.05)) {
            GenNote note;
            note.ID = NextFreeId(store.Notes);
            note.Detail = "Mentioned in the family bible; the entry is hard to read.";
            person.NoteID = store.InsertNote(std::move(note))->ID;
        }
        const RecordId id = store.InsertPerson(std::move(person))->ID;

        GenName name;
        name.PersonID = id;
        name.Given = SomeGivenName(sex);
        name.Surname = surname;
        name.IsPreferred = true;
        if (Realistic()) {
            if (Chance(0.1))
                name.Familiar = SomeGivenName(sex);
            if (Chance(0.03))
                name.Title = sex == 1 ? "Rev." : "Dr.";
            // The person is already in the store at this point, so the record is looked up there
            // to be changed.
            if (Chance(0.05))
                store.People.Find(id)->UserID = "U" + std::to_string(id);
            if (Chance(0.05)) {
                GenAttach attachment;
                attachment.ReferenceID = id;
                attachment.Filename =
                    std::string("photos/") + surname + "_" + std::to_string(id) + ".jpg";
                attachment.Detail = "Portrait";
                attachment.SourceID = SomeSource();
                store.InsertAttachment(std::move(attachment));
            }
        }
        // A share of the women are also known by a married name.
        const bool married = Realistic() && sex == 2 && Chance(0.2);
        // The name is moved away here, so the married name below reads the given name back from
        // the store. This is the person's only name so far, which makes the first of the range the
        // right one.
        store.InsertName(std::move(name));
        if (married) {
            GenName spousal;
            spousal.PersonID = id;
            spousal.Type = 3;
            spousal.Given = store.Names.Range(id).begin()->second.Given;
            spousal.Surname = SomeSurname();
            store.InsertName(std::move(spousal));
        }

        // Drawn once and shared by the next two facts, so that both fall in the same month.
        // Stopping at 28 gives a day that exists in each month.
        const int32_t month = Uniform(1, 12);
        const int32_t day = Uniform(1, 28);
        if (Chance(0.9))
            AddFact(id, 5, DayDate(birthYear, month, day), false);
        // Up to seven days after the date above but kept within the month: day 10 gives 17, day 25
        // gives 28.
        if (Chance(0.3))
            AddFact(id, 11, DayDate(birthYear, month, std::min(28, day + 7)), false);
        // Left without a date on purpose of variety: the store then holds undated facts beside
        // dated ones.
        if (Chance(0.3))
            AddFact(id, 29, GenDate{}, false);
        if (Chance(0.6))
            AddFact(id, 17, DayDate(birthYear + Uniform(1, 90), Uniform(1, 12), Uniform(1, 28)),
                    false);
        (sex == 1 ? men : women).push_back(id);
        // Pushed once per person and in id order, as the look-up by id - 1 in MakeFamily needs.
        birthYears.push_back(birthYear);
        return id;
    }

    // Joins two people who are already stored, then adds up to five children through AddPerson,
    // which also queues them as future partners. The limit on people is checked before each child,
    // so the last family may be cut short.
    void MakeFamily(RecordId man, RecordId woman, size_t people)
    {
        GenFamily family;
        family.ID = NextFreeId(store.Families);
        family.PrimeID = man;
        family.PartnerID = woman;
        family.SourceID = SomeSource();
        const RecordId familyId = store.InsertFamily(std::move(family))->ID;
        // Counted from the woman's birth year, so she is 18 to 30: born in 1710, she marries
        // between 1728 and 1740. The man's age is not looked at.
        const int32_t unionYear = birthYears[woman - 1] + Uniform(18, 30);
        if (Chance(0.8))
            AddFact(familyId, 6, DayDate(unionYear, Uniform(1, 12), Uniform(1, 28)), true);
        if (Chance(0.04))
            AddFact(familyId, 3,
                    DayDate(unionYear + Uniform(2, 20), Uniform(1, 12), Uniform(1, 28)), true);

        const int32_t children = Uniform(0, 5);
        // A copy, so the text does not hang on the man's name record while AddPerson inserts more
        // names into the same store.
        const std::string surname = store.Names.Range(man).begin()->second.Surname;
        // Births are two years apart, starting the year after the union: a union in 1730 gives
        // 1731, 1733, 1735, 1737 and 1739.
        for (int32_t i = 0; i < children && count < people; ++i) {
            const RecordId child = AddPerson(static_cast<uint8_t>(Uniform(1, 2)),
                                             unionYear + 1 + 2 * i, surname.c_str());
            GenChild link;
            link.FamilyID = familyId;
            link.PersonID = child;
            link.Parent1Relation = {man, Chance(0.03) ? 1 : 0};
            link.Parent2Relation = {woman, 0};
            store.InsertChildLink(std::move(link));
        }
    }

    // Not owned; the caller's store must outlive the generator.
    RecordStore& store;
    std::mt19937 rng;
    GeneratedVariety variety;
    std::vector<std::string> surnamePool;
    std::vector<std::string> malePool;
    std::vector<std::string> femalePool;
    std::vector<std::string> placePool;
    // People made so far, which is also the last person id given out.
    RecordId count = 0;
    // Ids of those waiting for a partner. A woman leaves her queue for good, while a man may be
    // put back once his family is made.
    std::deque<RecordId> men;
    std::deque<RecordId> women;
    std::vector<int32_t> birthYears; // by person id - 1
    GeneratedStoreStats stats;
};

} // namespace

GeneratedStoreStats GenerateStore(RecordStore& store, size_t people, uint32_t seed,
                                  GeneratedVariety variety)
{
    return Generator(store, seed, variety).Run(people);
}

// Reads the second number of statm, which counts resident pages, and scales it by the page size.
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    if (!(statm >> total >> resident))
        return 0;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The caller gets the shared store itself, not a copy, so changes made by one benchmark are seen
// by the next that asks for the same size and variety. The reference stays valid as more stores
// are added, because the map holds each through its own pointer.
RecordStore& CachedGeneratedStore(size_t people, GeneratedVariety variety)
{
    static std::map<std::pair<size_t, GeneratedVariety>, std::unique_ptr<RecordStore>> stores;
    auto& store = stores[{people, variety}];
    if (!store) {
        store = std::make_unique<RecordStore>();
        GenerateStore(*store, people, 20261216, variety);
    }
    return *store;
}

// Leaves the variety at its default, so the contents are those of the Plain store of that size.
Database& CachedGeneratedDatabase(size_t people)
{
    static std::map<size_t, std::unique_ptr<Database>> databases;
    std::unique_ptr<Database>& database = databases[people];
    if (!database) {
        database = std::make_unique<Database>();
        database->ReplaceContents(CachedGeneratedStore(people));
    }
    return *database;
}

} // namespace kestrin
