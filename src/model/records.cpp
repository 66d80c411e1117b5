/*
 * Reads and rewrites small structured pieces kept inside plain text fields: a user type marked at
 * the front of a fact's Detail, and a report tag in the "|"-separated Fileinfo of an attachment.
 * The readers return new strings and leave the record alone; ClearReportTag and SetReportTag write
 * Fileinfo back. Both attachment readers and the tag's removal share RemoveListItem, so its rules
 * for separators hold for them too.
 */
#include "model/records.h"

namespace kestrin {

namespace {

constexpr std::string_view UserTypeOpen = "##_USERTYPE=";
constexpr std::string_view UserTypeClose = "_##";

// Removes blanks and control characters at both ends.
std::string_view TrimControls(std::string_view text)
{
    // The cast keeps bytes from 128 up, as in UTF-8 letters, from comparing as negative where char
    // is signed and being trimmed as blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

GenHeader::GenHeader(const Clock& clock)
{
    // Only the start part: the writer fills the end part at every save, and
    // nothing reads this date's sort value.
    Created.StartDate.SetToday(clock);
}

std::string GenFact::GetDetailText() const
{
    const size_t open = Detail.find(UserTypeOpen);
    if (open == std::string::npos)
        return Detail;
    const size_t close = Detail.find(UserTypeClose);
    if (close == std::string::npos)
        return Detail;
    // The closing mark is searched from the start of the text, so it may
    // come before the opening one; then little or nothing is cut.
    const int64_t count = static_cast<int64_t>(close) - static_cast<int64_t>(open) + 3;
    std::string text = Detail;
    if (count > 0)
        text.erase(open, static_cast<size_t>(count));
    return text;
}

std::string GenFact::GetUserType() const
{
    const size_t open = Detail.find(UserTypeOpen);
    const size_t close = Detail.find(UserTypeClose);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    const size_t first = open + UserTypeOpen.size();
    if (close <= first)
        return {};
    return std::string(TrimControls(std::string_view(Detail).substr(first, close - first)));
}

std::string GenFact::BuildUserTypeDetail(std::string_view typeName) const
{
    // Starting from the text without its marker lets a new type replace the old one instead of
    // standing in front of it.
    std::string detail = GetDetailText();
    if (typeName.empty())
        return detail;
    std::string result(UserTypeOpen);
    result += TrimControls(typeName);
    result += UserTypeClose;
    result += detail;
    return result;
}

std::string GenAttach::GetFileType() const
{
    // The tag is taken out first so that it cannot be returned as the type.
    // "/x|image/png|#TAGGED4REPORT#" gives "image/png", since items starting with "/" are passed
    // over.
    const std::string items = RemoveListItem(Fileinfo, ReportTag);
    size_t start = 0;
    while (start <= items.size()) {
        size_t end = items.find('|', start);
        if (end == std::string::npos)
            end = items.size();
        const std::string_view item = std::string_view(items).substr(start, end - start);
        if (!item.empty() && item.front() != '/')
            return std::string(item);
        start = end + 1;
    }
    return {};
}

void GenAttach::ClearReportTag()
{
    Fileinfo = RemoveListItem(Fileinfo, ReportTag);
}

void GenAttach::SetReportTag()
{
    if (Fileinfo.find(ReportTag) != std::string::npos)
        return;
    if (!Fileinfo.empty())
        Fileinfo += '|';
    Fileinfo += ReportTag;
}

std::string RemoveListItem(std::string_view text, std::string_view item)
{
    const size_t at = item.empty() ? std::string_view::npos : text.find(item);
    if (at == std::string_view::npos)
        return std::string(text);
    // "a|TAG|b" first becomes "a||b" and then "a|b"; "TAG|b" becomes "|b" and then "b". A list
    // without the item is returned earlier, with its separators untouched.
    std::string removed(text.substr(0, at));
    removed += text.substr(at + item.size());

    // One left-to-right pass: "||||" becomes "||".
    std::string result;
    result.reserve(removed.size());
    for (size_t i = 0; i < removed.size(); ++i) {
        result += removed[i];
        if (removed[i] == '|' && i + 1 < removed.size() && removed[i + 1] == '|')
            ++i;
    }
    if (!result.empty() && result.back() == '|')
        result.pop_back();
    if (!result.empty() && result.front() == '|')
        result.erase(0, 1);
    return result;
}

} // namespace kestrin
