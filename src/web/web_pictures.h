#pragma once

// The one picture of a person or a family on the web site: the attachment
// tagged for reports, shrunk into a JPEG thumbnail in the output folder,
// linked from the person page to an album page that shows it with its
// caption. Album pages are written as a side effect of the person page's
// picture tokens and of the immediate family table; once written, an album
// page is kept by later runs.

#include "model/records.h"
#include "web/web_context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// The box every web thumbnail fits into.
inline constexpr int32_t WebThumbnailBox = 300;

// Owner kinds of GetAlbumCaption.
inline constexpr int AlbumOwnerPerson = 1;
inline constexpr int AlbumOwnerFamily = 2;

// A person's thumbnail linked to the personal album page: the HTML, the
// image's size (0 x 0 when there is none) and the caption shown below it.
struct WebPictureLink
{
    std::string Link;
    int32_t Width = 0;
    int32_t Height = 0;
    std::string Caption;
};

// The first attachment of the person or family tagged for reports; null
// when there is none.
const GenAttach* FirstTaggedAttachment(const RecordStore& store, RecordId owner, bool family);

// Makes the person's thumbnail P{id}.jpg and, when it has none yet, the
// personal album page; with no usable picture but an album page left from
// an earlier run, the album button P{id}.gif links to that page. Empty when
// there is nothing to show. The picture is read and encoded once per run.
WebPictureLink MakePersonPictureLink(WebContext& context, RecordId person);

// Writes the family's thumbnail F{id}.jpg and album page F{id}A{ext} when
// the family has a tagged picture and no album page yet; nothing otherwise.
void MakeFamilyAlbum(WebContext& context, RecordId family);

// The caption of the owner's tagged attachment (the one its thumbnail comes
// from) as HTML; empty when none is tagged or the kind is neither a person
// nor a family. A cited source is linked and counted as cited by the run.
std::string GetAlbumCaption(WebContext& context, RecordId owner, int ownerKind);

// A plain or drop-shadow box around an image of the output folder, sized
// from the image; empty when the image cannot be read.
std::string MakePictureBox(WebContext& context, std::string_view imageName,
                           std::string_view caption, bool dropShadow);

// The boxes themselves, for an image already sized. Sizes the shadow
// strips would take below 0 are written as 0.
std::string PlainPictureBox(int32_t width, std::string_view pictureHtml, std::string_view caption);
std::string ShadowPictureBox(int32_t width, int32_t height, std::string_view pictureHtml,
                             std::string_view caption);

// Sets the handlers of LNK_PERPIX, LNK_PERPIXSH, ALBUM_PERPIX,
// ALBUM_PERPIXSH, ALBUM_FAMPIX and ALBUM_FAMPIXSH.
void InstallPictureTokens(WebTokenHandlers& handlers);

} // namespace kestrin
