/*
 * Fills a record store and the language tables with texts that break any writer which forgets to
 * escape. BuildHostileStore inserts people, names and facts through small helpers and ties them
 * together by id. ApplyHostileLanguage does not touch the store: it rewrites the text tables,
 * which outlive it, so a test that calls it needs ResetTextTables afterwards.
 */
#include "support/hostile_store.h"

#include "text/text_tables.h"

namespace kestrin::test {

namespace {

void AddPerson(RecordStore& store, RecordId id, uint8_t sex)
{
    GenPerson person;
    person.ID = id;
    person.BirthSex = sex;
    person.UserID = "{U} \\" + HostileText;
    store.InsertPerson(person);
}

// Returns the inserted record itself, so a caller can still change it, as BuildHostileStore does
// with the Type of the woman's second name.
GenName& AddName(RecordStore& store, RecordId person, std::string given, bool preferred)
{
    GenName name;
    name.PersonID = person;
    name.Given = std::move(given);
    name.Surname = "O'Brien {x} \\";
    name.Title = "{Dr} %s";
    name.Suffix = "\\Jr %d";
    name.Familiar = "<b>Bo</b> & \xE2\x82\xAC";
    name.IsPreferred = preferred;
    return *store.InsertName(name);
}

void AddFact(RecordStore& store, RecordId owner, int32_t type, int32_t year, bool family = false)
{
    GenFact fact;
    fact.ReferenceID = owner;
    fact.Type = type;
    fact.Place = "Z\xC3\xBCrich {CH} \\ %s";
    fact.Detail = "line one\nline {two}";
    // Year, month, day: 1900 gives 6 May 1900. The sort value is derived from the date, so it is
    // updated last.
    fact.Date.StartDate = DateVal{0, 0, year, 5, 6};
    fact.Date.UpdateSortValue();
    if (family)
        fact.Flags = GenFact::FamilyFactFlag;
    store.InsertFact(fact);
}

} // namespace

void BuildHostileStore(RecordStore& store)
{
    AddPerson(store, HostileManId, 1);
    AddName(store, HostileManId, HostileGiven, true);
    AddFact(store, HostileManId, 5, 1900);  // birth
    AddFact(store, HostileManId, 17, 1970); // death
    AddPerson(store, HostileWomanId, 2);
    AddName(store, HostileWomanId, "Wife " + HostileText, true);
    AddName(store, HostileWomanId, "Other \\ {name}", false).Type = 3;
    AddFact(store, HostileWomanId, 11, 1902); // christening for birth
    AddPerson(store, HostileChildId, 3);
    AddName(store, HostileChildId, "Child %s {c}", true);
    AddPerson(store, 7, 0); // no name record

    GenFamily family;
    family.ID = HostileFamilyId;
    family.PrimeID = HostileWomanId;
    family.PartnerID = HostileManId;
    store.InsertFamily(family);
    AddFact(store, HostileFamilyId, 5, 1925, true); // engagement for marriage
    GenChild link;
    link.FamilyID = HostileFamilyId;
    link.PersonID = HostileChildId;
    link.Ordinal = 1;
    store.InsertChildLink(link);

    store.Header.DBInfo = HostileDbInfo;
    store.Header.Researcher = HostileResearcher;
}

std::string HostileLabel(std::string_view english)
{
    // "Birth" becomes {%s %n\Birthé}. Left unescaped, the backslash turns the label into an RTF
    // control word.
    return "{%s %n\\" + std::string(english) + "\xC3\xA9}";
}

void ApplyHostileLanguage()
{
    for (const TextTable table : {TextTable::General, TextTable::Kin}) {
        for (const std::string_view key : TextTableKeys(table))
            SetTextStr(table, key, HostileLabel(*FindEnglishStr(table, key)));
    }
    for (const std::string_view key : TextTableKeys(TextTable::Msg)) {
        const std::string& english = *FindEnglishStr(TextTable::Msg, key);
        // Cuts at the last closing brace, so "{a}b" becomes "{a" and its group stays open. Without
        // a brace rfind gives npos and the text stays whole.
        if (key.substr(0, 4) == "RTF_")
            SetTextStr(TextTable::Msg, key, english.substr(0, english.rfind('}')));
        else
            SetTextStr(TextTable::Msg, key, "{%s %n %x " + english + " \\}");
    }
}

} // namespace kestrin::test
