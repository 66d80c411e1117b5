/*
 * Builds the lists of columns that can be chosen for a person or family report, and the captions
 * that go with them. Name and other-value rows come from the custom column lists with their
 * caption ready. Fact rows are generated from the fact type tables and carry only a mark on the
 * rows that show a heading; their wording is looked up from the column id when a caption is asked
 * for. The defaults for a new report are made here too.
 */
#include "reports/framework/custom_report_catalogue.h"

#include "model/code_tables.h"
#include "model/fact_types.h"
#include "reports/framework/custom_columns.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

constexpr int PersonalFactKind = 1;
constexpr int FamilyFactKind = 2;
constexpr int PersonalOtherKind = 5;
constexpr int FamilyOtherKind = 6;

constexpr int DivorceFiledType = 4;

// Columns that combine several facts. Read in hex, 0x5115 is kind 5, item 0x11 (17) and descriptor
// 5. Kinds 5 and 6 also hold the plain other-value columns, whose items stay below 16, so new
// combined columns must use items from 16 up.
constexpr uint16_t BornPlusDate = 0x5101;
constexpr uint16_t DiedPlusDate = 0x5111;
constexpr uint16_t DiedPlusAge = 0x5115;
constexpr uint16_t MarriedPlusDate = 0x6121;
constexpr uint16_t MarriedPlusAges = 0x6126;
constexpr uint16_t DivorcedPlusDate = 0x6131;
constexpr uint16_t DivorcedPlusAges = 0x6136;
constexpr uint16_t YearsMarried = 0x6140;

// The "#" is only a mark that this row shows the name of its fact. CatalogueFactCaption tests
// whether the caption is empty and supplies the real label.
ColumnCatalogueEntry Row(uint16_t id, bool marked)
{
    return {id, marked ? std::string("#") : std::string(),
            static_cast<uint8_t>(ColumnDescriptor(id))};
}

// Only the first descriptor's row is marked, so a fact with {1, 2, 3, 4} shows its label once, on
// the date row, and the three rows below it belong to the same fact.
void AddFactRows(std::vector<ColumnCatalogueEntry>& rows, int kind, int type,
                 std::initializer_list<int> descriptors)
{
    bool first = true;
    for (const int descriptor : descriptors) {
        rows.push_back(Row(MakeColumnId(kind, type, descriptor), first));
        first = false;
    }
}

std::vector<ColumnCatalogueEntry> PersonalFactRows()
{
    std::vector<ColumnCatalogueEntry> rows;
    for (int32_t type = 0; type < PersonalFacts().Size(); ++type) {
        // The type is the index in the fact table and goes into the column id as it stands.
        // Undated types get a single row with descriptor 0, and this test comes first, so it takes
        // precedence over the special cases for birth and death.
        if (UndatedPersonFactTypes.count(type) != 0) {
            AddFactRows(rows, PersonalFactKind, type, {0});
        } else if (type == codes::PersonalBirth) {
            // Birth leaves out descriptor 5, the age, which the other dated facts have.
            AddFactRows(rows, PersonalFactKind, type, {1, 2, 3, 4});
            rows.push_back(Row(BornPlusDate, true));
        } else {
            AddFactRows(rows, PersonalFactKind, type, {1, 2, 3, 4, 5});
            if (type == codes::PersonalDeath) {
                // The combined rows follow the fact they extend and form a group of their own: the
                // date row is marked, the age row is not.
                rows.push_back(Row(DiedPlusDate, true));
                rows.push_back(Row(DiedPlusAge, false));
            }
        }
    }
    return rows;
}

std::vector<ColumnCatalogueEntry> FamilyFactRows()
{
    std::vector<ColumnCatalogueEntry> rows;
    for (int32_t type = 0; type < FamilyFacts().Size(); ++type) {
        if (UndatedFamilyFactTypes.count(type) != 0) {
            AddFactRows(rows, FamilyFactKind, type, {0});
            continue;
        }
        // Family facts use descriptor 6, the plural form of age, where personal facts use 5.
        AddFactRows(rows, FamilyFactKind, type, {1, 2, 3, 4, 6});
        if (type == DivorceFiledType) {
            rows.push_back(Row(DivorcedPlusDate, true));
            rows.push_back(Row(DivorcedPlusAges, false));
        } else if (type == codes::FamilyMarriage) {
            rows.push_back(Row(MarriedPlusDate, true));
            rows.push_back(Row(MarriedPlusAges, false));
            // Marked although it follows other rows, because it has a label of its own and no
            // descriptor text.
            rows.push_back(Row(YearsMarried, true));
        }
    }
    return rows;
}

// The names are copied, so a catalogue built before the names change keeps the old ones and has to
// be built again.
std::vector<ColumnCatalogueEntry> NamedRows(CustomColumnList list)
{
    std::vector<ColumnCatalogueEntry> rows;
    for (const CustomColumnName& column : CustomColumnNames(list))
        rows.push_back({column.ColumnId, column.Name, static_cast<uint8_t>(0)});
    return rows;
}

// The label of a fact column by its id, as the chosen columns are captioned.
std::string FactLabelById(uint16_t id)
{
    // Unlike CatalogueFactCaption, this gives a label for unmarked rows too, since a chosen column
    // stands alone without a heading row above it. 0x5115 gets the same label as 0x5111. Ids that
    // match nothing get a general text instead of an empty one.
    switch (ColumnKind(id)) {
    case PersonalFactKind:
        return PersonalFacts().Label(ColumnItem(id));
    case FamilyFactKind:
        return FamilyFacts().Label(ColumnItem(id));
    default:
        break;
    }
    switch (id) {
    case BornPlusDate:
        return GetGeneralStr("STR_BORN_PLUS");
    case DiedPlusDate:
    case DiedPlusAge:
        return GetGeneralStr("STR_DIED_PLUS");
    case MarriedPlusDate:
    case MarriedPlusAges:
        return GetGeneralStr("STR_MARR_PLUS");
    case DivorcedPlusDate:
    case DivorcedPlusAges:
        return GetGeneralStr("STR_ENDD_PLUS");
    case YearsMarried:
        return GetGeneralStr("STR_YRSMARRIED");
    default:
        return GetMsgStr("MSG_SPCL_FACT");
    }
}

} // namespace

// Record type 1 means families; any other value gives the person lists.
std::vector<ColumnCatalogueEntry> ColumnCatalogue(int recordType, CataloguePart part)
{
    const bool family = recordType == 1;
    switch (part) {
    case CataloguePart::Names:
        return NamedRows(family ? CustomColumnList::FamName : CustomColumnList::PersName);
    case CataloguePart::Other:
        return NamedRows(family ? CustomColumnList::FamOther : CustomColumnList::PersOther);
    case CataloguePart::Facts:
        break;
    }
    return family ? FamilyFactRows() : PersonalFactRows();
}

std::string ColumnDescriptorText(int descriptor)
{
    switch (descriptor) {
    case 1:
        return "- " + GetGeneralStr("STR_DATE");
    case 2:
        return "- " + GetGeneralStr("STR_PLACE");
    case 3:
        return "- " + GetGeneralStr("STR_DETAIL");
    case 4:
        return "- " + GetGeneralStr("STR_PLACE") + "/" + GetGeneralStr("STR_DETAIL");
    case 5:
        return "- " + GetGeneralStr("STR_AGE");
    case 6:
        return "- " + GetGeneralStr("STR_AGE_PLURAL");
    default:
        return {};
    }
}

// Gives the heading text of a marked fact row and an empty string for the rest: 0x5111 is item 17
// of kind 5 and gets its label, while 0x5115 has no mark and stays blank.
std::string CatalogueFactCaption(const ColumnCatalogueEntry& entry)
{
    if (entry.Caption.empty())
        return {};
    const uint16_t id = entry.ColumnId;
    switch (ColumnKind(id)) {
    case PersonalFactKind:
        return PersonalFacts().Label(ColumnItem(id));
    case FamilyFactKind:
        return FamilyFacts().Label(ColumnItem(id));
    case PersonalOtherKind:
        if (ColumnItem(id) == 16)
            return GetGeneralStr("STR_BORN_PLUS");
        if (ColumnItem(id) == 17)
            return GetGeneralStr("STR_DIED_PLUS");
        break;
    case FamilyOtherKind:
        if (ColumnItem(id) == 18)
            return GetGeneralStr("STR_MARR_PLUS");
        if (ColumnItem(id) == 19)
            return GetGeneralStr("STR_ENDD_PLUS");
        if (ColumnItem(id) == 20)
            return GetGeneralStr("STR_YRSMARRIED");
        break;
    default:
        break;
    }
    return {};
}

// Fact entries hold at most the "#" mark, so their caption is put together from the label and the
// descriptor text, such as the label of a fact followed by "- " and the word for date.
std::string AddedColumnCaption(const ColumnCatalogueEntry& entry, CataloguePart part)
{
    if (part != CataloguePart::Facts)
        return entry.Caption;
    return FactLabelById(entry.ColumnId) + " " + ColumnDescriptorText(entry.Descriptor);
}

std::vector<CustomReportColumn> DefaultCustomColumns(int recordType)
{
    const bool family = recordType == 1;
    // Looks the name up by id in the live list, so the default columns use the current language;
    // an id that is not in the list gives an empty caption.
    const auto captionOf = [](CustomColumnList list, uint16_t id) {
        for (const CustomColumnName& column : CustomColumnNames(list)) {
            if (column.ColumnId == id)
                return column.Name;
        }
        return std::string();
    };
    if (family)
        return {{0x60C0, captionOf(CustomColumnList::FamOther, 0x60C0), false},
                {0x4100, captionOf(CustomColumnList::FamName, 0x4100), false}};
    // No default column is marked for sorting, so a new report keeps its rows in the order of the
    // ids.
    return {{0x5000, captionOf(CustomColumnList::PersOther, 0x5000), false},
            {0x3010, captionOf(CustomColumnList::PersName, 0x3010), false}};
}

std::string DefaultCustomTitle(int recordType)
{
    return GetMsgStr(recordType == 1 ? "MSG_FAM_CUST" : "MSG_PERS_CUST");
}

} // namespace kestrin
