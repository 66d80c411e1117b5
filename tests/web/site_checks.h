#pragma once

// Checks a written web site as a visitor's browser would meet it: every
// page reads as valid HTML (tidy), every local link and image reaches a
// file of the folder and every "#fragment" an anchor of its target. Only
// the user's own home page may be missing; an absolute URL is a fault.
// Chromium, when installed, loads pages as a browser shows them.

#include "support/format_checks.h"
#include "support/test_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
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

// Whether a program of that name is in one of the PATH folders.
inline bool ProgramOnPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(
                                   std::filesystem::path(folder) / std::string(name), error))
            return true;
    }
    return false;
}

// Chromium's faults for pages of the folder, one line each; empty when
// there is none. Headless Chromium opens a checker page beside them that
// holds each page in a frame of 1024 x 768; when all have loaded it lists
// the pages it cannot read or that show nothing, each style sheet that did
// not load (a sheet that failed has no readable rules), each image that did
// not load and each picture of the folder itself (not of gfx/, whose shadow
// strips are stretched) shown at a size other than its own. With loaded,
// every image that did load goes there as "page: src".
inline std::vector<std::string> ChromiumFaults(const std::filesystem::path& folder,
                                               const std::vector<std::string>& pages,
                                               std::set<std::string>* loaded = nullptr)
{
    const std::string checkerName = "zz_chromium_check.html";
    std::string checker = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>check</title>"
                          "</head><body>\n";
    for (const std::string& page : pages)
        checker += "<iframe src=\"" + page + "\" width=\"1024\" height=\"768\"></iframe>\n";
    checker += R"(<pre id="verdict">NOT RUN</pre><pre id="loaded"></pre>
<script>
window.addEventListener('load', () => {
  const faults = [], loaded = [];
  for (const frame of document.querySelectorAll('iframe')) {
    const name = frame.getAttribute('src');
    const doc = frame.contentDocument;
    if (!doc || !doc.body || doc.body.innerText.trim() === '') {
      faults.push(name + ': shows nothing');
      continue;
    }
    for (const link of doc.querySelectorAll('link[rel~="stylesheet"]')) {
      let loaded = false;
      try { loaded = link.sheet !== null && link.sheet.cssRules !== null; } catch (e) {}
      if (!loaded) faults.push(name + ': style sheet ' + link.getAttribute('href'));
    }
    for (const image of doc.images) {
      const src = image.getAttribute('src');
      if (!image.complete || image.naturalWidth === 0) {
        faults.push(name + ': image ' + src);
        continue;
      }
      loaded.push(name + ': ' + src);
      const width = image.getAttribute('width'), height = image.getAttribute('height');
      if (!src.startsWith('gfx/') && width !== null && height !== null &&
          (Number(width) !== image.naturalWidth || Number(height) !== image.naturalHeight))
        faults.push(name + ': image ' + src + ' shown at ' + width + 'x' + height + ', is ' +
                    image.naturalWidth + 'x' + image.naturalHeight);
    }
  }
  document.getElementById('verdict').textContent =
      'CHECKED ' + document.querySelectorAll('iframe').length + '\n' + faults.join('\n');
  document.getElementById('loaded').textContent = loaded.join('\n');
});
</script></body></html>
)";
    WriteWholeFile(folder / checkerName, checker);
    TempFolder profile;
    const ProgramResult r =
        RunProgram({"timeout", "300", "chromium", "--headless", "--no-sandbox", "--disable-gpu",
                    "--allow-file-access-from-files", "--user-data-dir=" + profile.Path().string(),
                    "--virtual-time-budget=20000", "--dump-dom",
                    "file://" + std::filesystem::absolute(folder / checkerName).string()});
    std::filesystem::remove(folder / checkerName);

    const std::string head = "<pre id=\"verdict\">CHECKED " + std::to_string(pages.size());
    const size_t start = r.Out.find(head);
    const size_t end = r.Out.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos)
        return {"the checker page did not run (exit " + std::to_string(r.ExitCode) +
                "): " + r.Out.substr(0, 2000) + r.Err.substr(0, 2000)};
    std::vector<std::string> faults;
    std::istringstream lines(r.Out.substr(start + head.size(), end - start - head.size()));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty())
            faults.push_back(line);
    }
    const std::string loadedHead = "<pre id=\"loaded\">";
    const size_t loadedStart = r.Out.find(loadedHead, end);
    const size_t loadedEnd = r.Out.find("</pre>", loadedStart);
    if (loaded != nullptr && loadedStart != std::string::npos && loadedEnd != std::string::npos) {
        std::istringstream images(r.Out.substr(loadedStart + loadedHead.size(),
                                               loadedEnd - loadedStart - loadedHead.size()));
        while (std::getline(images, line)) {
            if (!line.empty())
                loaded->insert(line);
        }
    }
    return faults;
}

} // namespace kestrin::test
