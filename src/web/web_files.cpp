#include "web/web_files.h"

#include "model/atomic_file.h"
#include "text/text_tables.h"

#include <algorithm>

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
    AppendCrLf(out, text, '\0');
    return out;
}

void AppendCrLf(std::string& out, std::string_view text, char before)
{
    size_t copied = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        if ((at > 0 ? text[at - 1] : before) == '\r')
            continue;
        out.append(text.substr(copied, at - copied));
        out += "\r\n";
        copied = at + 1;
    }
    out.append(text.substr(copied));
}

bool ImageFolderIsLink(const std::filesystem::path& outputFolder)
{
    std::error_code error;
    return std::filesystem::is_symlink(
        std::filesystem::symlink_status(outputFolder / std::string(WebImageFolder), error));
}

void RecordFailedWrite(WebContext& context, std::string_view name, std::string_view reason)
{
    const bool listed =
        std::any_of(context.FailedWrites.begin(), context.FailedWrites.end(),
                    [name](const FailedWebWrite& failure) { return failure.Name == name; });
    if (!listed)
        context.FailedWrites.push_back({std::string(name), std::string(reason)});
}

namespace {

// Writes the file through writeBody, which gets the open writer; the
// checks, the replacement and the record of the outcome are the same for
// every kind of file.
template <typename WriteBody>
bool WriteOutputFile(WebContext& context, std::string_view name, WriteBody writeBody)
{
    if (!IsSafeWebFileName(name)) {
        ++context.RefusedNames;
        return false;
    }
    if (name.starts_with(std::string(WebImageFolder) + "/") &&
        ImageFolderIsLink(context.OutputFolder)) {
        RecordFailedWrite(context, WebImageFolder, GetMsgStr("MSG_WEBLINKEDFOLDER"));
        return false;
    }
    AtomicFileWriter writer(context.OutputFolder / std::string(name));
    // Thousands of pages: a sync each would cost more than the writing; the
    // run removes what interrupted runs left once, at its end.
    writer.SetSync(false);
    writer.SetReplaceLinks(true);
    if (!writer.Open() || !writeBody(writer) || !writer.Commit()) {
        // A page is written once a run: no need to look for it among the
        // failures, which may be many thousands when the disk is full.
        context.FailedWrites.push_back({std::string(name), writer.Error()});
        return false;
    }
    context.PagesWritten.emplace_back(name);
    return true;
}

} // namespace

bool WriteWebFile(WebContext& context, std::string_view name, std::string_view text)
{
    if (text.empty())
        return false;
    // A page can be hundreds of megabytes (the people list of a large
    // database): it is converted a piece at a time into one buffer rather
    // than copied whole.
    constexpr size_t PieceSize = size_t{1} << 20;
    return WriteOutputFile(context, name, [text](AtomicFileWriter& writer) {
        std::string piece;
        piece.reserve(PieceSize + PieceSize / 8);
        for (size_t at = 0; at < text.size(); at += PieceSize) {
            piece.clear();
            AppendCrLf(piece, text.substr(at, PieceSize), at > 0 ? text[at - 1] : '\0');
            if (!writer.Write(piece))
                return false;
        }
        return true;
    });
}

bool WriteWebBinaryFile(WebContext& context, std::string_view name, std::string_view bytes)
{
    if (bytes.empty())
        return false;
    return WriteOutputFile(context, name,
                           [bytes](AtomicFileWriter& writer) { return writer.Write(bytes); });
}

} // namespace kestrin
