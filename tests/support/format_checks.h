#pragma once

// Checks of generated RTF and HTML with real readers: unrtf turns RTF into
// HTML, LibreOffice turns RTF into plain text, tidy validates HTML. Both run as child processes
// from argument lists. The visible text of either is decoded here into UTF-8 so that tests can
// compare it with the text that went in.

#include "text/win1252.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kestrin::test {

struct ProgramResult
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

class TempFolder
{
  public:
    TempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrin-fmt-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

inline std::string ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteWholeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline ProgramResult RunProgram(const std::vector<std::string>& args)
{
    ProgramResult result;
    TempFolder folder;
    const std::string outPath = (folder.Path() / "out").string();
    const std::string errPath = (folder.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    result.Out = ReadWholeFile(outPath);
    result.Err = ReadWholeFile(errPath);
    return result;
}

// Named character references that the two readers write, by name. unrtf's
// own table supplies the rest (its html.conf maps code points to names).
inline const std::map<std::string, char32_t>& EntityTable()
{
    static const std::map<std::string, char32_t> table = [] {
        std::map<std::string, char32_t> t = {
            {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
            {"nbsp", 0xA0},    {"rsquo", 0x2019}, {"lsquo", 0x2018}, {"rdquo", 0x201D},
            {"ldquo", 0x201C}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"bull", 0x2022},
            {"copy", 0xA9},    {"trade", 0x2122}, {"euro", 0x20AC},  {"times", 0xD7},
            {"divide", 0xF7},  {"Agrave", 0xC0},  {"eacute", 0xE9},  {"yuml", 0xFF},
        };
        std::ifstream conf("/usr/share/unrtf/html.conf");
        std::string line;
        long codePoint = -1;
        while (std::getline(conf, line)) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                codePoint = std::strtol(line.c_str(), nullptr, 10);
                continue;
            }
            if (codePoint > 0 && codePoint < 0xE000 && line.size() > 3 && line[0] == '\t' &&
                line[1] == '&' && line.back() == ';') {
                t.emplace(line.substr(2, line.size() - 3), static_cast<char32_t>(codePoint));
            }
            codePoint = -1;
        }
        return t;
    }();
    return table;
}

// The text a browser shows for an HTML fragment of the kinds written here:
// tags dropped ("<br>" a line feed, "<p>" two), source line feeds dropped,
// character references decoded (surrogate pairs joined).
inline std::string HtmlVisibleText(std::string_view html)
{
    std::string out;
    char32_t highSurrogate = 0;
    size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '<') {
            const size_t end = html.find('>', pos);
            if (end == std::string_view::npos)
                break;
            std::string tag(html.substr(pos + 1, end - pos - 1));
            for (char& ch : tag)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (tag == "br" || tag == "br /")
                out += '\n';
            if (tag == "p")
                out += "\n\n";
            pos = end + 1;
            continue;
        }
        if (c == '\n' || c == '\r') {
            ++pos;
            continue;
        }
        if (c == '&') {
            const size_t end = html.find(';', pos);
            if (end == std::string_view::npos)
                break;
            const std::string name(html.substr(pos + 1, end - pos - 1));
            char32_t cp = 0xFFFD;
            if (!name.empty() && name[0] == '#') {
                cp = static_cast<char32_t>(std::strtoul(name.c_str() + 1, nullptr, 10));
            } else if (const auto it = EntityTable().find(name); it != EntityTable().end()) {
                cp = it->second;
            }
            pos = end + 1;
            if (cp >= 0xD800 && cp < 0xDC00) {
                highSurrogate = cp;
                continue;
            }
            if (cp >= 0xDC00 && cp < 0xE000 && highSurrogate != 0) {
                cp = 0x10000 + ((highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
            }
            highSurrogate = 0;
            AppendUtf8(out, cp);
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

// A complete HTML 4.01 page around a fragment, as tidy wants it.
inline std::string HtmlPage(std::string_view body)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
           "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
           "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "<title>t</title></head>\n<body><p>" +
           std::string(body) + "</p></body></html>\n";
}

// tidy's verdict on an HTML page: empty when it has neither errors nor warnings.
inline std::string TidyComplaints(const std::string& page)
{
    TempFolder folder;
    const auto file = folder.Path() / "page.html";
    WriteWholeFile(file, page);
    const ProgramResult r = RunProgram({"tidy", "-q", "-e", "-utf8", file.string()});
    if (r.ExitCode == 0)
        return {};
    return "tidy exit " + std::to_string(r.ExitCode) + ": " + r.Err;
}

// tidy's serious complaints about a whole page: its errors, and the warnings
// that mean the page does not read as written ("discarding unexpected",
// "isn't allowed in", "missing </"). Empty when there are none; older pages
// keep tidy's harmless warnings.
inline std::string TidySeriousComplaints(const std::string& page)
{
    TempFolder folder;
    const auto file = folder.Path() / "page.html";
    WriteWholeFile(file, page);
    const ProgramResult r = RunProgram({"tidy", "-q", "-e", "-utf8", file.string()});
    if (r.ExitCode < 0 || r.ExitCode >= 2)
        return "tidy exit " + std::to_string(r.ExitCode) + ": " + r.Err;
    std::string serious;
    std::istringstream lines(r.Err);
    std::string line;
    while (std::getline(lines, line)) {
        for (const char* phrase : {"discarding unexpected", "isn't allowed in", "missing </"}) {
            if (line.find(phrase) != std::string::npos)
                serious += line + "\n";
        }
    }
    return serious;
}

// A complete RTF document around a fragment, with the colour table that
// coloured names refer to.
inline std::string RtfDocument(std::string_view fragment)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 "
           "Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
           "\\red153\\green102\\blue0;\\red0\\green176\\blue0;}\\pard\\plain\\fs16{" +
           std::string(fragment) + "}}";
}

// Braces balance when every unescaped "{" has its "}" and no "}" comes first.
inline bool RtfBracesBalance(std::string_view rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i; // the escaped character, or the first letter of a control word
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

inline bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

// unrtf reads "\uN?" and the characters up to the next blank, brace or
// backslash as one word and shows only the character of N, so "\u378?," loses
// its comma. Each "\uN?" goes to unrtf in a group of its own, which means the
// same to any RTF reader and keeps the text after it.
inline std::string GroupUnicodeEscapes(std::string_view rtf)
{
    std::string out;
    size_t pos = 0;
    while (pos < rtf.size()) {
        if (rtf[pos] != '\\' || pos + 1 >= rtf.size()) {
            out += rtf[pos++];
            continue;
        }
        size_t end = pos + 2;
        if (rtf[pos + 1] == 'u') {
            if (end < rtf.size() && rtf[end] == '-')
                ++end;
            const size_t digits = end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
                ++end;
            if (end > digits && end < rtf.size() && rtf[end] == '?') {
                out += "{" + std::string(rtf.substr(pos, end + 1 - pos)) + "}";
                pos = end + 1;
                continue;
            }
        }
        out += rtf.substr(pos, 2); // a control symbol, or the start of a word
        pos += 2;
    }
    return out;
}

// The text unrtf shows for an RTF document, or a failure with its messages.
inline testing::AssertionResult UnrtfVisibleText(const std::string& rtf, std::string& visible)
{
    TempFolder folder;
    const auto file = folder.Path() / "doc.rtf";
    WriteWholeFile(file, GroupUnicodeEscapes(rtf));
    const ProgramResult r = RunProgram({"unrtf", "--html", "--nopict", file.string()});
    if (r.ExitCode != 0)
        return testing::AssertionFailure() << "unrtf exit " << r.ExitCode << ": " << r.Err;
    const size_t bodyTag = r.Out.find("<body>");
    const size_t bodyEnd = r.Out.rfind("</body>");
    if (bodyTag == std::string::npos || bodyEnd == std::string::npos || bodyEnd < bodyTag)
        return testing::AssertionFailure() << "unrtf wrote no body: " << r.Out;
    visible = HtmlVisibleText(std::string_view(r.Out).substr(bodyTag + 6, bodyEnd - bodyTag - 6));
    return testing::AssertionSuccess();
}

// Converts files with LibreOffice in one start of the program, with a
// profile folder of its own so that parallel runs do not meet: filter is
// what --convert-to takes ("html", "odt", "txt:Text (encoded):UTF8").
// Fails unless every file has its converted twin, named by extension, in
// outFolder.
inline testing::AssertionResult LibreOfficeConvert(const std::vector<std::filesystem::path>& files,
                                                   const std::string& filter,
                                                   const std::string& extension,
                                                   const std::filesystem::path& outFolder)
{
    TempFolder profile;
    std::filesystem::create_directories(outFolder);
    std::vector<std::string> args = {
        "soffice",      "--headless",
        "--norestore",  "-env:UserInstallation=file://" + (profile.Path() / "profile").string(),
        "--convert-to", filter,
        "--outdir",     outFolder.string()};
    for (const std::filesystem::path& file : files)
        args.push_back(file.string());
    const ProgramResult r = RunProgram(args);
    for (const std::filesystem::path& file : files) {
        auto converted = outFolder / file.filename();
        converted.replace_extension(extension);
        if (!std::filesystem::exists(converted))
            return testing::AssertionFailure()
                   << "LibreOffice wrote nothing for " << file << " (exit " << r.ExitCode
                   << "): " << r.Out << r.Err;
    }
    return testing::AssertionSuccess();
}

// The text LibreOffice shows for each of several RTF documents (one start of
// the program for all of them), in UTF-8 with line feeds. Both readers take
// broken input quietly, so tests compare what they show rather than exit
// codes.
inline testing::AssertionResult LibreOfficeVisibleText(const std::vector<std::string>& rtfs,
                                                       std::vector<std::string>& visible)
{
    TempFolder folder;
    const auto in = folder.Path() / "in";
    const auto out = folder.Path() / "out";
    std::filesystem::create_directories(in);
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < rtfs.size(); ++i) {
        files.push_back(in / ("doc" + std::to_string(i) + ".rtf"));
        WriteWholeFile(files.back(), rtfs[i]);
    }
    visible.clear();
    if (auto converted = LibreOfficeConvert(files, "txt:Text (encoded):UTF8", ".txt", out);
        !converted)
        return converted;
    for (size_t i = 0; i < rtfs.size(); ++i) {
        std::string text = ReadWholeFile(out / ("doc" + std::to_string(i) + ".txt"));
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        std::string clean;
        for (const char c : text) {
            if (c != '\r')
                clean += c;
        }
        visible.push_back(std::move(clean));
    }
    return testing::AssertionSuccess();
}

} // namespace kestrin::test
