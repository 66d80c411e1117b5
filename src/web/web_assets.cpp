/*
 * Turns the resources compiled in through web_resources.inc into the files and texts a web site
 * needs. FindWebResource is the base: LoadResourceText gives its bytes as text for the style sheet
 * and the templates, while WriteResourceToFile puts them on disk unchanged for the images.
 * WriteStyleSheetAndImages works on the output folder, first the sheet and then the image folder,
 * and tells its caller through two optional lists what was written and what failed. ChooseTemplate
 * serves the page writers, taking the user's file through ReadTemplateFile or falling back on a
 * resource.
 */
#include "web/web_assets.h"

#include "model/atomic_file.h"
#include "text/text_tables.h"
#include "web/template_engine.h"
#include "web/web_context.h"
#include "web/web_files.h"

#include <fstream>

namespace kestrin {

namespace {

#include "web/web_resources.inc"

// Indexed by the value of WebTemplate in BuiltInTemplateName, so the order here must follow that
// enumeration; a swapped pair would give one page kind the template of another.
constexpr std::array<std::string_view, WebTemplateCount> BuiltInTemplates = {
    "DEFPERSPAGE", "DEFSURNINDX", "DEFLETRINDX",  "DEFPEOPLELST", "DEFEVIDINDX",  "DEFNOTEPAGE",
    "DEFSRCEPAGE", "DEFALBMINDX", "DEFPERSALBUM", "DEFFAMALBUM",  "DEFSTATSPAGE",
};

// Every occurrence of marker, case-sensitively.
void ReplaceAll(std::string& text, std::string_view marker, std::string_view value)
{
    // The search goes on behind the inserted value, so a value that itself contains the marker is
    // not replaced again and the loop ends.
    for (size_t pos = text.find(marker); pos != std::string::npos;
         pos = text.find(marker, pos + value.size())) {
        text.replace(pos, marker.size(), value);
    }
}

bool AppendCssBlock(std::string& sheet, std::string_view signature, std::string_view resource)
{
    // The signature is looked for in the whole sheet. It must therefore occur in its own block, or
    // every further call would add the block once more.
    if (sheet.find(signature) != std::string::npos)
        return false;
    sheet += LoadResourceText(resource);
    return true;
}

bool Exists(const std::filesystem::path& path)
{
    // The form with an error code does not throw; a path that cannot be examined counts as
    // missing, as does a link whose target is gone.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool WriteBytes(const std::filesystem::path& file, std::string_view bytes, std::string* error)
{
    AtomicFileWriter writer(file);
    writer.SetSync(false);
    writer.SetReplaceLinks(true);
    // The chain stops at the first step that fails, so Commit is reached only after a full write.
    const bool written = writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!written && error != nullptr)
        *error = writer.Error();
    return written;
}

} // namespace

std::span<const unsigned char> FindWebResource(std::string_view name)
{
    for (const WebResource& resource : WebResources) {
        if (resource.Name == name)
            return {resource.Data, resource.Size};
    }
    return {};
}

std::string LoadResourceText(std::string_view name)
{
    const std::span<const unsigned char> bytes = FindWebResource(name);
    std::string text;
    text.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size(); ++pos) {
        const char c = static_cast<char>(bytes[pos]);
        // The CR of a CR LF pair is dropped and its LF kept, so a, CR, LF, b, CR, c becomes a, LF,
        // b, LF, c.
        if (c != '\r') {
            text += c;
        } else if (pos + 1 == bytes.size() || bytes[pos + 1] != '\n') {
            text += '\n'; // a lone CR ends a line too
        }
    }
    return text;
}

bool WriteResourceToFile(std::string_view name, const std::filesystem::path& file,
                         std::string* error)
{
    const std::span<const unsigned char> bytes = FindWebResource(name);
    if (bytes.empty())
        return false;
    return WriteBytes(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error);
}

std::string BuildStyleSheet(const WebStyle& style)
{
    std::string sheet = LoadResourceText("NEVRACSS");
    // These fill the markers of the main sheet only, as the further blocks are not there yet. Each
    // Append function fills the colours its own block brings, such as @COLOR3@ and @COLOR4@ for
    // the statistics.
    ReplaceAll(sheet, "@FONT1@", style.Font);
    ReplaceAll(sheet, "@COLOR1@", ColourToHex(style.KeyColour));
    ReplaceAll(sheet, "@COLOR2@", ColourToHex(style.HiliteColour));
    AppendStatsStyles(sheet, style);
    AppendPeopleListStyles(sheet, style);
    AppendGenDateStyles(sheet, style);
    AppendNavBarStyles(sheet, style);
    return sheet;
}

bool AppendStatsStyles(std::string& sheet, const WebStyle& style)
{
    if (!AppendCssBlock(sheet, "barTable", "STATSCSS"))
        return false;
    ReplaceAll(sheet, "@COLOR3@", ColourToHex(style.OddRowColour));
    ReplaceAll(sheet, "@COLOR4@", ColourToHex(style.BarColour));
    return true;
}

bool AppendPeopleListStyles(std::string& sheet, const WebStyle& style)
{
    if (!AppendCssBlock(sheet, "ppll_keyname", "PPLLISTCSS"))
        return false;
    ReplaceAll(sheet, "@COLOR1@", ColourToHex(style.KeyColour));
    return true;
}

bool AppendGenDateStyles(std::string& sheet, const WebStyle&)
{
    return AppendCssBlock(sheet, "SPAN.gen_date", "GENDATECSS");
}

bool AppendNavBarStyles(std::string& sheet, const WebStyle&)
{
    return AppendCssBlock(sheet, "horiz_navbar", "NAVBARCSS");
}

bool WriteStyleSheetAndImages(const std::filesystem::path& folder, const WebSettings& settings,
                              std::vector<FailedWebWrite>* failures,
                              std::vector<std::string>* written)
{
    bool ok = true;
    const auto failed = [&](std::string_view name, std::string reason) {
        if (failures != nullptr)
            failures->push_back({std::string(name), std::move(reason)});
        ok = false;
    };
    const auto wrote = [written](std::string name) {
        if (written != nullptr)
            written->push_back(std::move(name));
    };
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        failed(folder.string(), GetMsgStr("MSG_WEBNOFOLDER"));
        return false;
    }
    const WebStyle& style = settings.Style;
    const std::string sheetName(StyleSheetFileName);
    const std::filesystem::path sheetPath = folder / sheetName;
    // The sheet is made whole in memory, the blocks a kept one lacks added,
    // and written once.
    const bool replace = !Exists(sheetPath) || settings.Option(web_options::WriteStyleSheet);
    std::string sheet = replace ? ToCrLf(BuildStyleSheet(style)) : ReadTemplateFile(sheetPath);
    bool changed = replace;
    // A kept sheet that reads as empty, because it cannot be read or is over the size limit, is
    // left as it stands. Adding the blocks to the empty text would replace the user's whole sheet
    // with them.
    if (!sheet.empty()) {
        using Append = bool (*)(std::string&, const WebStyle&);
        // The call must stand to the left of the || below: the other way round, the first block
        // added would short-circuit the calls for the rest.
        for (const Append append :
             {AppendStatsStyles, AppendPeopleListStyles, AppendGenDateStyles, AppendNavBarStyles})
            changed = append(sheet, style) || changed;
    }
    std::string reason;
    if (changed) {
        if (WriteBytes(sheetPath, ToCrLf(sheet), &reason))
            wrote(sheetName);
        else
            failed(sheetName, std::move(reason));
    }
    const std::string imageFolder(WebImageFolder);
    // Tested before the folder is looked into or made, so no image goes through the link to
    // another place. The sheet has been dealt with by then and stays.
    if (ImageFolderIsLink(folder)) {
        failed(imageFolder, GetMsgStr("MSG_WEBLINKEDFOLDER"));
        return false;
    }
    const std::filesystem::path images = folder / imageFolder;
    const bool folderThere = std::filesystem::is_directory(images, error);
    // All are rewritten when ds_b.gif is missing; otherwise only those
    // missing (a run cut short by a full disk) are made.
    const bool all = !Exists(images / ShadowImages.front().second);
    bool anyMissing = all;
    // With ds_b.gif there and only ds_r.gif gone, all is false and anyMissing true, so the loop
    // further down makes just ds_r.gif. With none gone the function ends here, and ok still tells
    // of a sheet that failed.
    for (const auto& image : ShadowImages)
        anyMissing = anyMissing || !Exists(images / image.second);
    if (!anyMissing)
        return ok;
    if (!folderThere && !std::filesystem::create_directory(images, error)) {
        failed(imageFolder, error.message());
        return false;
    }
    bool anyWritten = false;
    for (const auto& [resource, file] : ShadowImages) {
        if (!all && Exists(images / file))
            continue;
        if (WriteResourceToFile(resource, images / file, &reason)) {
            anyWritten = true;
            wrote(imageFolder + "/" + std::string(file));
        } else {
            failed(imageFolder + "/" + std::string(file), std::move(reason));
        }
    }
    // A folder made here that received nothing is not left behind.
    if (!folderThere && !anyWritten)
        std::filesystem::remove(images, error);
    return ok;
}

std::string ReadTemplateFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    // Read in pieces rather than by the size asked beforehand: the file may
    // change meanwhile, and the limit must hold for what is really read.
    std::string text;
    char piece[1 << 16];
    while (in) {
        in.read(piece, sizeof piece);
        // The last read usually stops short and ends the loop; gcount gives the bytes that did
        // arrive, so the tail is kept.
        text.append(piece, static_cast<size_t>(in.gcount()));
        // Exactly 16 MiB passes; one byte more gives an empty text rather than a cut one.
        if (text.size() > MaxTemplateFileSize)
            return {};
    }
    if (in.bad())
        return {};
    return text;
}

std::string_view BuiltInTemplateName(WebTemplate kind)
{
    return BuiltInTemplates[static_cast<size_t>(kind)];
}

std::string ChooseTemplate(const WebSettings& settings, WebTemplate kind)
{
    std::string text;
    if (!settings.Option(WebTemplateSwitch(kind)))
        text = ReadTemplateFile(settings.Template(kind));
    // Also reached when the user's file is missing, unreadable, too large or empty. Only the
    // built-in text goes through ReplaceLabelMarkers here; the user's is returned as read.
    if (text.empty())
        text = ReplaceLabelMarkers(LoadResourceText(BuiltInTemplateName(kind)));
    return text;
}

} // namespace kestrin
