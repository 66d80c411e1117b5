#pragma once

// Checks a written web site as a visitor's browser would meet it: every
// page reads as valid HTML (tidy), every local link and image reaches a
// file of the folder and every "#fragment" an anchor of its target. Only
// the user's own home page may be missing; an absolute URL is a fault.

#include "support/format_checks.h"
#include "support/test_helpers.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestrin::test {

inline std::string LowerCopy(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The values of the quoted href and src attributes outside scripts.
inline std::vector<std::string> LinksOfPage(const std::string& page)
{
    std::string lower = LowerCopy(page);
    // The Back link is written by a script: not a link of the page itself.
    for (size_t open = lower.find("<script"); open != std::string::npos;
         open = lower.find("<script", open)) {
        const size_t close = lower.find("</script>", open);
        const size_t end = close == std::string::npos ? lower.size() : close + 9;
        lower.replace(open, end - open, end - open, ' ');
    }
    std::vector<std::string> links;
    for (const std::string attribute : {" href=\"", " src=\""}) {
        for (size_t pos = lower.find(attribute); pos != std::string::npos;
             pos = lower.find(attribute, pos + 1)) {
            const size_t start = pos + attribute.size();
            const size_t end = page.find('"', start);
            if (end != std::string::npos)
                links.push_back(page.substr(start, end - start));
        }
    }
    return links;
}

inline bool IsPageName(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    return extension == ".htm" || extension == ".html";
}

// Every fault of the site, one line each; empty when there is none. With
// tidyEvery n, only every n-th page (and every index page) goes to tidy.
inline std::vector<std::string> CheckSite(const std::filesystem::path& folder, int tidyEvery = 1)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && IsPageName(entry.path()))
            pages[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    std::vector<std::string> faults;
    int counted = 0;
    for (const auto& [name, page] : pages) {
        const bool personPage = name.size() > 1 && name[0] == 'P' && std::isdigit(name[1]);
        if (!personPage || counted++ % tidyEvery == 0) {
            if (const std::string complaints = TidySeriousComplaints(page); !complaints.empty())
                faults.push_back(name + ": tidy: " + complaints);
        }
        for (const std::string& link : LinksOfPage(page)) {
            if (link.find(':') != std::string::npos || link.starts_with("//") ||
                link.starts_with("/")) {
                faults.push_back(name + ": absolute link " + link);
                continue;
            }
            const size_t hash = link.find('#');
            const std::string target = link.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            const std::string targetName = target.empty() ? name : target;
            if (targetName == "index.htm" || targetName == "index.html")
                continue;
            if (targetName.find("..") != std::string::npos || !fs::exists(folder / targetName)) {
                faults.push_back(name + ": missing " + link);
                continue;
            }
            if (fragment.empty())
                continue;
            const auto found = pages.find(targetName);
            if (found == pages.end() ||
                (found->second.find("name=\"" + fragment + "\"") == std::string::npos &&
                 found->second.find("id=\"" + fragment + "\"") == std::string::npos))
                faults.push_back(name + ": no anchor for " + link);
        }
    }
    return faults;
}

} // namespace kestrin::test
