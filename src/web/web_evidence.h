#pragma once

// Where notes and sources are used as evidence: the two evidence index
// tables (by note and source, by person), the note and source pages with
// the records that cite them, and the evidence marks and rows the person
// page's tables share.

#include "model/records.h"
#include "web/web_context.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// One row of an evidence list: the citing record's id (0 in a person's
// list), what kind of record cites, and its name or the link to what it
// cites, as HTML.
struct WebEvidence
{
    RecordId Id = 0;
    std::string Kind;
    std::string Item;
};
using EvidenceUseList = std::vector<WebEvidence>;

// Kinds of CollectEvidenceUses.
inline constexpr int EvidenceOfNote = 1;
inline constexpr int EvidenceOfSource = 2;

// "N3.htm" or "S7.htm" with the run's extension.
std::string EvidencePageName(const WebContext& context, RecordId id, bool source);

// The link to a note's or source's page, "Note&nbsp;3"; empty for id 0.
std::string EvidenceLink(const WebContext& context, RecordId id, bool source);

// The superscript of a row that cites a note or a source, "<sup>&nbsp;N3,S7</sup>",
// empty when it cites neither; each cited id goes into cited. An id whose
// record is gone gets no link (its page will not exist).
std::string EvidenceMark(const WebContext& context, RecordId note, RecordId source,
                         WebContext::CitedEvidence& cited);

// The links of an evidence row: the cited notes, then sources, each in id
// order and only while it exists, separated by ", "; each page is written.
// Then, when the album page exists, the album link whose words are the text
// of albumKey in capitals. Empty when there is nothing to list.
std::string BuildEvidenceList(WebContext& context, const WebContext::CitedEvidence& cited,
                              std::string_view albumPage, std::string_view albumKey);

// Every record that cites the note (kind 1) or source (kind 2), in the order
// persons, names, personal facts, families, family facts, child links, then
// for a source personal and family attachments; each kind by owner.
EvidenceUseList CollectEvidenceUses(const WebContext& context, RecordId id, int kind);

// The notes and sources that the person's own records cite, each as a link.
// A note or source that is gone is left out.
EvidenceUseList CollectPersonEvidence(const WebContext& context, RecordId person);

// The table of a note's or source's uses; empty for an empty list.
std::string BuildEvidenceUseTable(const EvidenceUseList& list);

// Display names compared with a to z taken as A to Z.
bool ComparePersonsByName(std::string_view a, std::string_view b);

std::string ExpandEvidence1Token(WebContext& context);
std::string ExpandEvidence2Token(WebContext& context);
std::string ExpandNoteDataToken(const WebContext& context, RecordId note);
std::string ExpandSourceDataToken(const WebContext& context, RecordId source);

// Writes the page of a note or source, once per run.
void WriteNotePage(WebContext& context, RecordId note);
void WriteSourcePage(WebContext& context, RecordId source);

// Sets the handlers of EVIDENCE1, EVIDENCE2, NOTEDATA, NOTEFOR, SRCEDATA,
// SRCEFOR and SIMPLEID.
void InstallEvidenceTokens(WebTokenHandlers& handlers);

} // namespace kestrin
