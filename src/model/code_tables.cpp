/*
 * Holds the built-in English rows of the eight code tables and serves them as lookup tables whose
 * texts can be replaced at run time. A code is simply the position of its row, so the order of the
 * literal lists is what gives a code its meaning. Each public accessor builds one CodeTable on its
 * first call; the constructor takes a copy of the English rows and fills the live rows from it
 * through ResetToEnglish. The text getters go through Find, which does the range check, while
 * SetText writes to the live rows alone, so the English copy stays intact for a later reset.
 */
#include "model/code_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Rows stand in the order of the codes::Modifier constants, from 0 for EXCT to 4 for EST. A row
// inserted before BEF would push it from 2 to 3, and ModifierBefore would then name the wrong row.
// The exact date has an empty abbreviation, so Abbreviation(0) gives the same empty string as a
// code outside the table.
const std::vector<CodeRowText>& DateModifiersEnglish()
{
    // The views point at string literals, which last for the whole run. Copying these rows into a
    // CodeTable therefore copies no text, and the views stay valid there. A row built from a
    // temporary string would leave the table with dangling views.
    static const std::vector<CodeRowText> rows = {
        {"EXCT", "Exact", "Exact", "An exact date", ""},
        {"ABT", "Circa", "Circa", "An \"about\" date - the date is not exact", "ca."},
        {"BEF", "Before", "Before", "Event happened before the given date", "Bef."},
        {"AFT", "After", "After", "Event happened after the given date", "Aft."},
        {"EST", "Estimated", "Estimated", "An estimated or calculated date", "Est."},
    };
    return rows;
}

// The order matches the codes::Calendar constants, 0 for GREG to 9 for UNKN. These rows stop after
// the hint; the three abbreviation fields left out take their default, an empty view.
const std::vector<CodeRowText>& CalendarsEnglish()
{
    // A \n in a hint is a real line break in the stored text. Literals standing side by side are
    // joined with nothing between them, so the first piece has to carry the space, as "Kurdish "
    // does before "Mesopotamia".
    static const std::vector<CodeRowText> rows = {
        {"GREG", "Gregorian", "Gregorian",
         "Gregorian calendar - serves today\nas an international standard"},
        {"JULN", "Julian", "Julian",
         "Julian calendar - served as a standard\nuntil the Gregorian Reform of 1582"},
        {"HEBR", "Hebrew", "Hebrew", "Hebrew calendar - the official calendar of Israel"},
        {"FREN", "French", "French Revolutionary",
         "French Revolutionary calendar - used\nbetween 24 Nov 1793 and 1 Jan 1806"},
        {"ISLM", "Islamic", "Islamic",
         "Islamic calendar - used in the\nMuslim world (except Turkey)"},
        {"PRSN", "Persian", "Persian",
         "Persian calendar - official in Iran, Afghanistan,\nCentral Asian Republics & Kurdish "
         "Mesopotamia"},
        {"INDN", "Indian", "Indian National",
         "Indian National calendar - used in India since\n22 March 1957 (1 Chaitra 1879 of Saka "
         "era)"},
        {"COPT", "Coptic", "Coptic", "Coptic calendar - still widely used in Egypt"},
        {"USER", "Other", "User defined",
         "User defined calendar - any otherwise\nunspecified type of calendar"},
        {"UNKN", "Unknown", "Unknown", "Unknown calendar - an unknown calendar has been used"},
    };
    return rows;
}

// There are 41 rows, codes 0 to 40. Three positions are also fixed as constants in the header:
// BIRT at 5, DEAT at 17 and EVEN at 39. The user-defined fact is not the last row, as WILL follows
// it at 40, so it has to be recognised by PersonalUserDefined and not by Size() - 1. A new row
// keeps the existing codes only when it is added at the end.
const std::vector<CodeRowText>& PersonalFactsEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"ADOP", "Adoption", "Adoption",
         "Legally taking another parent's\nbiological child as one's own child"},
        {"BAPM", "Baptism", "Baptism",
         "The event of Christian baptism\nperformed in infancy or later"},
        {"BAPL", "Baptism_LDS", "Baptism (LDS)",
         "The event of LDS baptism performed\nat the age of eight or later"},
        {"BARM", "Bar_Mitzvah", "Bar Mitzvah",
         "The ceremonial event held when\na Jewish boy reaches age 13"},
        {"BASM", "Bas_Mitzvah", "Bas Mitzvah",
         "The ceremonial event held when\na Jewish girl reaches age 13.\nAlso known as \"Bat "
         "Mitzvah\"."},
        {"BIRT", "Birth", "Birth", "The event of entering into life"},
        {"BLES", "Blessing", "Blessing",
         "A religious event of bestowing divine\ncare or intercession. Sometimes given\nin "
         "connection with a naming ceremony."},
        {"BURI", "Burial", "Burial",
         "The event of the proper disposing of\nthe mortal remains of a deceased person"},
        {"CAST", "Caste", "Caste",
         "An person's rank or status in society, based\non racial, religious or social "
         "differences"},
        {"_CAUD", "Cause_of_death", "Cause of death", "Cause of death"},
        {"CENS", "Census", "Census",
         "The event of a periodic count of the\npopulation for a particular locality,\nsuch as a "
         "national or state census"},
        {"CHR", "Christening", "Christening",
         "The religious event (not LDS) of\nbaptizing and/or naming a child"},
        {"CHRA", "Adult_Christening", "Christening (Adult)",
         "The religious event (not LDS) of baptizing\nand/or naming an adult person"},
        {"FCOM", "Communion", "Communion",
         "A Christian religious rite - the\nfirst act of sharing in the Lord's\nsupper as part of "
         "church worship"},
        {"CONF", "Confirmation", "Confirmation",
         "The Christian religious event (not LDS)\nof conferring the gift of the Holy Ghost"},
        {"CONL", "Confirmation_LDS", "Confirmation (LDS)",
         "The religious event by which a person\nreceives membership in the LDS Church"},
        {"CREM", "Cremation", "Cremation", "Disposal of the remains of\na person's body by fire"},
        {"DEAT", "Death", "Death", "The event when mortal life ends"},
        {"EDUC", "Education", "Education", "When a level of education was attained"},
        {"_ELEC", "Elected", "Election", "When elected to a political or other office"},
        {"EMIG", "Emigration", "Emigration",
         "An event of leaving one's homeland\nwith the intent of residing elsewhere"},
        {"ENDL", "Endowment", "Endowment (LDS)", "An LDS religious event of endowment"},
        {"GRAD", "Graduation", "Graduation",
         "An event of awarding educational\ndiplomas or degrees to individuals"},
        {"_HONR", "Honour", "Honour",
         "The official conferring of an\naward or distinction for bravery,\nservice or "
         "achievement"},
        {"IDNO", "Identification_Number", "ID number",
         "A number assigned to identify a person\nwithin some significant external system"},
        {"IMMI", "Immigration", "Immigration",
         "An event of entering into a new locality\nwith the intent of residing there"},
        {"_MILT", "Military", "Military service", "A period of military service"},
        {"NATI", "National_Origin", "National origin",
         "The national origin or\nheritage of an individual"},
        {"NATU", "Naturalisation", "Naturalisation", "The event of obtaining citizenship"},
        {"OCCU", "Occupation", "Occupation",
         "The type of work or profession of an\nindividual at a particular time or period"},
        {"ORDN", "Ordination", "Ordination",
         "The religious ceremony of officially making\nsomeone a priest or other religious leader"},
        {"DSCR", "Physical_Description", "Physical description",
         "The physical characteristics of a person"},
        {"PROB", "Probate", "Probate (of will)",
         "An event of deciding if a person's will\nhas been made correctly and that "
         "the\ninformation it contains is correct"},
        {"PROP", "Property", "Property",
         "Pertaining to possessions such as\nreal estate or other property"},
        {"RELI", "Religion", "Religion",
         "The religious affiliation of a person\nat a particular time or period"},
        {"RESI", "Residence", "Residence",
         "The act of dwelling at an\naddress for a period of time"},
        {"RETI", "Retirement", "Retirement",
         "An event of exiting an occupational\nrelationship with an employer after\na qualifying "
         "time period"},
        {"_SEXC", "Sex_Change", "Sex Change",
         "The event of changing sex\nthrough \"gender re-assignment\""},
        {"SSN", "Social_Security_Number", "Social Security Number",
         "A number assigned by the USA Social\nSecurity Administration, and used\nfor tax "
         "identification purposes"},
        {"EVEN", "Other", "User defined", "A user-defined personal fact"},
        {"WILL", "Will", "Will",
         "A legal document treated as an event,\nby which a person disposes of his or\nher estate, "
         "to take effect after death.\nThe event date is the date the will\nwas signed while the "
         "person was alive."},
    };
    return rows;
}

// Here the header fixes MARR at 6, _UNIO at 12 and EVEN at 13. CENS and EVEN are tags of personal
// facts too, but with other codes: CENS is 2 here and 10 there. A tag or a code therefore
// identifies a row only together with its table.
const std::vector<CodeRowText>& FamilyFactsEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"ANUL", "Annulment", "Annulment",
         "Declaring a marriage void from\nthe beginning (never existed)"},
        {"_CELE", "Celebrant", "Celebrant",
         "Officiating priest or official\n(typically at a marriage)"},
        {"CENS", "Census", "Census",
         "The event of a periodic count of the\npopulation for a particular locality,\nsuch as a "
         "national or state census"},
        {"DIV", "Divorce", "Divorce", "An event of dissolving a\nmarriage through civil action"},
        {"DIVF", "Divorce_Filed", "Divorce filed", "An event of filing for a divorce by a spouse"},
        {"ENGA", "Engagement", "Engagement",
         "An event of recording or announcing an agreement\nbetween two people to become married"},
        {"MARR", "Marriage", "Marriage",
         "A legal, common-law, or customary event\nof creating a family unit of a man and\na woman "
         "as husband and wife"},
        {"MARB", "Marriage_Banns", "Marriage banns",
         "An event of an official public notice\ngiven that two people intend to marry"},
        {"MARC", "Marriage_Contract", "Marriage contract",
         "An event of recording a formal agreement of\nmarriage, including the prenuptial "
         "agreement,\nin which marriage partners reach agreement\nabout the property rights of one "
         "or both"},
        {"MARL", "Marriage_License", "Marriage license",
         "An event of obtaining a legal license to marry"},
        {"MARS", "Marriage_Settlement", "Marriage settlement",
         "An event of creating an agreement between two\npeople contemplating marriage, at which "
         "time\nthey agree to release or modify property rights\nthat would otherwise arise from "
         "the marriage"},
        {"_SEPN", "Separation", "Separation",
         "Partial divorce without the\ndissolution of the marriage"},
        {"_UNIO", "Union", "Union",
         "An event of creating a union between two people\nto form a couple in a committed "
         "relationship.\nIncludes 'de facto' and single-sex relationships."},
        {"EVEN", "Other", "User defined", "A user-defined family fact"},
        {"_WITN", "Witness", "Witness",
         "Person attesting genuineness\nof signatures to a document\n(typically a marriage "
         "certificate) "},
    };
    return rows;
}

// The fifth field is the abbreviation, which NameTypes() declares as an extra column. Keyword,
// label and abbreviation are separate texts and may differ: SPSE has the keyword "Spouse", the
// label "Spousal Name" and the abbreviation "Spousal". Code that needs the stable form must take
// the keyword, since the other two can be replaced.
const std::vector<CodeRowText>& NameTypesEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"BIRT", "Birth", "Birth Name",
         "A name that a person had shortly\nafter being born. Often the only\nname a person has.",
         "Birth"},
        {"CHOS", "Chosen", "Chosen Name",
         "A name that a person assumed because of free choice.\nIncludes legal name changes such "
         "as by \"deed poll\",\nartist pseudonyms such as a \"stage name\", \"pen name\", "
         "etc,\nand aliases (assumed names used to keep real names secret).",
         "Chosen"},
        {"ADOP", "Adopted", "Adopted Name",
         "A name that a person took on\nbecause of being adopted ", "Adopted"},
        {"SPSE", "Spouse", "Spousal Name",
         "The name assumed from the partner in a\nmarital relationship. Usually the "
         "spouse's\nfamily name; a \"married\" name. No\ninference about gender can be made\nfrom "
         "the existence of spouse names.",
         "Spousal"},
        {"TRAD", "Traditional", "Traditional Name",
         "A traditional, indigenous or tribal name, such\nas exists among native Americans, "
         "Australian\nAboriginals, Polynesians and Melanesians",
         "Traditional"},
        {"RELG", "Religious", "Religious Name",
         "Name adopted through practice of religion,\nentering a religious order or assuming "
         "a\nreligious office (such as \"Father Irenaeus\",\n\"Brother John\", or \"Sister "
         "Clementine\")",
         "Religious"},
        {"USER", "Other", "User defined",
         "Another type of name. Includes the concept of \"maiden\nname\" for cultures that keep up "
         "this traditional concept.",
         "Other"},
        {"UNKN", "Unknown", "Unknown", "An unknown type of name", "???"},
    };
    return rows;
}

// The empty fifth field only holds the place of the plain abbreviation, so that the two texts
// after it land in the child-to-parent and parent-to-child columns, in that order. For ADOP these
// are "Adopted" and "Adoptive". BIOL must stay first and UNKN at 6 to agree with
// RelationBiological and RelationUnknown.
const std::vector<CodeRowText>& RelationsEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"BIOL", "Biological", "Birth/Biological", "A child born of biological parents", "",
         "Birth", "Birth"},
        {"ADOP", "Adopted", "Adopted",
         "A child taken into a family by legal\nprocess and raised as one's own", "", "Adopted",
         "Adoptive"},
        {"STEP", "Step", "Step-child", "A child of a spouse's former marriage", "", "Step", "Step"},
        {"FOST", "Fostered", "Fostered",
         "A child cared for by a family, but\nnot a member by birth or adoption", "", "Foster",
         "Foster"},
        {"SEAL", "Sealed", "Sealed (LDS)",
         "A child was sealed to parents\nother than birth parents (LDS only)", "", "Sealed",
         "Sealed"},
        {"OTHR", "Other", "User defined", "Another type of child relationship", "", "Noted",
         "Other"},
        {"UNKN", "Unknown", "Unknown", "A child by unknown relationship", "", "???", "???"},
    };
    return rows;
}

// The four codes pair up by which name comes first: 0 and 1 begin with the surname, 2 and 3 with
// the given name, and the even code of each pair has the comma.
const std::vector<CodeRowText>& NameDisplaysEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"NSCG", "SUR_C_GIV", "Surname, Given", "Surname, Given"},
        {"NSBG", "SUR_B_GIV", "Surname Given", "Surname Given"},
        {"NGCS", "GIV_C_SUR", "Given, Surname", "Given, Surname"},
        {"NGBS", "GIV_B_SUR", "Given Surname", "Given Surname"},
    };
    return rows;
}

// Codes run from primary evidence at 0 down to unreliable or estimated data at 3, so a higher
// number stands for weaker evidence.
const std::vector<CodeRowText>& SuretyEnglish()
{
    static const std::vector<CodeRowText> rows = {
        {"PRIM", "Primary", "Primary evidence",
         "Direct and primary evidence used,\nor by dominance of the evidence"},
        {"SECN", "Secondary", "Secondary evidence",
         "Secondary evidence, data officially\nrecorded sometime after the fact"},
        {"QEST", "Suspect", "Suspect",
         "Questionable reliability of evidence (interviews,\ncensus, oral genealogies, or "
         "potential for bias,\nfor example, an autobiography)"},
        {"ESTM", "Unreliable", "Unreliable", "Unreliable evidence or estimated data"},
    };
    return rows;
}

// The getters that return a reference need a string that outlives the call when the code has no
// row. This one shared object serves them all; a reference to a local string would dangle.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

} // namespace

// The rows and the column list are taken by value and moved into place, so the table owns its own
// copy of both. The name is kept as a view and must outlive the table; the accessors below pass
// literals.
CodeTable::CodeTable(std::string_view name, std::vector<CodeRowText> rows,
                     std::vector<CodeColumn> extraColumns)
    : name_(name), english_(std::move(rows)), extraColumns_(std::move(extraColumns))
{
    // The live rows must exist before the reset, which assigns by index and does not add any. This
    // is also the last change of their number, so pointers handed out by the lookups stay valid as
    // long as the table does.
    rows_.resize(english_.size());
    ResetToEnglish();
}

bool CodeTable::HasColumn(CodeColumn column) const
{
    // Label and hint belong to every table and are not listed in extraColumns_. Only the
    // abbreviation columns have to be declared by a table.
    if (column == CodeColumn::String || column == CodeColumn::Hint)
        return true;
    return std::find(extraColumns_.begin(), extraColumns_.end(), column) != extraColumns_.end();
}

// The pointer leads into the live rows, so a later SetText or reset shows through it. A caller
// that needs the present text beyond such a change must copy it.
const CodeRow* CodeTable::Find(int32_t code) const
{
    // The check comes before the cast: a code of -1 turned into size_t would become a huge index.
    if (!IsValidCode(code))
        return nullptr;
    return &rows_[static_cast<size_t>(code)];
}

// Compares exactly, case included, going through the rows in code order. Tags are unique within
// each built-in table, so the first match is the only one; an unknown or empty tag gives nullptr.
const CodeRow* CodeTable::FindByTag(std::string_view tag) const
{
    for (const CodeRow& row : rows_)
        if (row.Tag == tag)
            return &row;
    return nullptr;
}

// Works like FindByTag but on the keyword, which also survives a change of language. For example,
// "Bar_Mitzvah" finds code 3 in the personal facts, whereas the label "Bar Mitzvah" finds nothing.
const CodeRow* CodeTable::FindByKeyword(std::string_view keyword) const
{
    for (const CodeRow& row : rows_)
        if (row.Keyword == keyword)
            return &row;
    return nullptr;
}

// An empty result does not prove that the code is invalid, because SetText may have stored an
// empty label. IsValidCode or Find tells the two apart.
const std::string& CodeTable::Label(int32_t code) const
{
    const CodeRow* row = Find(code);
    return row ? row->String : EmptyText();
}

const std::string& CodeTable::Hint(int32_t code) const
{
    const CodeRow* row = Find(code);
    return row ? row->Hint : EmptyText();
}

// Tables that do not declare this column still answer, with the empty text their rows started
// with. Relations is such a table: its short forms are in the two directional columns.
const std::string& CodeTable::Abbreviation(int32_t code) const
{
    const CodeRow* row = Find(code);
    return row ? row->Abbreviation : EmptyText();
}

// Returns a view of the literal itself, so unlike the label it is not affected by SetText and may
// be kept.
std::string_view CodeTable::Tag(int32_t code) const
{
    const CodeRow* row = Find(code);
    return row ? row->Tag : std::string_view();
}

std::string_view CodeTable::Keyword(int32_t code) const
{
    const CodeRow* row = Find(code);
    return row ? row->Keyword : std::string_view();
}

bool CodeTable::SetText(int32_t code, CodeColumn column, std::string_view text)
{
    // Both checks come before any write, so a refused call leaves the row as it was. Setting
    // Abbreviation on Calendars fails here even for a valid code, because that table declares no
    // extra columns.
    if (!IsValidCode(code) || !HasColumn(column))
        return false;
    CodeRow& row = rows_[static_cast<size_t>(code)];
    // Tag and keyword have no case because CodeColumn has no value for them, which keeps them out
    // of reach of a language file. An empty text is stored as given and does not fall back to
    // English.
    switch (column) {
    case CodeColumn::String:
        row.String = text;
        break;
    case CodeColumn::Hint:
        row.Hint = text;
        break;
    case CodeColumn::Abbreviation:
        row.Abbreviation = text;
        break;
    case CodeColumn::Child2ParentAbbreviation:
        row.Child2ParentAbbreviation = text;
        break;
    case CodeColumn::Parent2ChildAbbreviation:
        row.Parent2ChildAbbreviation = text;
        break;
    }
    return true;
}

// Overwrites every field of every row, including columns the table does not declare, so nothing of
// a translation remains. The constructor relies on this for the first fill, and repeating it does
// no harm.
void CodeTable::ResetToEnglish()
{
    for (size_t i = 0; i < english_.size(); ++i) {
        const CodeRowText& text = english_[i];
        CodeRow& row = rows_[i];
        // This makes the code equal to the index, which Find depends on when it uses a code as a
        // subscript.
        row.Code = static_cast<int32_t>(i);
        row.Tag = text.Tag;
        row.Keyword = text.Keyword;
        row.String = text.String;
        row.Hint = text.Hint;
        row.Abbreviation = text.Abbreviation;
        row.Child2ParentAbbreviation = text.Child2ParentAbbreviation;
        row.Parent2ChildAbbreviation = text.Parent2ChildAbbreviation;
    }
}

// The table is a local static, built when first asked for, so it can be used even while other
// globals are being initialised. Callers share this one object and should hold it by reference: a
// text set on a copy would not be seen elsewhere.
CodeTable& DateModifiers()
{
    static CodeTable table("DateModifiers", DateModifiersEnglish(), {CodeColumn::Abbreviation});
    return table;
}

CodeTable& Calendars()
{
    static CodeTable table("Calendars", CalendarsEnglish(), {});
    return table;
}

CodeTable& PersonalFacts()
{
    static CodeTable table("PersonalFacts", PersonalFactsEnglish(), {});
    return table;
}

CodeTable& FamilyFacts()
{
    static CodeTable table("FamilyFacts", FamilyFactsEnglish(), {});
    return table;
}

CodeTable& NameTypes()
{
    static CodeTable table("NameTypes", NameTypesEnglish(), {CodeColumn::Abbreviation});
    return table;
}

CodeTable& NameDisplays()
{
    static CodeTable table("NameDisplays", NameDisplaysEnglish(), {});
    return table;
}

CodeTable& Surety()
{
    static CodeTable table("Surety", SuretyEnglish(), {});
    return table;
}

CodeTable& Relations()
{
    // Only the two directional columns are declared, so SetText accepts those and refuses the
    // plain Abbreviation for this table.
    static CodeTable table(
        "Relations", RelationsEnglish(),
        {CodeColumn::Child2ParentAbbreviation, CodeColumn::Parent2ChildAbbreviation});
    return table;
}

void ResetCodeTables()
{
    // Asking for each table also builds those not used so far. They start in English anyway, so
    // the reset changes nothing in them. A new table has to be added to this list, or it would
    // keep its translation.
    for (CodeTable* table : {&DateModifiers(), &Calendars(), &PersonalFacts(), &FamilyFacts(),
                             &NameTypes(), &NameDisplays(), &Surety(), &Relations()})
        table->ResetToEnglish();
}

} // namespace kestrin
