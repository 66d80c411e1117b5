#include "web/web_files.h"

#include "model/atomic_file.h"

namespace kestrin {

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

} // namespace

bool IsSafeWebFileName(std::string_view name)
{
    const std::string prefix = std::string(WebImageFolder) + "/";
    if (name.starts_with(prefix))
        name.remove_prefix(prefix.size());
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    for (const char c : name) {
        if (!IsNameCharacter(c))
            return false;
    }
    return true;
}

std::string ToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '\n' && (pos == 0 || text[pos - 1] != '\r'))
            out += '\r';
        out += text[pos];
    }
    return out;
}

bool WriteWebFile(WebContext& context, std::string_view name, std::string_view text)
{
    return WriteWebBinaryFile(context, name, ToCrLf(text));
}

bool WriteWebBinaryFile(WebContext& context, std::string_view name, std::string_view bytes)
{
    if (bytes.empty())
        return false;
    if (!IsSafeWebFileName(name)) {
        ++context.RefusedNames;
        return false;
    }
    AtomicFileWriter writer(context.OutputFolder / std::string(name));
    // Thousands of pages: a sync each would cost more than the writing.
    writer.SetSync(false);
    if (!writer.Open() || !writer.Write(bytes) || !writer.Commit()) {
        context.FailedWrites.push_back({std::string(name), writer.Error()});
        return false;
    }
    context.PagesWritten.emplace_back(name);
    return true;
}

} // namespace kestrin
