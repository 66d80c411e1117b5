#include "reports/framework/custom_report_cells.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/fact_types.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/custom_report_catalogue.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <charconv>
#include <set>

namespace kestrin {

namespace {

constexpr std::string_view Joint = ";\n";

class Joined
{
  public:
    void Add(std::string_view value)
    {
        if (count_++ > 0)
            text_ += Joint;
        text_ += value;
    }
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
    int count_ = 0;
};

uint16_t NameOptions(const CustomCellOptions& options)
{
    return options.IncludeIds ? 14 : 6;
}

std::string PersonName(const RecordStore& store, RecordId id, const CustomCellOptions& options)
{
    return GetPersonNameStyled(&store.Names, id, NameOptions(options));
}

std::string ChildLabel(int32_t code)
{
    const CodeRow* row = Relations().Find(code);
    return row ? row->Child2ParentAbbreviation : Relations().Find(6)->Child2ParentAbbreviation;
}

std::string ParentLabel(int32_t code)
{
    const CodeRow* row = Relations().Find(code);
    return row ? row->Parent2ChildAbbreviation : Relations().Find(6)->Parent2ChildAbbreviation;
}

// ---- Facts ------------------------------------------------------------------

std::string FactDetailValue(const GenFact& fact, bool withPlace)
{
    const std::string userType = fact.GetUserType();
    const std::string detail = fact.GetDetailText();
    const std::string place = withPlace ? fact.Place : std::string();
    std::string value = userType;
    if (!userType.empty() && (!place.empty() || !detail.empty()))
        value += ": ";
    value += place;
    if (!place.empty() && !detail.empty())
        value += " / ";
    value += detail;
    return value;
}

// The birth date an age at a personal fact counts from.
GenDate BirthDateFor(const RecordStore& store, const GenFact& fact, RecordId personId)
{
    if (BirthFactTypes.count(fact.Type) != 0) {
        for (const auto& [owner, other] : store.PersonalFacts.Range(personId)) {
            if (other.Type == codes::PersonalBirth && other.Date.IsSet())
                return other.Date;
        }
        return {};
    }
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return birth;
}

void FillFactCell(const RecordStore& store, RecordId owner, bool family, CustomCell& cell)
{
    const int type = ColumnItem(cell.ColumnId);
    const int descriptor = ColumnDescriptor(cell.ColumnId);
    const GenFamily* familyRecord = family ? store.Families.Find(owner) : nullptr;
    Joined values;
    int32_t sort = 0;
    const FACTMULTIMAP& facts = family ? store.FamilyFacts : store.PersonalFacts;
    for (const auto& [key, fact] : facts.Range(owner)) {
        if (fact.Type != type)
            continue;
        std::string value;
        switch (descriptor) {
        case 1:
            value = fact.Date.GetText();
            sort = fact.Date.GetSortValue();
            break;
        case 2:
            value = fact.Place;
            break;
        case 3:
            value = FactDetailValue(fact, false);
            break;
        case 4:
            value = FactDetailValue(fact, true);
            break;
        case 5:
            if (!family) {
                value = FormatAgeAtPersonFact(store, fact);
                sort = DaysBetweenDates(BirthDateFor(store, fact, owner), fact.Date, true) + 1;
            }
            break;
        case 6:
            if (familyRecord != nullptr) {
                value = FormatAgeAtFamilyFact(store, fact, familyRecord->PrimeID) + ";" +
                        FormatAgeAtFamilyFact(store, fact, familyRecord->PartnerID);
                if (value == ";")
                    value.clear();
                sort = AgesSortValue(value);
            }
            break;
        case 0:
            // The undated types (caste, cause of death ...) hold their value in
            // the detail: shown as a detail column shows it.
            value = FactDetailValue(fact, false);
            break;
        default:
            break;
        }
        values.Add(value);
    }
    cell.Text = values.Take();
    cell.SortValue = (descriptor == 1 || descriptor == 5 || descriptor == 6) ? sort : 0;
}

// ---- A person's names and relatives ---------------------------------------------

void ChildrenCell(const RecordStore& store, RecordId personId, int item,
                  const CustomCellOptions& options, CustomCell& cell)
{
    std::set<RecordId> named;
    Joined values;
    for (const GenChild* link : store.LinksOfParent(personId)) {
        const bool first = link->Parent1Relation.ParentID == personId;
        const bool second = link->Parent2Relation.ParentID == personId;
        if (!first && !second)
            continue;
        const bool birth = HasBirthParent(link, personId);
        if ((item == 13 && !birth) || (item == 14 && birth))
            continue;
        if (named.count(link->PersonID) != 0)
            continue;
        named.insert(link->PersonID);
        std::string value = PersonName(store, link->PersonID, options);
        if (item == 14) {
            const int32_t code = first ? link->Parent1Relation.Type : link->Parent2Relation.Type;
            value += " [" + ChildLabel(code) + "]";
        } else if (item == 15) {
            int32_t code = 0;
            if (first && link->Parent1Relation.Type != 0)
                code = link->Parent1Relation.Type;
            else if (second && link->Parent2Relation.Type != 0)
                code = link->Parent2Relation.Type;
            if (code != 0)
                value += " [" + ChildLabel(code) + "]";
        }
        values.Add(value);
    }
    cell.Text = values.Take();
}

void FillPersonNameCell(const RecordStore& store, RecordId personId,
                        const CustomCellOptions& options, CustomCell& cell)
{
    const int item = ColumnItem(cell.ColumnId);
    const GenName* name = GetPreferredName(store.Names, personId);
    const uint16_t o = NameOptions(options);
    switch (item) {
    case 0:
        cell.Text = name ? name->GetText(options.IncludeIds ? 10 : 2) : std::string();
        return;
    case 1:
        cell.Text = name ? name->GetText(o) : std::string();
        return;
    case 2:
        cell.Text = name ? name->Surname : std::string();
        return;
    case 3:
        cell.Text = name ? name->Given : std::string();
        return;
    case 4:
        cell.Text = name ? name->Title : std::string();
        return;
    case 5:
        cell.Text = name ? name->Suffix : std::string();
        return;
    case 6:
        cell.Text = name ? name->Familiar : std::string();
        return;
    case 7: {
        Joined values;
        for (const auto& [key, other] : store.Names.Range(personId)) {
            if (&other == name)
                continue;
            values.Add(other.GetText(o) + " [" + NameTypes().Label(other.Type) + "]");
        }
        cell.Text = values.Take();
        return;
    }
    case 8: {
        ParentFamilyList families;
        ListParentFamilies(store, families, personId);
        Joined values;
        for (const ParentFamily& listed : families) {
            const GenFamily* family = listed.Family;
            std::string value =
                FormatFamilyName(store, family->ID, MarkupPlain, options.IncludeIds ? 0x400E : 6);
            const uint32_t codes = listed.Packed();
            if (codes != 0)
                value += " [" + ParentLabel(static_cast<int32_t>(codes >> 8)) + ", " +
                         ParentLabel(static_cast<int32_t>(codes & 0xFF)) + "]";
            values.Add(value);
        }
        cell.Text = values.Take();
        return;
    }
    case 9:
    case 10: {
        const BirthParents parents = GetBirthParents(store, personId);
        const GenPerson* parent = item == 9 ? parents.Father : parents.Mother;
        cell.Text = parent ? PersonName(store, parent->ID, options) : std::string();
        return;
    }
    case 11: {
        PersonList siblings;
        ListSiblings(store, siblings, personId, true);
        Joined values;
        for (const GenPerson* sibling : siblings)
            values.Add(PersonName(store, sibling->ID, options));
        cell.Text = values.Take();
        return;
    }
    case 12: {
        FamilyList families;
        ListFamiliesOfPartnerSorted(store, families, personId, true);
        Joined values;
        for (const GenFamily* family : families) {
            const RecordId other =
                family->PrimeID == personId ? family->PartnerID : family->PrimeID;
            if (other != 0)
                values.Add(PersonName(store, other, options));
        }
        cell.Text = values.Take();
        return;
    }
    case 13:
    case 14:
    case 15:
        ChildrenCell(store, personId, item, options, cell);
        return;
    default:
        return;
    }
}

// ---- Other values ---------------------------------------------------------------

std::string AgeOrEmpty(const GenDate& from, const GenDate& to)
{
    return from.IsSet() && to.IsSet() ? FormatAgeText(from, to) : std::string();
}

void FillPersonOtherCell(const RecordStore& store, const GenPerson& person,
                         const CustomCellOptions& options, CustomCell& cell)
{
    const auto number = [&cell](int value) {
        cell.Text = std::to_string(value);
        cell.SortValue = value;
    };
    switch (cell.ColumnId) {
    case 0x5000:
        number(static_cast<int>(person.ID));
        return;
    case 0x5010:
        cell.Text = person.UserID;
        return;
    case 0x5020: {
        const std::string_view key = BirthSexAbbreviationKey(person.BirthSex);
        cell.Text = key.empty() ? std::string("?") : GetGeneralStr(key);
        return;
    }
    case 0x5030: {
        FamilyList families;
        number(ListParentFamilies(store, families, person.ID));
        return;
    }
    case 0x5040: {
        PersonList siblings;
        number(ListSiblings(store, siblings, person.ID, true));
        return;
    }
    case 0x5050: {
        FamilyList families;
        number(ListFamiliesOfPartner(store.Families, families, person.ID));
        return;
    }
    case 0x5060:
        number(CountChildrenOf(store, person.ID, false));
        return;
    case 0x5070:
        number(static_cast<int>(store.PersonalAttachments.Count(person.ID)));
        return;
    case 0x5080:
        cell.Text = GetGeneralStr(person.IsPrivate ? "STR_YES" : "STR_NO");
        cell.SortValue = person.IsPrivate ? 1 : 0;
        return;
    case 0x5090:
    case 0x50A0: {
        const GenName* name = GetPreferredName(store.Names, person.ID);
        if (name == nullptr)
            return;
        if (cell.ColumnId == 0x5090) {
            const std::string code = options.Soundex ? options.Soundex(name->Surname) : "";
            cell.Text = code.empty() ? "---" : code;
        } else if (options.DoubleMetaphone) {
            const auto [primary, alternate] = options.DoubleMetaphone(name->Surname);
            cell.Text = alternate.empty() ? primary : primary + ", " + alternate;
        }
        return;
    }
    case 0x50B0: {
        FamilyList families;
        ListParentFamilies(store, families, person.ID);
        Joined values;
        for (const GenFamily* family : families) {
            values.Add(std::to_string(family->ID));
            cell.SortValue = static_cast<int32_t>(family->ID);
        }
        cell.Text = values.Take();
        return;
    }
    case 0x5101:
    case 0x5111:
    case 0x5115: {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, person.ID);
        if (cell.ColumnId == 0x5115) {
            cell.Text = AgeOrEmpty(birth, death);
            cell.SortValue = DaysBetweenDates(birth, death, true) + 1;
            return;
        }
        const GenDate& date = cell.ColumnId == 0x5101 ? birth : death;
        cell.Text = date.GetText();
        cell.SortValue = date.GetSortValue();
        return;
    }
    default:
        return;
    }
}

void FillFamilyNameCell(const RecordStore& store, const GenFamily& family,
                        const CustomCellOptions& options, CustomCell& cell)
{
    if (cell.ColumnId == 0x4100) {
        cell.Text =
            FormatFamilyName(store, family.ID, MarkupPlain, options.IncludeIds ? 0x600E : 0x2006);
    } else if (cell.ColumnId == 0x4110) {
        ChildInfoList children;
        ListFamilyChildren(store, children, family.ID, ChildSortByOrdinal);
        Joined values;
        for (const ChildInfo& child : children) {
            if (child.Name != nullptr)
                values.Add(child.Name->GetText(NameOptions(options)));
        }
        ClearOwnedList(children);
        cell.Text = values.Take();
    }
}

void FillFamilyOtherCell(const RecordStore& store, const GenFamily& family, CustomCell& cell)
{
    switch (cell.ColumnId) {
    case 0x60C0:
        cell.Text = std::to_string(family.ID);
        cell.SortValue = static_cast<int32_t>(family.ID);
        return;
    case 0x60D0:
        cell.Text = family.UserID;
        return;
    case 0x60E0: {
        ChildInfoList children;
        const int count = ListFamilyChildren(store, children, family.ID, ChildSortByOrdinal);
        ClearOwnedList(children);
        cell.Text = std::to_string(count);
        cell.SortValue = count;
        return;
    }
    case 0x60F0: {
        const int count = static_cast<int>(store.FamilyAttachments.Count(family.ID));
        cell.Text = std::to_string(count);
        cell.SortValue = count;
        return;
    }
    case 0x6121:
    case 0x6131: {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, family.ID);
        const GenDate& date = cell.ColumnId == 0x6121 ? start : end;
        cell.Text = date.GetText();
        cell.SortValue = date.GetSortValue();
        return;
    }
    case 0x6126:
    case 0x6140: {
        std::string primeAge;
        std::string partnerAge;
        std::string length;
        FormatMarriageAges(store, primeAge, partnerAge, length, family.ID);
        if (cell.ColumnId == 0x6140) {
            cell.Text = length;
            return;
        }
        if (!primeAge.empty() || !partnerAge.empty())
            cell.Text = primeAge + ";" + partnerAge;
        cell.SortValue = AgesSortValue(cell.Text);
        return;
    }
    case 0x6136: {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, family.ID);
        const auto ageOf = [&](RecordId partner) {
            GenDate birth;
            GenDate death;
            GetBirthDeathDates(store.PersonalFacts, birth, death, partner);
            return partner != 0 ? AgeOrEmpty(birth, end) : std::string();
        };
        const std::string first = ageOf(family.PrimeID);
        const std::string second = ageOf(family.PartnerID);
        if (!first.empty() || !second.empty())
            cell.Text = first + ";" + second;
        cell.SortValue = AgesSortValue(cell.Text);
        return;
    }
    default:
        return;
    }
}

int32_t DigitsNumber(std::string_view part)
{
    std::string digits;
    for (const char c : part) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

} // namespace

int32_t AgesSortValue(std::string_view text)
{
    const size_t split = text.find(';');
    if (split == std::string_view::npos)
        return 0;
    const int32_t left = DigitsNumber(text.substr(0, split));
    const int32_t right = DigitsNumber(text.substr(split + 1));
    if (left == 0)
        return right;
    if (right == 0)
        return left;
    return static_cast<int32_t>((int64_t{left} + right) / 2);
}

void FillCustomCell(const RecordStore& store, RecordId record, bool family,
                    const CustomCellOptions& options, CustomCell& cell)
{
    const int kind = ColumnKind(cell.ColumnId);
    if (family) {
        const GenFamily* familyRecord = store.Families.Find(record);
        if (familyRecord == nullptr)
            return;
        if (kind == 2)
            FillFactCell(store, record, true, cell);
        else if (kind == 4)
            FillFamilyNameCell(store, *familyRecord, options, cell);
        else if (kind == 6)
            FillFamilyOtherCell(store, *familyRecord, cell);
        return;
    }
    const GenPerson* person = store.People.Find(record);
    if (person == nullptr)
        return;
    if (kind == 1)
        FillFactCell(store, record, false, cell);
    else if (kind == 3)
        FillPersonNameCell(store, record, options, cell);
    else if (kind == 5)
        FillPersonOtherCell(store, *person, options, cell);
}

} // namespace kestrin
