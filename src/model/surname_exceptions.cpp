#include "model/surname_exceptions.h"

#include "text/str_utils.h"

#include <algorithm>

namespace kestrin {

namespace {

std::string FoldAtoZ(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = AsciiLower(c);
    return folded;
}

} // namespace

void SurnameExceptions::Load(const std::vector<std::string>& rows)
{
    rows_.clear();
    for (const std::string& row : rows)
        if (!Trim(row).empty())
            rows_.push_back(row);
    changed_ = !rows_.empty();
    Sort();
}

int SurnameExceptions::Add(std::string_view text)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty())
        return -1;
    rows_.push_back(trimmed);
    changed_ = true;
    Sort();
    return LastIndexOf(trimmed);
}

int SurnameExceptions::Edit(std::size_t index, std::string_view text)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty() || index >= rows_.size())
        return -1;
    // Move the edited row to the end so that, among equal rows, it is found
    // again as the last one after the stable sort.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    rows_.push_back(trimmed);
    changed_ = true;
    Sort();
    return LastIndexOf(trimmed);
}

// The sort is stable, so a row just added at the end is the last of equal
// rows.
int SurnameExceptions::LastIndexOf(std::string_view row) const
{
    for (std::size_t i = rows_.size(); i-- > 0;)
        if (rows_[i] == row)
            return static_cast<int>(i);
    return -1;
}

void SurnameExceptions::Remove(std::size_t index)
{
    if (index >= rows_.size())
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    changed_ = true;
    RebuildIndex();
}

void SurnameExceptions::SetAscending(bool ascending)
{
    ascending_ = ascending;
    Sort();
}

void SurnameExceptions::Sort()
{
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const std::string& a, const std::string& b) {
                         return ascending_ ? CompareText(a, b) < 0 : CompareText(b, a) < 0;
                     });
    RebuildIndex();
}

void SurnameExceptions::RebuildIndex()
{
    index_.clear();
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        index_.emplace(FoldAtoZ(rows_[i]), i); // keeps the first row of equal ones
}

std::string SurnameExceptions::Find(std::string_view surname) const
{
    if (rows_.empty())
        return {};
    const auto found = index_.find(FoldAtoZ(surname));
    return found == index_.end() ? std::string() : rows_[found->second];
}

} // namespace kestrin
