// Events and attributes under INDI and FAM records.

#include "exchange/gedcom_import_reader.h"

#include "exchange/gedcom_date_phrase.h"
#include "exchange/gedcom_log.h"
#include "exchange/gedcom_name.h"
#include "model/code_tables.h"
#include "text/text_tables.h"

#include <algorithm>
#include <charconv>

namespace kestrin {

namespace {

// Pairs a tag with the fact type it is read as, for tags that the main fact tables do not list.
struct TagCode
{
    std::string_view Tag;
    int32_t Code;
};

constexpr TagCode OtherPersonalTags[] = {
    {"HONO", 23}, {"_HONO", 23}, {"MILT", 26},     {"_MILT", 26},
    {"MILI", 26}, {"_MILI", 26}, {"MILITARY", 26}, {"_MILITARY", 26},
};
// These tags count only when OlderOwnVersion() holds; in other files they are handled like any
// unknown tag.
constexpr TagCode OlderPersonalTags[] = {
    {"CAUD", 9}, {"ELEC", 19}, {"HONR", 23}, {"MILI", 26}, {"SEXC", 37},
};
// Code 0 is a real fact type here (_DIV_ANUL), so a lookup must test for >= 0 and not for
// non-zero.
constexpr TagCode OtherFamilyTags[] = {
    {"_COML", 12},   {"_MARR_CMLAW", 12}, {"_DIV_ANUL", 0},  {"SEPA", 11},      {"_DIV_SEP", 11},
    {"_SEPRTN", 11}, {"_SEPR", 11},       {"_MARR_ENGA", 5}, {"_MARR_BANN", 7},
};
constexpr TagCode OlderFamilyTags[] = {
    {"CELE", 1},
    {"SEPN", 11},
    {"UNIO", 12},
    {"WITN", 14},
};

// Returns the code of the first row with exactly this tag, or -1, which no row uses.
template <size_t N> int32_t FindTagCode(const TagCode (&table)[N], std::string_view tag)
{
    for (const TagCode& row : table) {
        if (row.Tag == tag)
            return row.Code;
    }
    return -1;
}

// The export writes an adoption as an ADOP line with this text in its
// detail; it is applied as an adoption, not kept as a fact.
bool IsOwnAdoptionMarker(TagNode adop)
{
    // Both signs are required: without a FAMC line there is no family to adopt into, and without
    // the program's own text the ADOP line is an ordinary fact.
    if (!FindSiblingTag(adop.FirstChild(), "FAMC"))
        return false;
    TagNode detail = FindSiblingTag(adop.FirstChild(), "_EVENTDETAIL");
    return detail &&
           detail.Value().find("PROGRAM MESSAGE: Adopted into Family") != std::string_view::npos;
}

} // namespace

// Decides how a tag is read, the first match winning: the main table, the extra tags, the tags of
// older own versions, then custom tags with a leading underscore, FACT, and AFN for persons. The
// order matters, since _MILT must reach its military code before the underscore test makes it a
// user-defined fact.
GedcomImporter::FactRule GedcomImporter::FindFactRule(std::string_view tag, bool family)
{
    // Tags repeat millions of times in large files; each is looked up once.
    auto& cache = factRules_[family ? 1 : 0];
    if (auto it = cache.find(tag); it != cache.end())
        return it->second;
    const CodeTable& table = family ? FamilyFacts() : PersonalFacts();
    const int32_t userDefined = family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
    FactRule rule;
    int32_t type = -1;
    if (const CodeRow* row = table.FindByTag(tag)) {
        rule = {row->Code, FactRule::Table};
    } else if ((type = family ? FindTagCode(OtherFamilyTags, tag)
                              : FindTagCode(OtherPersonalTags, tag)) >= 0) {
        rule = {type, FactRule::Table};
    } else if (OlderOwnVersion() && (type = family ? FindTagCode(OlderFamilyTags, tag)
                                                   : FindTagCode(OlderPersonalTags, tag)) >= 0) {
        rule = {type, FactRule::Table};
    } else if (!tag.empty() && tag.front() == '_') {
        rule = {userDefined, FactRule::Vendor};
    } else if (tag == "FACT") {
        rule = {userDefined, FactRule::ReadAsEven};
    } else if (!family && tag == "AFN") {
        rule = {userDefined, FactRule::AncestralFile};
    } else {
        rule = {-1, FactRule::Unsupported};
    }
    // Unsupported tags are cached too, so repeated unknown tags also skip the search. A cached
    // rule includes the answer of OlderOwnVersion(), which must be settled before the first
    // lookup.
    cache.emplace(tag, rule);
    return rule;
}

// Turns one line into a fact of ownerId. False means that no record ID could be had; a line that
// is logged or passed over returns true, as it has been dealt with.
bool GedcomImporter::ReadFactLine(TagNode line, RecordId ownerId, bool family)
{
    const std::string_view tag = line.Tag();
    const FactRule rule = FindFactRule(tag, family);
    if (rule.Kind == FactRule::Unsupported) {
        Log(GedcomUnsupportedTag, line, {family ? "GED_PRSFAM" : "GED_PRSPERS", {}, ownerId});
        return true;
    }
    // A custom tag that points to a record (1 _PHOTO @M1@) has nothing a
    // fact could hold.
    if (rule.Kind == FactRule::Vendor && !line.Pointer().empty()) {
        Log(GedcomUnsupportedTag, line, {family ? "GED_PRSFAM" : "GED_PRSPERS", {}, ownerId});
        return true;
    }
    if (!family && tag == "ADOP" && IsOwnAdoptionMarker(line))
        return true;
    // "DIV N" denies the divorce; stored as a fact it would state the opposite.
    if (family && tag == "DIV" && TrimValue(line.Value()) == "N")
        return true;
    const int32_t type = rule.Type;
    const std::string_view readAs =
        rule.Kind == FactRule::ReadAsEven ? std::string_view("EVEN") : tag;

    GenFact fact;
    fact.ID = NewRecordId(family ? ImportIdKind::FamilyFacts : ImportIdKind::PersonalFacts);
    if (fact.ID == 0)
        return false;
    fact.ReferenceID = ownerId;
    fact.Type = type;
    if (family)
        fact.Flags |= GenFact::FamilyFactFlag;
    // Has to be taken before the lines are read: it marks where the steps of this fact begin,
    // which RecordMoved needs once the fact has moved from the local variable into the map.
    const size_t firstStep = run_ != nullptr ? run_->Steps.size() : 0;
    ReadEventStructure(line, fact, family, readAs);
    // This must follow ReadEventStructure, because the user type is combined with the finished
    // Detail. VendorUserType, being the argument, runs before BuildUserTypeDetail and may still
    // change that Detail.
    if (rule.Kind == FactRule::Vendor)
        fact.Detail = fact.BuildUserTypeDetail(VendorUserType(tag, fact, family));
    else if (rule.Kind == FactRule::AncestralFile)
        fact.Detail = fact.BuildUserTypeDetail(GedcomAncestralFileLabel);
    FACTMULTIMAP::Map& facts = FactsOut(family);
    // The hint at the end makes insertion cheap when owners come in rising ID order; for other
    // orders it costs time but not correctness.
    const auto placed = facts.emplace_hint(facts.end(), ownerId, std::move(fact));
    if (run_ != nullptr)
        RecordMoved(firstStep, fact, placed->second);
    return true;
}

// Chooses the user type under which a custom tag is kept. Two tags get a readable label when the
// file comes from the program that writes them; any other keeps its own name, underscore included.
// It can also alter fact.Detail.
std::string GedcomImporter::VendorUserType(std::string_view tag, GenFact& fact, bool family) const
{
    if (family && EqualsNoCase(SourceSystem, "AncestQuest") && tag == "_STAT" &&
        (fact.Detail == "MARRIED" || fact.Detail == "NOT_MARRIED")) {
        // Turns NOT_MARRIED into "NOT MARRIED"; in MARRIED the character at index 3 is an R, so it
        // stays as it is.
        if (fact.Detail.size() > 3 && fact.Detail[3] == '_')
            fact.Detail[3] = ' ';
        return GetMsgStr("GED_MARRYSTAT");
    }
    if (!family && EqualsNoCase(SourceSystem, "FTW") && tag == "_MDCL")
        return GetMsgStr("GED_MEDCLCOND");
    return std::string(tag);
}

// Fills the fact from the line's value and the lines below it. Detail starts as the value and
// grows in file order, some lines adding in front and others behind. effectiveTag is EVEN for a
// FACT line, so that its TYPE is read like that of an event, while other tests use the line's real
// tag.
void GedcomImporter::ReadEventStructure(TagNode line, GenFact& fact, bool family,
                                        std::string_view effectiveTag)
{
    fact.Detail = JoinContinuedValue(line, " ");
    // A bare Y just states that the event took place, which the fact itself already says.
    if (TrimValue(fact.Detail) == "Y")
        fact.Detail.clear();
    const CodeTable& table = family ? FamilyFacts() : PersonalFacts();
    // The label is that of the fact's type when a problem is logged; a TYPE
    // line may change it on the way.
    auto context = [&]() {
        return ImportContext{family ? "GED_PRSFAMFACT" : "GED_PRSPERFACT", table.Label(fact.Type),
                             fact.ReferenceID};
    };
    // Lines below a value are rare: the context is only made for them.
    auto logUnjoined = [&](TagNode c) {
        if (c.FirstChild())
            LogUnjoined(c, context());
    };
    // A fact holds one date and one place: a later DATE or PLAC line takes
    // the place of an earlier one, which the log then names.
    TagNode datedBy, placedBy;
    auto readDate = [&](TagNode c) {
        GenDate date;
        // Nothing under a date has a place in the fact.
        logUnjoined(c);
        switch (ReadDate(c, date, context())) {
        case DateRead::Recognised:
        case DateRead::OldStyle:
            if (datedBy)
                LogNotImported(datedBy, "a later DATE line of the same event took its place");
            datedBy = c;
            fact.Date = date;
            break;
        case DateRead::Incomplete:
        case DateRead::Rejected: {
            // Kept as text; a date phrase "(...)" without its parentheses,
            // which the export puts back.
            std::string_view text = TrimValue(c.Value());
            // The size test comes first and keeps front() and back() off an empty view. "(after
            // the harvest)" is kept as "after the harvest"; the fact's date stays as it was.
            if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
                text = TrimValue(text.substr(1, text.size() - 2));
            AppendWithSeparator(fact.Detail, " ", GedcomDateKeptAsText(text));
            LogDateKeptAsText(c, context());
            break;
        }
        }
    };
    // Puts a line's text in front of the Detail: "twins" before "born at home" with separator "; "
    // gives "twins; born at home".
    auto prependDetail = [&](TagNode c, std::string_view separator) {
        logUnjoined(c);
        std::string text = JoinContinuedValue(c, " ");
        if (!fact.Detail.empty()) {
            text += separator;
            text += fact.Detail;
        }
        fact.Detail = std::move(text);
    };

    const std::string_view tag = line.Tag();
    // These tags are read by a narrower set of rules below, in which temple and place share the
    // Place field.
    const bool ordinance =
        tag == "BAPL" || tag == "CONL" || tag == "ENDL" || tag == "SLGC" || tag == "SLGS";
    for (TagNode c = line.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view sub = c.Tag();
        // Already joined into Detail at the top; without this they would be logged as unsupported.
        if (sub == "CONC" || sub == "CONT")
            continue;
        if (sub == "SOUR") {
            LinkSource(c, fact.SourceID, context());
        } else if (sub == "NOTE") {
            LinkNote(c, fact.NoteID, context());
        } else if (sub == "_EVENTDETAIL") {
            prependDetail(c, "; ");
        } else if (ordinance) {
            if (sub == "STAT") {
                AppendWithSeparator(fact.Detail, " ", JoinContinuedValue(c, " "));
                logUnjoined(c);
            } else if (sub == "DATE") {
                readDate(c);
            } else if (sub == "TEMP") {
                logUnjoined(c);
                // The temple is put in front while PLAC is added behind, so the temple leads
                // whichever line comes first.
                std::string place = JoinContinuedValue(c, " ");
                if (!fact.Place.empty()) {
                    place += ' ';
                    place += fact.Place;
                }
                fact.Place = std::move(place);
            } else if (sub == "PLAC") {
                AppendWithSeparator(fact.Place, " ", JoinContinuedValue(c, " "));
                logUnjoined(c);
            } else {
                Log(GedcomUnsupportedTag, c, context());
            }
        } else if (sub == "FAMC" && tag == "ADOP") {
            // the last pass reads it
        } else if (sub == "TYPE" && effectiveTag == "EVEN") {
            logUnjoined(c);
            // A TYPE that is itself a tag in the table changes the fact to that type. Other text
            // becomes the user type of the event, and so does the word EVEN, which is kept from
            // the lookup.
            const std::string_view t = TrimValue(c.Value());
            const CodeRow* row = t != "EVEN" ? table.FindByTag(t) : nullptr;
            if (row != nullptr)
                fact.Type = row->Code;
            else
                fact.Detail = fact.BuildUserTypeDetail(JoinContinuedValue(c, ""));
        } else if (sub == "TYPE" && tag == "DIV") {
            // DIV says nothing the fact type does not; any other kind of
            // ending has no field.
            if (!EqualsNoCase(TrimValue(c.Value()), "DIV"))
                Log(GedcomUnsupportedTag, c, context());
            else
                logUnjoined(c);
        } else if (sub == "TYPE" && tag == "TITL") {
            // The kind of a title has no field, and folded into the text
            // it would change the title itself.
            Log(GedcomUnsupportedTag, c, context());
        } else if (sub == "DATE") {
            if (!EqualsNoCase(TrimValue(c.Value()), "UNKNOWN"))
                readDate(c);
            else
                LogNotImported(c, "a date of UNKNOWN leaves the fact without a date");
        } else if (sub == "PLAC") {
            // A place's map position and other parts have no field.
            if (placedBy)
                LogNotImported(placedBy, "a later PLAC line of the same event took its place");
            // Remembered so that a further PLAC line can name this one in the log as replaced.
            placedBy = c;
            fact.Place = JoinContinuedValue(c, " ");
            logUnjoined(c);
        } else if (sub == "QUAY") {
            const std::string_view v = TrimValue(c.Value());
            int n = -1;
            // Text without digits fails in ec, and a remainder as in "2x" fails the comparison
            // with end, so just a whole number from 0 to 3 gets through.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec == std::errc() && end == v.data() + v.size() && n >= 0 && n <= 3) {
                // The scale is reversed: QUAY 3 is stored as 0 and QUAY 0 as 3.
                fact.Surety = 3 - n;
                logUnjoined(c);
            } else {
                LogNotImported(c, "a surety is a number from 0 to 3");
            }
        } else if (sub == "AGNC") {
            // Lines without a field of their own are labelled and added to Detail, so an agency
            // and a cause after "at home" give "at home; Agency:County; Cause:fever".
            AppendWithSeparator(fact.Detail, "; ", "Agency:" + JoinContinuedValue(c, " "));
            logUnjoined(c);
        } else if (sub == "CAUS") {
            AppendWithSeparator(fact.Detail, "; ", "Cause:" + JoinContinuedValue(c, " "));
            logUnjoined(c);
        } else if (sub == "WITN" && tag == "MARR") {
            // Witnesses and celebrants are taken for a MARR line; under other tags these lines
            // reach the final branch and are logged.
            AppendWithSeparator(fact.Detail, "; ", "Witness(es):" + JoinContinuedValue(c, " "));
            logUnjoined(c);
        } else if (sub == "OFFI" && tag == "MARR") {
            AppendWithSeparator(fact.Detail, "; ", "Celebrant(s):" + JoinContinuedValue(c, " "));
            logUnjoined(c);
        } else if (sub == "TYPE") {
            // Reached by a TYPE that none of the earlier TYPE branches took, so this branch has to
            // stay below them. The kind goes in front: "civil" and "at noon" become "civil at
            // noon".
            logUnjoined(c);
            std::string text = JoinContinuedValue(c, " ");
            if (!fact.Detail.empty()) {
                text += ' ';
                text += fact.Detail;
            }
            fact.Detail = std::move(text);
        } else {
            Log(GedcomUnsupportedTag, c, context());
        }
    }
}

} // namespace kestrin
