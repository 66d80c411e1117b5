/*
 * Rewrites dialog filters for Qt, adds a missing extension, and supplies a dialog object that
 * answers each request with no file. The filter rewrite uses one splitter twice, first at '|' for
 * the fields and then at ';' inside each pattern field.
 */
#include "model/file_dialogs.h"

#include "text/str_utils.h"

#include <vector>

namespace kestrin {

namespace {

class CancellingDialogs final : public FileDialogs
{
  public:
    std::optional<std::filesystem::path> Ask(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
};

// Empty fields are kept, so "a||b" gives three parts and an empty text gives one. The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

FileDialogs& CancellingFileDialogs()
{
    static CancellingDialogs dialogs;
    return dialogs;
}

std::string DialogFilterForQt(std::string_view filter)
{
    const auto parts = SplitAt(filter, '|');
    std::string result;
    // Requiring i + 1 drops a last description that has no pattern field.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description(parts[i]);
        if (const auto bracket = description.rfind(" (");
            bracket != std::string::npos && description.back() == ')')
            description.erase(bracket);
        std::string patterns;
        for (const auto pattern : SplitAt(parts[i + 1], ';')) {
            const std::string trimmed = Trim(pattern);
            if (trimmed.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += trimmed == "*.*" ? "*" : trimmed;
        }
        if (!result.empty())
            result += ";;";
        result += description + " (" + patterns + ")";
    }
    return result;
}

std::filesystem::path WithDefaultExtension(std::filesystem::path path, std::string_view extension)
{
    // A name like "tree.old" keeps its own extension.
    if (!extension.empty() && !path.empty() && !path.has_extension())
        path += "." + std::string(extension);
    return path;
}

} // namespace kestrin
