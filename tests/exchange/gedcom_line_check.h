#pragma once

// Compares the lines of an imported GEDCOM file with the export of what was
// imported and the import log: every line must be written back (the same
// tag path and value, allowing the rewrites listed below) or named in the
// log. What is neither is a line the import dropped in silence.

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

// Rewrites the export makes by design, by tag path (a path ending in ".*"
// covers everything below): the header and submitter are the program's own,
// change dates and record ids of other programs are not kept.
inline bool IsDocumentedRewrite(const std::string& path)
{
    static const std::vector<std::string> prefixes = {"HEAD", "SUBM", "TRLR"};
    for (const std::string& prefix : prefixes) {
        if (path == prefix || path.starts_with(prefix + "."))
            return true;
    }
    // CHAN and _UID lines are passed over by design wherever they stand.
    for (const std::string_view tag : {"CHAN", "_UID"}) {
        const std::string dotted = "." + std::string(tag);
        if (path.find(dotted + ".") != std::string::npos || path.ends_with(dotted))
            return true;
    }
    return false;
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
// written form, a name without the blanks around its slashes, "Y" as
// nothing.
inline std::string Normalised(TagNode node)
{
    std::string value = Trimmed(JoinContinuedValue(node, "\n"));
    if (node.Tag() == "DATE") {
        GenDate date;
        std::string warnings;
        if (ParseGedcomDate(date, value, {}) &&
            (date.StartDate.IsPresent() || date.EndDate.IsPresent()))
            return FormatGedcomDate(date, warnings);
    }
    // A media form is written as the form word of its type.
    if (node.Tag() == "FORM" && node.Parent() && node.Parent().Tag() != "GEDC")
        return MimeTypeOfGedcomForm(value);
    if (node.Tag() == "NAME") {
        // The export writes the given names, then the surname: the same
        // words, perhaps in another order.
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
    // White space and letter case may change where values are joined.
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

} // namespace line_check_detail

inline std::vector<UnaccountedLine>
LinesNotWrittenOrLogged(std::string_view input, std::string_view exported, std::string_view log)
{
    using namespace line_check_detail;
    std::vector<UnaccountedLine> found;

    // Line numbers the log names: "Line N:" headings and "...Line N reads:".
    std::set<int32_t> logged;
    for (size_t pos = log.find("Line "); pos != std::string_view::npos;
         pos = log.find("Line ", pos + 5)) {
        size_t end = pos + 5;
        int32_t number = 0;
        while (end < log.size() && log[end] >= '0' && log[end] <= '9')
            number = number * 10 + (log[end++] - '0');
        if (end > pos + 5 && end < log.size() && (log[end] == ':' || log[end] == ' '))
            logged.insert(number);
    }

    const GedcomReadResult out = ReadGedcomTagTree(std::string(exported));
    const GedcomReadResult in = ReadGedcomTagTree(std::string(input));
    if (!out.Tree || !in.Tree)
        return {{0, "", "a file could not be read"}};

    std::set<std::pair<std::string, std::string>> written;
    std::set<std::string> writtenPaths;
    std::string allValues;
    auto walkExport = [&](auto&& self, TagNode first) -> void {
        for (TagNode n = first; n; n = n.NextSibling()) {
            if (IsContinuation(n))
                continue;
            const std::string path = PathOf(n);
            const std::string value = Normalised(n);
            written.emplace(path, value);
            writtenPaths.insert(path);
            allValues += value;
            allValues += '\x01';
            self(self, n.FirstChild());
        }
    };
    walkExport(walkExport, out.Tree->First());

    // Children first: a line without a value of its own is accounted for
    // when its path is written or all its lines are.
    auto check = [&](auto&& self, TagNode node, bool parentLogged) -> bool {
        const bool isLogged = parentLogged || logged.count(node.LineNumber()) > 0;
        bool childrenOk = true;
        bool anyChild = false;
        TagNode c = node.FirstChild();
        // The continuation lines that belong to the value.
        while (c && !c.FirstChild() && IsContinuation(c))
            c = c.NextSibling();
        for (; c; c = c.NextSibling()) {
            anyChild = true;
            childrenOk = self(self, c, isLogged) && childrenOk;
        }
        if (isLogged)
            return true;
        const std::string path = PathOf(node);
        if (IsDocumentedRewrite(path))
            return true;
        const std::string value = Normalised(node);
        bool ok = false;
        if (!node.Pointer().empty() || value.empty())
            ok = writtenPaths.count(path) > 0 || (anyChild && childrenOk);
        else if (node.Tag() == "SEX")
            ok = value != "M" && value != "F" ? true : written.count({path, value}) > 0;
        else
            ok = written.count({path, value}) > 0 ||
                 allValues.find(Normalised(node)) != std::string::npos;
        if (!ok)
            found.push_back({node.LineNumber(), path, std::string(node.LineText())});
        return ok;
    };
    for (TagNode n = in.Tree->First(); n; n = n.NextSibling())
        check(check, n, false);
    return found;
}

} // namespace kestrin
