#pragma once

// Compares the lines of an imported GEDCOM file with the export of what was
// imported and the import log: every line must be written back or named in
// the log. What is neither is a line the import dropped in silence.
//
// Logged: a problem entry after the log's header names the line's number
// ("Line N: ..." or "...Line N reads: ..."), or that of a line above it.
// Written back: the same tag path and value stand in the exported record
// that the import made from the line's record, a pointer pointing to the
// record made from the one the file's pointer names; or the line is one of
// the documented rewrites below.

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_tag_tree.h"
#include "model/gedcom_date.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

struct UnaccountedLine
{
    int32_t Line = 0;
    std::string Path; // tags from the level-0 record down: "INDI.BIRT.PLAC"
    std::string Text; // the line as read
};

// What the export writes otherwise than the file had it, by design: one row
// per rewrite, which the check applies as it stands.
//
// Lines: tag paths, comma-separated; "*" stands for one or more tags, "?"
// for one tag, "_?" for one tag that starts with "_"; "=V" asks for the
// value V (as normalised below).
// Where the check finds the value, space-separated: "-" nowhere (not
// written); "=" at the same path; "=~" inside the value at the same path;
// "=*" the same path with any value; "^" inside the parent line's value;
// "^.T" inside the value of the parent's T line; "#" inside the record
// line's value; "#.T" inside the value of the record's T line; "~X" inside
// the value of a line whose path ends in X ($ is the line's own tag) in a
// record made from one that points to this one; "->" inside a value of a
// record that the exported record points to.
struct DocumentedRewrite
{
    std::string_view Lines;
    std::string_view Where;
    std::string_view WrittenAs;
    std::string_view Reason;
};

inline const std::vector<DocumentedRewrite>& DocumentedRewrites()
{
    static const std::vector<DocumentedRewrite> rows = {
        {"HEAD.*, HEAD, SUBM.*, SUBM, SUBN.*, SUBN, TRLR", "-",
         "the program's own header and submitter",
         "the header describes the file that is written, not the one read"},
        {"*.CHAN.*, *.CHAN, *._UPD", "-", "not written; counted in the log's summary",
         "when another program last changed a record says nothing of the family history"},
        {"*.DATE", "=", "the date in GEDCOM form (ABT, BET ... AND, calendar escape)",
         "a date is stored as a date, not as text"},
        {"*.NAME", "=", "the same words, given names, surname in slashes, nickname in quotes",
         "a name is stored as its parts"},
        {"*.FORM", "=", "the GEDCOM form word of the media type (jpg as jpeg)",
         "an attachment keeps a media type"},
        {"*", "=", "blanks, line breaks, CONC/CONT cuts and letter case may differ; Y as no value",
         "values are joined and cut again by the writer"},
        {"INDI.?, FAM.?, INDI._?, FAM._?", "=~ #.EVEN #.FACT",
         "the fact's line, after the fact's TYPE text; another program's tag as EVEN with TYPE",
         "an attribute's value and its TYPE share the fact's detail"},
        {"*.AGNC, *.CAUS, *.STAT, *.TYPE, *.WITN, *.OFFI, *._EVENTDETAIL",
         "^._EVENTDETAIL ^.TYPE ^",
         "in the event's _EVENTDETAIL (Agency:, Cause:, Witness(es):, Celebrant(s):) or TYPE",
         "a fact has one detail text"},
        {"*.TEMP, *.PLAC", "^.PLAC =~", "in the event's PLAC, the temple first",
         "a fact has one place"},
        {"*.QUAY", "=*", "the event's QUAY from the fact's surety", "a fact has one surety"},
        {"INDI.RESN", "=*", "RESN privacy", "a person has one privacy mark"},
        {"INDI.ADOP.FAMC.ADOP", "=*", "HUSB, WIFE or BOTH by the adoptive parents the family has",
         "an adoption is kept as the child link's relation to each parent"},
        {"FAM.DIV=N, FAM.DIV.TYPE=DIV", "-", "not written",
         "says no more than the family's facts say"},
        {"*.OBJE.TITL, *.OBJE.FILE.TITL, OBJE.TITL, OBJE.FILE.TITL", "^.NOTE ~OBJE.NOTE",
         "the attachment's NOTE", "an attachment has one text"},
        {"OBJE.*", "~OBJE.$", "under the OBJE line of each record that points to the media record",
         "attachments belong to a person or a family"},
        {"SOUR.TEXT, SOUR.NOTE", "#.TEXT", "the source's TEXT", "a source has one text"},
        {"SOUR.PUBL", "=~", "the source's PUBL, with the PAGE values of its citations",
         "a source has one place of publication"},
        {"REPO.REFN, REPO.REFN.TYPE, REPO.NOTE", "#.NOTE",
         "the repository's NOTE (User Number:, Type:)", "a repository has one text"},
        {"NOTE, NOTE.REFN", "#", "the note's text, after the line \"User Reference: \" REFN",
         "a note record has one text"},
        {"*.SOUR.*, *.SOUR, *.NOTE.*, *.NOTE, SOUR.REPO.*, *.OBJE.*", "->",
         "in the record the line points to, or the one made from an inline note or source",
         "a citation's page, data and notes are kept in its source, a call number in its "
         "repository, an inline note or source as a record of its own"},
        {"FAM.HUSB, FAM.WIFE", "couple", "HUSB for the prime, WIFE for the partner",
         "a family's couple is stored as prime and partner"},
    };
    return rows;
}

namespace line_check_detail {

inline std::string Trimmed(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return std::string(s);
}

inline bool IsContinuation(TagNode node)
{
    return node.Tag() == "CONC" || node.Tag() == "CONT";
}

// A value in the form both files share: joined, trimmed, a date in its
// written form, a name's words in order, "Y" as nothing, blanks collapsed,
// upper case.
inline std::string Normalised(TagNode node)
{
    std::string value = Trimmed(JoinContinuedValue(node, "\n"));
    if (node.Tag() == "DATE") {
        GenDate date;
        std::string warnings;
        if (ParseGedcomDate(date, value, {}) &&
            (date.StartDate.IsPresent() || date.EndDate.IsPresent()))
            value = FormatGedcomDate(date, warnings);
    }
    if (node.Tag() == "FORM" && node.Parent() && node.Parent().Tag() != "GEDC")
        return MimeTypeOfGedcomForm(value);
    if (node.Tag() == "NAME") {
        // A nickname in quotes is written into the name by the export.
        for (size_t open = value.find('"'); open != std::string::npos; open = value.find('"')) {
            const size_t close = value.find('"', open + 1);
            value.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
        }
        std::vector<std::string> words;
        std::string word;
        for (const char c : value + " ") {
            if (c == ' ' || c == '/' || c == '"') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        std::sort(words.begin(), words.end());
        value.clear();
        for (const std::string& w : words)
            value += (value.empty() ? "" : " ") + w;
    }
    if (value == "Y")
        value.clear();
    std::string out;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return out;
}

inline std::string PathOf(TagNode node)
{
    std::string path(node.Tag());
    for (TagNode p = node.Parent(); p; p = p.Parent())
        path = std::string(p.Tag()) + "." + path;
    return path;
}

// The line numbers that problem entries after the log's header name.
inline std::set<int32_t> LoggedLines(std::string_view log)
{
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        if (end == std::string_view::npos)
            end = log.size();
        lines.push_back(log.substr(at, end - at));
        at = end + 1;
    }
    auto ruleOf = [](std::string_view line, char c) {
        return line.size() >= 3 && line.find_first_not_of(c) == std::string_view::npos;
    };
    // The header ends with the rule under the file's name, and then the
    // rule under the "exported from" line when there is one.
    size_t i = 0;
    while (i < lines.size() && !ruleOf(lines[i], '='))
        ++i;
    if (i == lines.size())
        return {};
    ++i;
    while (i < lines.size() && lines[i].empty())
        ++i;
    if (i + 1 < lines.size() && ruleOf(lines[i + 1], '-'))
        i += 2;
    std::set<int32_t> logged;
    for (; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        bool reads = false;
        if (line.starts_with("...Line ")) {
            line.remove_prefix(8);
            reads = true;
        } else if (line.starts_with("Line ")) {
            line.remove_prefix(5);
        } else {
            continue;
        }
        size_t digits = 0;
        int32_t number = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            number = number * 10 + (line[digits++] - '0');
        if (digits == 0)
            continue;
        const std::string_view rest = line.substr(digits);
        if (reads ? rest.starts_with(" reads:") : rest.starts_with(":"))
            logged.insert(number);
    }
    return logged;
}

inline std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find(separator, at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string part = Trimmed(text.substr(at, end - at));
        if (!part.empty())
            parts.push_back(std::move(part));
        at = end + 1;
    }
    return parts;
}

inline bool TagsMatch(const std::vector<std::string>& pattern, size_t p,
                      const std::vector<std::string>& tags, size_t t)
{
    if (p == pattern.size())
        return t == tags.size();
    if (pattern[p] == "*") {
        for (size_t end = t + 1; end <= tags.size(); ++end) {
            if (TagsMatch(pattern, p + 1, tags, end))
                return true;
        }
        return false;
    }
    if (t == tags.size())
        return false;
    const bool one = pattern[p] == "?" || pattern[p] == tags[t] ||
                     (pattern[p] == "_?" && tags[t].starts_with("_"));
    return one && TagsMatch(pattern, p + 1, tags, t + 1);
}

// Whether a row's Lines take in the line at path with the value.
inline bool LinesMatch(std::string_view lines, const std::string& path, const std::string& value)
{
    const std::vector<std::string> tags = Split(path, '.');
    for (const std::string& pattern : Split(lines, ',')) {
        const size_t equals = pattern.find('=');
        if (equals != std::string::npos && pattern.substr(equals + 1) != value)
            continue;
        if (TagsMatch(Split(pattern.substr(0, equals), '.'), 0, tags, 0))
            return true;
    }
    return false;
}

// The lines of one exported record.
struct ExportedRecord
{
    std::set<std::pair<std::string, std::string>> Lines; // path, value or pointer
    std::set<std::string> Paths;
    std::vector<std::pair<std::string, std::string>> Values; // path, value
    std::vector<std::string> Pointers;
};

// The id the import gives a record of the file: the digits of its
// identifier when they make a number from 1 to 1,000,000 not given yet,
// otherwise one more than the largest given.
class ImportNumbering
{
  public:
    std::string Take(std::string_view tag, std::string_view xref)
    {
        static const std::map<std::string, char, std::less<>> letters = {
            {"INDI", 'I'}, {"FAM", 'F'}, {"NOTE", 'N'}, {"SOUR", 'S'}, {"REPO", 'R'}};
        const auto letter = letters.find(tag);
        if (letter == letters.end())
            return {};
        long long n = 0;
        bool any = false;
        for (const char c : xref) {
            if (c < '0' || c > '9')
                continue;
            any = true;
            n = n * 10 + (c - '0');
            if (n > 1000000)
                break;
        }
        std::set<long long>& taken = taken_[letter->second];
        if (!any || n < 1 || n > 1000000 || taken.count(n) > 0)
            n = taken.empty() ? 1 : *taken.rbegin() + 1;
        taken.insert(n);
        return "@" + std::string(1, letter->second) + std::to_string(n) + "@";
    }

  private:
    std::map<char, std::set<long long>> taken_;
};

} // namespace line_check_detail

inline std::vector<UnaccountedLine>
LinesNotWrittenOrLogged(std::string_view input, std::string_view exported, std::string_view log)
{
    using namespace line_check_detail;
    std::vector<UnaccountedLine> found;
    const std::set<int32_t> logged = LoggedLines(log);

    const GedcomReadResult out = ReadGedcomTagTree(std::string(exported));
    const GedcomReadResult in = ReadGedcomTagTree(std::string(input));
    if (!out.Tree || !in.Tree)
        return {{0, "", "a file could not be read"}};

    std::map<std::string, ExportedRecord> records;
    for (TagNode r = out.Tree->First(); r; r = r.NextSibling()) {
        if (r.Xref().empty())
            continue;
        ExportedRecord& record = records[std::string(r.Xref())];
        auto walk = [&](auto&& self, TagNode first) -> void {
            for (TagNode n = first; n; n = n.NextSibling()) {
                if (IsContinuation(n))
                    continue;
                const std::string path = PathOf(n);
                record.Paths.insert(path);
                if (!n.Pointer().empty()) {
                    record.Lines.emplace(path, std::string(n.Pointer()));
                    record.Pointers.emplace_back(n.Pointer());
                } else {
                    const std::string value = Normalised(n);
                    record.Lines.emplace(path, value);
                    record.Values.emplace_back(path, value);
                }
                self(self, n.FirstChild());
            }
        };
        record.Paths.insert(std::string(r.Tag()));
        // A note record's text is the record line's own value.
        if (const std::string value = Normalised(r); !value.empty()) {
            record.Lines.emplace(std::string(r.Tag()), value);
            record.Values.emplace_back(std::string(r.Tag()), value);
        }
        walk(walk, r.FirstChild());
    }

    // The exported record of each record of the file, and for the records
    // that make none (media records) those of the records that point to
    // them.
    ImportNumbering numbering;
    std::map<std::string, std::string, std::less<>> madeOf; // the file's xref: exported xref
    std::map<int32_t, std::string> recordAt;                // line of the record: exported xref
    for (TagNode r = in.Tree->First(); r; r = r.NextSibling()) {
        const std::string xref = numbering.Take(r.Tag(), r.Xref());
        recordAt[r.LineNumber()] = xref;
        if (!r.Xref().empty() && !xref.empty())
            madeOf.emplace(std::string(r.Xref()), xref);
    }
    std::map<std::string, std::vector<std::string>, std::less<>> pointedFrom;
    auto collectPointers = [&](auto&& self, TagNode first, const std::string& owner) -> void {
        for (TagNode n = first; n; n = n.NextSibling()) {
            if (!n.Pointer().empty())
                pointedFrom[std::string(n.Pointer())].push_back(owner);
            self(self, n.FirstChild(), owner);
        }
    };
    for (TagNode r = in.Tree->First(); r; r = r.NextSibling()) {
        if (!recordAt[r.LineNumber()].empty())
            collectPointers(collectPointers, r.FirstChild(), recordAt[r.LineNumber()]);
    }

    for (TagNode r = in.Tree->First(); r; r = r.NextSibling()) {
        // The exported records a line of r may stand in: the one made from
        // r (or, for a media record, those of the records that point to
        // it), and then those they point to.
        std::vector<const ExportedRecord*> own;
        if (const std::string& xref = recordAt[r.LineNumber()]; !xref.empty()) {
            if (auto it = records.find(xref); it != records.end())
                own.push_back(&it->second);
        } else if (auto from = pointedFrom.find(r.Xref());
                   !r.Xref().empty() && from != pointedFrom.end()) {
            for (const std::string& xref : from->second) {
                if (auto it = records.find(xref); it != records.end())
                    own.push_back(&it->second);
            }
        }
        std::vector<const ExportedRecord*> pointed;
        for (const ExportedRecord* record : own) {
            for (const std::string& p : record->Pointers) {
                if (auto it = records.find(p); it != records.end())
                    pointed.push_back(&it->second);
            }
        }
        const bool isMedia = recordAt[r.LineNumber()].empty();

        auto inOwn = [&](const std::string& path, const std::string& value) {
            for (const ExportedRecord* record : own) {
                if (record->Lines.count({path, value}) > 0)
                    return true;
            }
            return false;
        };
        auto pathInOwn = [&](const std::string& path) {
            for (const ExportedRecord* record : own) {
                if (record->Paths.count(path) > 0)
                    return true;
            }
            return false;
        };
        // A value that is part of the value of a line at one of the paths.
        auto partOfOwn = [&](const std::vector<std::string>& paths, const std::string& piece) {
            for (const ExportedRecord* record : own) {
                for (const auto& [path, value] : record->Values) {
                    if (std::find(paths.begin(), paths.end(), path) != paths.end() &&
                        value.find(piece) != std::string::npos)
                        return true;
                }
            }
            return false;
        };
        auto partOfPointed = [&](const std::string& piece) {
            for (const ExportedRecord* record : pointed) {
                for (const auto& [path, value] : record->Values) {
                    if (value.find(piece) != std::string::npos)
                        return true;
                }
            }
            return false;
        };

        // Children first: a line without a value of its own is accounted
        // for when its path is written or all its lines are.
        auto check = [&](auto&& self, TagNode node, bool parentLogged) -> bool {
            const bool isLogged = parentLogged || logged.count(node.LineNumber()) > 0;
            bool childrenOk = true;
            bool anyChild = false;
            TagNode c = node.FirstChild();
            while (c && !c.FirstChild() && IsContinuation(c))
                c = c.NextSibling();
            for (; c; c = c.NextSibling()) {
                anyChild = true;
                childrenOk = self(self, c, isLogged) && childrenOk;
            }
            if (isLogged)
                return true;
            const std::string path = PathOf(node);
            if ((!node.Parent() && Normalised(node).empty()) ||
                LinesMatch(DocumentedRewrites()[0].Lines, path, {}) ||
                LinesMatch(DocumentedRewrites()[1].Lines, path, {}))
                return true;
            const std::string_view tag = node.Tag();
            const std::string parentPath = node.Parent() ? PathOf(node.Parent()) : std::string();
            const std::string value = node.Pointer().empty() ? Normalised(node) : std::string();
            // Where a documented rewrite says the line's value stands.
            auto foundAt = [&](std::string_view token) {
                if (token == "-")
                    return true;
                if (token == "=")
                    return inOwn(path, value);
                if (token == "=*")
                    return pathInOwn(path);
                if (token == "=~")
                    return partOfOwn({path}, value);
                if (token == "^")
                    return partOfOwn({parentPath}, value);
                if (token.starts_with("^."))
                    return partOfOwn({parentPath + std::string(token.substr(1))}, value);
                if (token == "#")
                    return partOfOwn({std::string(r.Tag())}, value);
                if (token.starts_with("#."))
                    return partOfOwn({std::string(r.Tag()) + std::string(token.substr(1))}, value);
                if (token == "->")
                    return partOfPointed(value);
                if (token.starts_with("~") && isMedia) {
                    std::string end(token.substr(1));
                    if (end.ends_with("$"))
                        end = end.substr(0, end.size() - 1) + std::string(tag);
                    for (const ExportedRecord* record : own) {
                        for (const auto& [p, v] : record->Values) {
                            if (p.ends_with(end) && v.find(value) != std::string::npos)
                                return true;
                        }
                    }
                }
                return false;
            };
            bool ok = false;
            if (!node.Pointer().empty()) {
                const auto target = madeOf.find(node.Pointer());
                if (target != madeOf.end() && (tag == "HUSB" || tag == "WIFE"))
                    ok = inOwn("FAM.HUSB", target->second) || inOwn("FAM.WIFE", target->second);
                else if (target != madeOf.end())
                    ok = inOwn(path, target->second);
                else
                    ok = tag == "OBJE" && pathInOwn(path); // a media record, written inline
            } else if (value.empty()) {
                ok = pathInOwn(path) || (anyChild && childrenOk) ||
                     LinesMatch("*.SOUR.*, *.NOTE.*, SOUR.REPO.*, *.OBJE.*, OBJE.*", path, value);
            } else {
                ok = inOwn(path, value);
                for (const DocumentedRewrite& row : DocumentedRewrites()) {
                    if (ok)
                        break;
                    if (!LinesMatch(row.Lines, path, value))
                        continue;
                    for (const std::string& token : Split(row.Where, ' '))
                        ok = ok || foundAt(token);
                }
            }
            if (!ok)
                found.push_back({node.LineNumber(), path, std::string(node.LineText())});
            return ok;
        };
        check(check, r, false);
    }
    return found;
}

} // namespace kestrin
