#include "reports/person/research_lists.h"

#include "reports/person/index_lists.h"
#include "text/text_tables.h"

#include <algorithm>
#include <vector>

namespace kestrin {

namespace {

// The ids of the people a list leaves out, sorted for look-ups: every child
// of a child link (whatever its family holds) and, for the unlinked list,
// every partner.
std::vector<RecordId> LinkedPeople(const RecordStore& store, int kind)
{
    std::vector<RecordId> ids;
    ids.reserve(store.ChildLinks.size());
    for (const auto& entry : store.ChildLinks)
        ids.push_back(entry.second.PersonID);
    if (kind == UnlinkedPeople) {
        for (const auto& [id, family] : store.Families.Items()) {
            ids.push_back(family.PrimeID);
            ids.push_back(family.PartnerID);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

ReportDocument BuildResearchListReport(ReportContext& context, int kind)
{
    std::vector<PersonIndexEntry> entries;
    {
        // Ids naming nobody select nobody; the set goes before the rows are
        // written.
        const std::vector<RecordId> linked = LinkedPeople(context.Store, kind);
        entries = CollectPersonIndexEntries(context.Store, [&linked](const GenPerson& person) {
            return !std::binary_search(linked.begin(), linked.end(), person.ID);
        });
    }
    SortPersonEntriesByName(entries);

    RtfWriter writer = context.StartDocument(
        RtfPortrait, GetMsgStr(kind == UnlinkedPeople ? "MSG_NOLINK_PPL" : "MSG_SOL_PPL"));
    const std::string headers[] = {GetGeneralStr("STR_PIDABBREV"), GetGeneralStr("STR_NAMEOF_PER"),
                                   GetGeneralStr("STR_SEX"), GetGeneralStr("STR_BIRTHDATE"),
                                   GetGeneralStr("STR_DEATHDATE")};
    const RtfCell header[] = {{headers[0], 600},
                              {headers[1], 5770},
                              {headers[2], 6370, RtfAlign::Centre},
                              {headers[3], 8000, RtfAlign::Right},
                              {headers[4], 9630, RtfAlign::Right}};
    writer.ListHeaderRow(header);
    writer.StartListRows();

    // The ids have columns of their own, so the names go without them
    // whatever Report Setup says.
    const uint16_t nameOptions = 7;
    SubstitutedDates notes;
    ReportLoop loop(context.Progress, entries.size(), ResearchListProgressThreshold,
                    "MSG_NUMBERPINDX", "MSG_PRGRSPINDX");
    for (const PersonIndexEntry& entry : entries) {
        if (!loop.Next())
            break;
        const PersonRowTexts texts = MakePersonRowTexts(entry, nameOptions, notes);
        const RtfCell cells[] = {{texts.Id, 600},
                                 {texts.NameRtf, 5770, RtfAlign::Left, true},
                                 {texts.Sex, 6370, RtfAlign::Centre},
                                 {texts.Birth, 8000, RtfAlign::Right},
                                 {texts.Death, 9630, RtfAlign::Right}};
        writer.ListDataRow(cells);
    }
    WriteSubstituteNotes(writer, notes);
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
