#pragma once

// The fixed files of a web site: the style sheet every page links to, the
// drop-shadow images, the album button and the built-in page templates, all
// compiled into the program; and the reading of the user's own templates.

#include "web/web_settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin {

struct FailedWebWrite;

// A built-in file by its resource name ("NEVRACSS", "DS_B", "DEFPERSPAGE").
struct WebResource
{
    std::string_view Name;
    const unsigned char* Data;
    size_t Size;
};

// The bytes of a resource; empty when there is none of that name.
std::span<const unsigned char> FindWebResource(std::string_view name);

// The resource as text with every line end a single line feed; empty when
// there is no such resource.
std::string LoadResourceText(std::string_view name);

// Copies the resource byte for byte into the file, replacing an older one
// (or a symbolic link standing at its name) only once the copy is
// complete. False when there is no such resource or the file cannot be
// written; error then says why.
bool WriteResourceToFile(std::string_view name, const std::filesystem::path& file,
                         std::string* error = nullptr);

inline constexpr std::string_view StyleSheetFileName = "nevra.css";
// The shadow images, in the order they are written.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ShadowImages = {{
    {"DS_B", "ds_b.gif"},
    {"DS_LB", "ds_lb.gif"},
    {"DS_R", "ds_r.gif"},
    {"DS_RB", "ds_rb.gif"},
    {"DS_RT", "ds_rt.gif"},
}};

// A fresh style sheet: the main sheet with the font and the two first
// colours filled in, and the four further blocks appended.
std::string BuildStyleSheet(const WebStyle& style);

// Each appends its block to the sheet unless the sheet already holds the
// block's signature ("barTable", "ppll_keyname", "SPAN.gen_date",
// "horiz_navbar", case-sensitively, comments included), then fills in the
// block's colours throughout the sheet. True when it appended.
bool AppendStatsStyles(std::string& sheet, const WebStyle& style);
bool AppendPeopleListStyles(std::string& sheet, const WebStyle& style);
bool AppendGenDateStyles(std::string& sheet, const WebStyle& style);
bool AppendNavBarStyles(std::string& sheet, const WebStyle& style);

// Writes nevra.css into the folder (always while WriteStyleSheet is set,
// else only when there is none) with the blocks a kept sheet lacks, in one
// write, and the shadow images (all when gfx/ds_b.gif is missing, else
// those missing); a gfx that is a symbolic link
// receives nothing, and a gfx made here that received nothing is removed.
// False when the folder is missing or a file could not be written: every
// such file and why go to failures, every file written to written.
bool WriteStyleSheetAndImages(const std::filesystem::path& folder, const WebSettings& settings,
                              std::vector<FailedWebWrite>* failures = nullptr,
                              std::vector<std::string>* written = nullptr);

// Templates larger than this are not read.
inline constexpr uintmax_t MaxTemplateFileSize = uintmax_t{16} << 20;

// The whole text of a regular file of at most MaxTemplateFileSize bytes;
// empty when it cannot be read whole.
std::string ReadTemplateFile(const std::filesystem::path& file);

// The resource name of a page kind's built-in template ("DEFPERSPAGE").
std::string_view BuiltInTemplateName(WebTemplate kind);

// The template of a page kind: the user's file while the kind's built-in
// switch is off, otherwise (or when the file gives no text) the built-in
// template with its labels in the current language. Empty when neither
// gives text: no page of that kind is written.
std::string ChooseTemplate(const WebSettings& settings, WebTemplate kind);

} // namespace kestrin
