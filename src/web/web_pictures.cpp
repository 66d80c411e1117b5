/*
 * Makes the web site's thumbnails, album pages and picture boxes. A person's link token leads to
 * MakePersonPictureLink, which writes the thumbnail, then the album page if the output folder has
 * none, and returns linked HTML that is put into a plain or shadowed box. Album tokens make no
 * picture: they measure the file already in the output folder, so the thumbnail must be written
 * before its album page is expanded. State that spans calls, such as the last link and the album
 * templates, sits in a WebPictureRun held by the context.
 */
#include "web/web_pictures.h"

#include "model/access.h"
#include "model/attachment_path.h"
#include "model/display_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "web/picture.h"
#include "web/template_engine.h"
#include "web/web_assets.h"
#include "web/web_evidence.h"
#include "web/web_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace kestrin {

// The run's memory of its pictures: the last person's link, so that the
// two picture tokens of one page read and encode the picture once; the
// families whose picture was tried; the album templates, read once.
struct WebPictureRun
{
    // 0 marks an empty slot, since MakePersonPictureLink never answers person 0 from memory.
    RecordId LinkPerson = 0;
    WebPictureLink Link;
    std::set<RecordId> FamiliesTried;
    // Slot 0 is the personal and slot 1 the family template. A slot without a value was not read
    // yet, while an empty string was read and means that no album page is written.
    std::array<std::optional<std::string>, 2> AlbumTemplates;
};

namespace {

constexpr int ThumbnailQuality = 60;
// Shadow strips are 8 pixels shorter than the picture's sides.
constexpr int32_t ShadowInset = 8;
constexpr std::string_view ViewAlbumResource = "VIEWALBUM";

WebPictureRun& PictureRunOf(WebContext& context)
{
    if (!context.PictureRun)
        context.PictureRun = std::make_shared<WebPictureRun>();
    return *context.PictureRun;
}

std::string IdName(char kind, RecordId id, std::string_view tail)
{
    return std::string(1, kind) + std::to_string(id) + std::string(tail);
}

std::string AlbumPageName(const WebContext& context, char kind, RecordId id)
{
    return RecordPageName(context.Settings, kind, id, "A");
}

// The error code keeps exists from throwing; a folder that cannot be queried counts as one without
// the file.
bool InOutputFolder(const WebContext& context, std::string_view name)
{
    std::error_code error;
    return std::filesystem::exists(context.OutputFolder / std::string(name), error);
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

std::string ImageTag(std::string_view imageName, PictureSize size)
{
    return "<img src=\"" + std::string(imageName) + "\" width=\"" + Number(size.Width) +
           "\" height=\"" + Number(size.Height) + "\" border=\"0\">";
}

std::string AlbumLink(const WebContext& context, RecordId person, std::string_view imageName,
                      PictureSize size)
{
    return "<a href=\"" + AlbumPageName(context, 'P', person) + "\"><img src=\"" +
           std::string(imageName) + "\" width=\"" + Number(size.Width) + "\" height=\"" +
           Number(size.Height) + "\" border=\"0\" title=\"Click to display personal album\"></a>";
}

// The caption of a tagged attachment: its detail as HTML, and a link to its
// source, whose page is written with it (once a run).
std::string AttachmentCaption(WebContext& context, const GenAttach& attach)
{
    std::string caption = MarkupToHtml(attach.Detail, true);
    // The caption of an existing attachment is thus never empty, which leaves an empty result of
    // GetAlbumCaption to mean that nothing is tagged or the kind is unknown.
    if (caption.empty())
        caption = "&nbsp;";
    if (attach.SourceID != 0) {
        const std::string id = std::to_string(attach.SourceID);
        caption += "&nbsp;[<a href=\"" + RecordPageName(context.Settings, 'S', attach.SourceID) +
                   "\">" + EscapeHtml(GetGeneralStr("STR_SOURCEABBREV")) + id + "</a>]";
        WriteSourcePage(context, attach.SourceID);
    }
    return caption;
}

// Shrinks the attachment's picture into the box and writes it as a JPEG
// under the name; its size, or none when any step failed.
std::optional<PictureSize> MakeThumbnail(WebContext& context, const GenAttach& attach,
                                         std::string_view imageName)
{
    if (context.Pictures == nullptr)
        return std::nullopt;
    const std::filesystem::path file =
        ResolveAttachmentName(attach.Filename, context.DatabaseFolder);
    const std::optional<Picture> picture =
        ThumbnailOfFile(*context.Pictures, file, {WebThumbnailBox, WebThumbnailBox});
    // A picture that cannot be read or encoded is noted with its path and reason, and the caller
    // goes on without it.
    if (!picture) {
        context.SkippedPictures.push_back({file.string(), context.Pictures->RefusalReason(file)});
        return std::nullopt;
    }
    // Taken from the shrunk picture, since the width and height in the HTML have to fit the
    // written JPEG, not the original.
    const PictureSize size = picture->Size();
    const std::optional<std::string> jpeg =
        context.Pictures->EncodeJpeg(*picture, ThumbnailQuality, true);
    if (!jpeg) {
        context.SkippedPictures.push_back({file.string(), GetMsgStr("MSG_PIXNOTENCODED")});
        return std::nullopt;
    }
    // A thumbnail that could not be written is among the run's failed writes.
    if (!WriteWebBinaryFile(context, imageName, *jpeg))
        return std::nullopt;
    return size;
}

void WriteAlbumPage(WebContext& context, char kind, RecordId id)
{
    const bool person = kind == 'P';
    // A reference to the cached slot, so the choice below is stored for later albums of the same
    // kind.
    std::optional<std::string>& pageTemplate = PictureRunOf(context).AlbumTemplates[person ? 0 : 1];
    if (!pageTemplate)
        pageTemplate = ChooseTemplate(context.Settings, person ? WebTemplate::PersonalAlbumPage
                                                               : WebTemplate::FamilyAlbumPage);
    if (pageTemplate->empty())
        return;
    // Expanding the page may run the album tokens, which read the thumbnail from the output
    // folder; callers therefore write the thumbnail first.
    const std::string page = person ? ExpandPersonalAlbumPage(context, *pageTemplate, id)
                                    : ExpandFamilyAlbumPage(context, *pageTemplate, id);
    WriteWebFile(context, AlbumPageName(context, kind, id), page);
}

// Three outcomes: a new thumbnail linked to the album, the album button when only an old album
// page exists, or an empty link.
WebPictureLink BuildPersonPictureLink(WebContext& context, RecordId person)
{
    WebPictureLink link;
    // Asked before anything is written, because the page made further down would otherwise pass
    // for one from earlier.
    const bool albumExisted = InOutputFolder(context, AlbumPageName(context, 'P', person));
    bool made = false;
    if (const GenAttach* attach = FirstTaggedAttachment(context.Store, person, false)) {
        const std::string imageName = IdName('P', person, ".jpg");
        if (const std::optional<PictureSize> size = MakeThumbnail(context, *attach, imageName)) {
            link.Caption = AttachmentCaption(context, *attach);
            link.Link = AlbumLink(context, person, imageName, *size);
            link.Width = size->Width;
            link.Height = size->Height;
            made = true;
        }
    }
    // An album page found in the folder is kept, though its thumbnail has just been written anew.
    if (made && !albumExisted)
        WriteAlbumPage(context, 'P', person);
    // Pictures is needed here to measure the button, so without it no link is made.
    if (!made && albumExisted && context.Pictures != nullptr) {
        // The old album page stays reachable through the album button.
        const std::string imageName = IdName('P', person, ".gif");
        const std::span<const unsigned char> button = FindWebResource(ViewAlbumResource);
        WriteWebBinaryFile(
            context, imageName,
            std::string_view(reinterpret_cast<const char*>(button.data()), button.size()));
        // The size is read back from the folder; if the button is not there or cannot be read, the
        // link stays empty.
        if (const std::optional<PictureSize> size =
                context.Pictures->ReadSize(context.OutputFolder / imageName)) {
            link.Caption = "&nbsp;";
            link.Link = AlbumLink(context, person, imageName, *size);
            link.Width = size->Width;
            link.Height = size->Height;
        }
    }
    return link;
}

// The box shows a thumbnail written earlier under the same name. GetAlbumCaption also has the page
// of a cited source written.
std::string AlbumBox(WebContext& context, RecordId id, bool family, bool dropShadow)
{
    std::string caption =
        GetAlbumCaption(context, id, family ? AlbumOwnerFamily : AlbumOwnerPerson);
    if (caption.empty())
        caption = "&nbsp;";
    return MakePictureBox(context, IdName(family ? 'F' : 'P', id, ".jpg"), caption, dropShadow);
}

std::string PersonLinkBox(WebContext& context, RecordId person, bool dropShadow)
{
    const WebPictureLink link = MakePersonPictureLink(context, person);
    if (link.Link.empty())
        return {};
    return dropShadow ? ShadowPictureBox(link.Width, link.Height, link.Link, link.Caption)
                      : PlainPictureBox(link.Width, link.Link, link.Caption);
}

} // namespace

// Attachments are searched in the store's order, and the tag may stand anywhere in Fileinfo.
// Thumbnail and caption both rely on this one choice, so they belong to the same attachment.
const GenAttach* FirstTaggedAttachment(const RecordStore& store, RecordId owner, bool family)
{
    const ATTACHMULTIMAP& attachments =
        family ? store.FamilyAttachments : store.PersonalAttachments;
    for (const auto& [key, attach] : attachments.Range(owner)) {
        if (attach.Fileinfo.find(ReportTag) != std::string::npos)
            return &attach;
    }
    return nullptr;
}

WebPictureLink MakePersonPictureLink(WebContext& context, RecordId person)
{
    WebPictureRun& run = PictureRunOf(context);
    // Memory holds one person: asking for 5, 5 and 7 builds twice, but a return to 5 builds again.
    // An empty link is remembered too, so a picture that failed is not retried for the second
    // token of the page.
    if (person != 0 && run.LinkPerson == person)
        return run.Link;
    WebPictureLink link = BuildPersonPictureLink(context, person);
    run.LinkPerson = person;
    run.Link = link;
    return link;
}

void MakeFamilyAlbum(WebContext& context, RecordId family)
{
    // An existing album page ends the work before anything is read, so here the thumbnail is not
    // renewed either, unlike a person's.
    if (InOutputFolder(context, AlbumPageName(context, 'F', family)))
        return;
    const GenAttach* attach = FirstTaggedAttachment(context.Store, family, true);
    if (attach == nullptr)
        return;
    // Both partners' pages ask: a picture that failed once is not read again.
    if (!PictureRunOf(context).FamiliesTried.insert(family).second)
        return;
    // No page is written for a failed thumbnail, as it would have no new picture to show.
    if (MakeThumbnail(context, *attach, IdName('F', family, ".jpg")))
        WriteAlbumPage(context, 'F', family);
}

std::string GetAlbumCaption(WebContext& context, RecordId owner, int ownerKind)
{
    if (ownerKind != AlbumOwnerPerson && ownerKind != AlbumOwnerFamily)
        return {};
    const GenAttach* attach =
        FirstTaggedAttachment(context.Store, owner, ownerKind == AlbumOwnerFamily);
    return attach != nullptr ? AttachmentCaption(context, *attach) : std::string();
}

std::string PlainPictureBox(int32_t width, std::string_view pictureHtml, std::string_view caption)
{
    return "<table border=\"0\" cellspacing=\"0\" width=\"" + Number(width) +
           "\">\n<tr valign=\"top\"><td class=\"ppix_pix\">" + std::string(pictureHtml) +
           "</td></tr>\n<tr valign=\"top\"><td class=\"ppix_detail\">" + std::string(caption) +
           "</td></tr>\n</table>\n";
}

// For a 300 by 200 picture the table is 304 wide, the right strip 4 by 192 and the bottom strip
// 292 by 4. The 8 missing pixels on each side are filled by the top right and bottom left corner
// images, which complete the strips to the picture's full height and width. A picture with a side
// under 8 gets a strip of length 0 there.
std::string ShadowPictureBox(int32_t width, int32_t height, std::string_view pictureHtml,
                             std::string_view caption)
{
    const std::string gfx(WebImageFolder);
    return "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"" + Number(width + 4) +
           "\">\n<tr><!-- The next is the \"box\" that gets a drop-shadow -->\n"
           "<td class=\"ppix_pix\" align=\"center\" valign=\"middle\" colspan=\"2\" "
           "rowspan=\"2\">" +
           std::string(pictureHtml) + "</td>\n<td><img src=\"" + gfx +
           "/ds_rt.gif\" width=\"4\" height=\"8\" border=\"0\"></td></tr>\n"
           "<!-- Next height is (picture height - 8) -->\n<tr><td width=\"4\"><img src=\"" +
           gfx + "/ds_r.gif\" width=\"4\" height=\"" + Number(std::max(0, height - ShadowInset)) +
           "\" border=\"0\"></td></tr>\n<tr><td><img src=\"" + gfx +
           "/ds_lb.gif\" width=\"8\" height=\"4\" border=\"0\"></td>\n"
           "<!-- Next width is (picture width - 8) -->\n<td><img src=\"" +
           gfx + "/ds_b.gif\" width=\"" + Number(std::max(0, width - ShadowInset)) +
           "\" height=\"4\" border=\"0\"></td>\n<td><img src=\"" + gfx +
           "/ds_rb.gif\" width=\"4\" height=\"4\" border=\"0\"></td></tr>\n"
           "<tr valign=\"top\"><td class=\"ppix_detail\" colspan=\"3\">" +
           std::string(caption) + "</td></tr>\n</table>";
}

std::string MakePictureBox(WebContext& context, std::string_view imageName,
                           std::string_view caption, bool dropShadow)
{
    if (context.Pictures == nullptr)
        return {};
    const std::optional<PictureSize> size =
        context.Pictures->ReadSize(context.OutputFolder / std::string(imageName));
    if (!size)
        return {};
    const std::string image = ImageTag(imageName, *size);
    return dropShadow ? ShadowPictureBox(size->Width, size->Height, image, caption)
                      : PlainPictureBox(size->Width, image, caption);
}

void InstallPictureTokens(WebTokenHandlers& handlers)
{
    using T = WebToken;
    handlers.Set(T::LNK_PERPIX, [](WebContext& context, uint32_t id, int32_t) {
        return PersonLinkBox(context, id, false);
    });
    handlers.Set(T::LNK_PERPIXSH, [](WebContext& context, uint32_t id, int32_t) {
        return PersonLinkBox(context, id, true);
    });
    // In the AlbumBox calls the first flag selects a family and the second the shadow.
    handlers.Set(T::ALBUM_PERPIX, [](WebContext& context, uint32_t id, int32_t) {
        return AlbumBox(context, id, false, false);
    });
    handlers.Set(T::ALBUM_PERPIXSH, [](WebContext& context, uint32_t id, int32_t) {
        return AlbumBox(context, id, false, true);
    });
    handlers.Set(T::ALBUM_FAMPIX, [](WebContext& context, uint32_t id, int32_t) {
        return AlbumBox(context, id, true, false);
    });
    handlers.Set(T::ALBUM_FAMPIXSH, [](WebContext& context, uint32_t id, int32_t) {
        return AlbumBox(context, id, true, true);
    });
}

} // namespace kestrin
