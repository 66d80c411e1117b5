/*
 * Tables the people marked private who belong to a family, as partner or as child, with their
 * dates and the ids of those families. PrivacyDependantsText finds the families, and an empty
 * answer drops the person from the report. The rows are written as raw RTF by HeaderRow and
 * DataRow, which share their edges and padding. Flags gathered from the written rows decide which
 * footnotes on substitute dates follow the table.
 */
#include "reports/analysis/privacy_report.h"

#include "model/display_names.h"
#include "model/vital_dates.h"
#include "reports/analysis/people_order.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/substitute_footnote.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <fmt/format.h>

namespace kestrin {

namespace {

// Padding of 28 twips on all four sides; each side needs its unit code as well as its value.
constexpr std::string_view RowPadding =
    "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3\\trpaddr28\n";
constexpr std::string_view Padded = "\\clpadfr3\\clpadr142";
// Right edges of the columns for id, name, born, died and families. The loops below treat index 2
// and 3, the right-aligned dates, specially, so a change of column order must be made there too.
constexpr int Edges[] = {600, 3750, 5380, 7010, 9630};

std::string HeaderRow()
{
    // \trhdr repeats the row at the top of each page. All cell definitions come before the
    // contents, and there must be as many \cell as \cellx.
    std::string out = "\\trowd\\trhdr";
    out += RowPadding;
    for (size_t i = 0; i < std::size(Edges); ++i) {
        out += "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat11";
        if (i == 2 || i == 3)
            out += Padded;
        out += fmt::format("\\cellx{}\n", Edges[i]);
    }
    // Takes RTF, so plain texts are escaped by the calls below. An empty alignment leaves the left
    // alignment that \pard restores.
    const auto cell = [&out](std::string_view align, const std::string& textRtf) {
        out += "\\pard\\intbl\\fs18 ";
        out += align;
        out += "{\\b " + textRtf + "\\b0}\\cell\n";
    };
    cell("\\ql", TextToRtf(GetGeneralStr("STR_PIDABBREV")));
    cell("", RtfText("RTF_PRVCY_NAMEOF"));
    cell("\\qr", TextToRtf(GetGeneralStr("STR_BORN")));
    cell("\\qr", TextToRtf(GetGeneralStr("STR_DIED")));
    cell("", TextToRtf(GetMsgStr("MSG_DEPEND_FID")));
    out += "\\row\n";
    return out;
}

// Only the name must come as RTF; the dates and the family text are escaped here. The shade is a
// colour table index, used for every cell of the row.
std::string DataRow(RecordId id, std::string_view nameRtf, std::string_view birth,
                    std::string_view death, std::string_view dependants, int shade)
{
    std::string out = "\\trowd";
    out += RowPadding;
    for (size_t i = 0; i < std::size(Edges); ++i) {
        out += fmt::format("\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat{}", shade);
        if (i == 2 || i == 3)
            out += Padded;
        out += fmt::format("\\cellx{}\n", Edges[i]);
    }
    // Doubled braces print as one, so id 12 comes out as {12}.
    out += fmt::format("\\pard\\intbl\\fs18 \\ql{{{}}}\\cell\n", id);
    out += fmt::format("\\pard\\intbl\\fs18 \\ql{{{}}}\\cell\n", nameRtf);
    out += fmt::format("\\pard\\intbl\\fs18 \\qr{{{}}}\\cell\n", TextToRtf(birth));
    out += fmt::format("\\pard\\intbl\\fs18 \\qr{{{}}}\\cell\n", TextToRtf(death));
    out += fmt::format("\\pard\\intbl\\fs18 \\ql{{{}}}\\cell\n", TextToRtf(dependants));
    out += "\\row\n";
    return out;
}

} // namespace

// A partner in families 3 and 8 who is a child in 5 gets the partner phrase, "3, 8; ", the child
// phrase and "5". The result is plain text, and empty when the person has no family link.
std::string PrivacyDependantsText(const RecordStore& store, RecordId personId)
{
    std::string text;
    // The index holds each family once, in id order.
    for (const GenFamily* family : store.FamiliesOfPartner(personId)) {
        text += text.empty() ? GetMsgStr("MSG_PRVCY_PTRIN") + " " : ", ";
        text += std::to_string(family->ID);
    }
    // A flag is needed here, since text may already hold the partner families and no longer tells
    // whether this is the first link.
    bool first = true;
    for (const GenChild* link : store.LinksOfChild(personId)) {
        if (first) {
            if (!text.empty())
                text += "; ";
            text += GetMsgStr("MSG_PRVCY_KIDOF") + " ";
            first = false;
        } else {
            text += ", ";
        }
        text += std::to_string(link->FamilyID);
    }
    return text;
}

ReportDocument BuildPrivacyReport(ReportContext& context)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_PRVCY_BASIC"));
    writer.Raw(HeaderRow());

    std::vector<RecordId> people;
    for (const auto& [id, person] : store.People) {
        if (person.IsPrivate)
            people.push_back(id);
    }
    SortPeopleByName(store, context.Display, people);

    bool birthNote = false;
    bool deathNote = false;
    // Counts written rows, not people visited, so the shades still alternate when somebody is
    // skipped.
    int rowsWritten = 0;
    ReportLoop loop(context.Progress, people.size(), PrivacyProgressThreshold, "MSG_NMBRPRVCY",
                    "MSG_PRGRSPRVCY");
    for (const RecordId id : people) {
        if (!loop.Next())
            break;
        const std::string dependants = PrivacyDependantsText(store, id);
        // Skipped before the dates are read, so this person's dates cannot bring in a footnote
        // either.
        if (dependants.empty())
            continue;
        // The dates of the listed people only: a look-up of their own facts
        // in place of dates of everybody.
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, id);
        writer.Raw(DataRow(id, FormatPersonName(&store.Names, id, MarkupRtf, 6),
                           birth.IsSet() ? birth.GetText() : std::string(),
                           death.IsSet() ? death.GetText() : std::string(), dependants,
                           rowsWritten % 2 == 0 ? 9 : 10));
        ++rowsWritten;
        // Once set, the flags stay set: one substitute date in a written row is enough for its
        // note.
        birthNote |= birth.IsSet() && (birth.Flags & GenDate::SubstituteFlag) != 0;
        deathNote |= death.IsSet() && (death.Flags & GenDate::SubstituteFlag) != 0;
    }
    const bool aborted = loop.Aborted();

    writer.NotesStart();
    // The extra paragraph parts the substitute note from the privacy note, and is left out when
    // there is no such note.
    if (WriteSubstituteFootnote(writer, {.Birth = birthNote, .Death = deathNote}))
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    writer.Raw(RtfText("RTF_FNPRIVACY"));
    writer.Raw("\\pard\\plain\\fs20\n\\par ");
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin
