#pragma once

// Running report generators in tests: a context over a store with a fixed
// date, a progress window that records what it is told and can press Abort,
// the cells of a document's data rows read back, and counts of what a
// document holds.

#include "model/clock.h"
#include "model/progress.h"
#include "reports/framework/report_context.h"

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::test {

class RecordingProgress final : public Progress
{
  public:
    // Abort is pressed when the position reaches this (-1 never).
    int AbortAt = -1;
    int Starts = 0;
    int Finishes = 0;
    int Maximum = 0;
    std::string StartText;
    std::vector<std::string> Texts;

    void Start(std::string_view text, int maximum, bool) override
    {
        ++Starts;
        StartText = text;
        Maximum = maximum;
        aborted_ = false;
    }
    void SetText(std::string_view text) override { Texts.emplace_back(text); }
    void SetPosition(int position) override
    {
        if (position == AbortAt)
            aborted_ = true;
    }
    bool Aborted() const override { return aborted_; }
    void Finish() override { ++Finishes; }

  private:
    bool aborted_ = false;
};

// A context for a store, printed on 5 March 2024.
class ReportRun
{
  public:
    ReportRun() : clock_({2024, 3, 5, 10, 0, 0, 0}) {}

    ReportContext Context(RecordStore& store, Progress* progress = nullptr)
    {
        return ReportContext{store, Settings, store.Header.DBInfo,
                             progress != nullptr ? *progress : quiet_, clock_};
    }

    ReportSettings Settings;

  private:
    FixedClock clock_;
    NullProgress quiet_;
};

// The cells of every data row of the document's list tables (rows without
// "\trhdr"), each as the RTF between its braces.
inline std::vector<std::vector<std::string>> DataRows(std::string_view rtf)
{
    std::vector<std::vector<std::string>> rows;
    size_t at = rtf.find("\\trowd");
    while (at != std::string_view::npos) {
        const size_t next = rtf.find("\\trowd", at + 1);
        const std::string_view row =
            rtf.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        at = next;
        if (row.find("\\trhdr") != std::string_view::npos)
            continue;
        std::vector<std::string> cells;
        size_t cell = row.find("\\pard\\intbl");
        while (cell != std::string_view::npos) {
            const size_t open = row.find('{', cell);
            const size_t close = row.find("}\\cell", open);
            if (open == std::string_view::npos || close == std::string_view::npos)
                break;
            cells.emplace_back(row.substr(open + 1, close - open - 1));
            cell = row.find("\\pard\\intbl", close);
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The first cell of every data row.
inline std::vector<std::string> FirstCells(std::string_view rtf)
{
    std::vector<std::string> firsts;
    for (const auto& row : DataRows(rtf))
        firsts.push_back(row.empty() ? std::string() : row.front());
    return firsts;
}

// Every data row with its cells joined by "|".
inline std::vector<std::string> JoinedDataRows(std::string_view rtf)
{
    std::vector<std::string> rows;
    for (const auto& cells : DataRows(rtf)) {
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i)
            row += (i > 0 ? "|" : "") + cells[i];
        rows.push_back(row);
    }
    return rows;
}

// How often part occurs in text, overlapping occurrences included.
inline size_t Occurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The numbers of a numbered list's entries (Ahnentafel and progeny reports)
// in document order.
inline std::vector<int> EntryNumbers(const std::string& rtf)
{
    static const std::regex entry(R"(\\li500\\fi-500\{(\d+)\\tab)");
    std::vector<int> numbers;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), entry);
         it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi((*it)[1]));
    return numbers;
}

} // namespace kestrin::test
