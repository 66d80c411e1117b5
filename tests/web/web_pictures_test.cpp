/*
 * Checks how tagged attachments become thumbnails, album pages and the links to them, with a fake
 * codec in place of real image work. A test fills the store and the database folder, makes a run
 * over them and expands tokens or calls the link functions. It then compares the returned markup
 * with the files in the site folder. The store and both folders belong to the fixture, while the
 * codec counters and the context belong to the run. A second run therefore starts fresh and knows
 * of earlier output only through the files on disk.
 */
#include "web/web_pictures.h"

#include "fake_picture_codec.h"
#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/template_engine.h"
#include "web/web_assets.h"
#include "web/web_commands.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The bar between the tokens lets a test split the two results, and a person without a usable
// picture expands to the bar alone.
constexpr std::string_view BothLinks = "<!--@LNK_PERPIX@-->|<!--@LNK_PERPIXSH@-->";

// A web run with the fake codec over a store kept by the test, so that two
// runs can write into one folder.
struct PictureRun
{
    // The context receives the clock, messages and progress members of this same object and a
    // pointer to its codec. They are declared before it so that they exist first and are destroyed
    // last. A copied run would still point into the one it was copied from.
    PictureRun(const RecordStore& store, const fs::path& out, const fs::path& databaseFolder,
               WebSettings settings = {})
        : Context(store, std::move(settings), out, Time, Messages, Steps)
    {
        InstallWebTokenHandlers(Context.Handlers);
        Context.Pictures = &Codec;
        Context.DatabaseFolder = databaseFolder;
    }
    FixedClock Time{ClockDateTime{2024, 5, 17, 12, 0, 0, 0}};
    ScriptedMessages Messages;
    NullProgress Steps;
    FakePictureCodec Codec;
    WebContext Context;
};

class WebPictures : public ::testing::Test
{
  protected:
    // The site folder has to exist before a run, since counting its entries throws on a missing
    // folder.
    WebPictures()
    {
        fs::create_directories(database / "pics");
        fs::create_directories(site);
    }

    // A tagged attachment of the picture file "pics/name" holding content.
    GenAttach& Tagged(RecordId owner, std::string_view name, std::string_view content,
                      bool family = false)
    {
        // The file goes under the database folder, while the attachment records only the path
        // relative to it. The run joins the two through its DatabaseFolder.
        WriteBytes(database / "pics" / std::string(name), content);
        GenAttach& attach = builder.Attachment(owner, "pics/" + std::string(name), family);
        // The tag in the file info is what makes an attachment count as the picture. Tests that
        // need an untagged one call the builder directly.
        attach.Fileinfo = "image/x-test|" + std::string(ReportTag);
        return attach;
    }

    std::string InSite(const std::string& name) const { return ReadBytes(site / name); }
    bool Exists(const std::string& name) const { return fs::exists(site / name); }
    size_t FilesInSite() const
    {
        // Counts the direct entries of the folder, and a subfolder counts as one too.
        return static_cast<size_t>(std::distance(fs::directory_iterator(site), {}));
    }

    // The two paths are derived from the root and the builder works on the store, so each has to
    // be declared after what it uses.
    test::TempFolder root;
    const fs::path database = root.Path() / "db";
    const fs::path site = root.Path() / "site";
    RecordStore store;
    StoreBuilder builder{store};
};

// Spells out the expected link by hand, so person 5 with .htm leads to P5A.htm. The image size is
// passed in, because the thumbnail and the album button differ.
std::string AlbumLinkHtml(RecordId person, std::string_view extension, std::string_view image,
                          int width, int height)
{
    return "<a href=\"P" + std::to_string(person) + "A" + std::string(extension) +
           "\"><img src=\"" + std::string(image) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) +
           "\" border=\"0\" title=\"Click to display personal album\"></a>";
}

TEST_F(WebPictures, PersonPictureGivesThumbnailLinkAndAlbumPage)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    // An untagged attachment comes first and has to be passed over. No file is written for it.
    builder.Attachment(ann, "pics/letter.txt");
    // At 1024 by 768 the width is brought down to 300, which makes the height 768 * 300 / 1024 =
    // 225.
    Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(1024, 768)).Detail =
        "At home & <script>alert(1)</script>";
    PictureRun run(store, site, database);
    const std::string page = ExpandPersonPage(run.Context, BothLinks, ann);
    const std::string id = std::to_string(ann);

    const std::string caption = GetAlbumCaption(run.Context, ann, AlbumOwnerPerson);
    // The caption is used below to build the expected page, so its escaping is checked here on its
    // own. Otherwise an unescaped caption would simply match itself.
    EXPECT_NE(caption.find("At home &amp; &lt;script&gt;"), std::string::npos) << caption;
    const std::string link = AlbumLinkHtml(ann, ".htm", "P" + id + ".jpg", 300, 225);
    const std::string plain = "<table border=\"0\" cellspacing=\"0\" width=\"300\">\n"
                              "<tr valign=\"top\"><td class=\"ppix_pix\">" +
                              link + "</td></tr>\n<tr valign=\"top\"><td class=\"ppix_detail\">" +
                              caption + "</td></tr>\n</table>\n";
    // This has to hold before going on, because the second half is cut out by the length of the
    // first plus one for the bar.
    ASSERT_TRUE(page.starts_with(plain + "|")) << page;
    const std::string shadow = page.substr(plain.size() + 1);
    EXPECT_EQ(shadow, ShadowPictureBox(300, 225, link, caption));
    // The box above is compared with the result of the same library function, so its sizes are
    // also checked as literals: 300 + 4 = 304 for the width, and 225 - 8 = 217 and 300 - 8 = 292
    // for the shadow edges.
    for (const char* piece : {"width=\"304\"", "gfx/ds_r.gif\" width=\"4\" height=\"217\"",
                              "gfx/ds_b.gif\" width=\"292\" height=\"4\"", "colspan=\"3\""})
        EXPECT_NE(shadow.find(piece), std::string::npos) << piece;

    // Both tokens share one reading and one encoding of the picture.
    EXPECT_EQ(run.Codec.Loads, 1);
    EXPECT_EQ(run.Codec.Encodes, 1);
    EXPECT_EQ(InSite("P" + id + ".jpg"), "JPG 300 225");
    const std::string album = InSite("P" + id + "A.htm");
    EXPECT_NE(album.find("<img src=\"P" + id + ".jpg\" width=\"300\" height=\"225\" border=\"0\">"),
              std::string::npos)
        << album;
    EXPECT_NE(album.find(caption), std::string::npos);
    EXPECT_NE(album.find("Ann"), std::string::npos);
    EXPECT_NE(album.find("\r\n"), std::string::npos);
    EXPECT_EQ((page + album).find("<script>"), std::string::npos);
    // Just the thumbnail and the album page.
    EXPECT_EQ(FilesInSite(), 2u);
}

TEST_F(WebPictures, ThumbnailAndCaptionComeFromTheFirstTaggedAttachment)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    // A tall picture is limited by its height: 640 becomes 300 and 480 becomes 225. The second
    // picture would give 300 by 200, so the size alone shows which one was taken.
    Tagged(ann, "first.pic", FakePictureCodec::PictureFile(480, 640)).Detail = "First";
    Tagged(ann, "second.pic", FakePictureCodec::PictureFile(900, 600)).Detail = "Second";
    PictureRun run(store, site, database);
    const WebPictureLink link = MakePersonPictureLink(run.Context, ann);
    EXPECT_EQ(link.Width, 225);
    EXPECT_EQ(link.Height, 300);
    EXPECT_EQ(link.Caption, GetAlbumCaption(run.Context, ann, AlbumOwnerPerson));
    EXPECT_NE(link.Caption.find("First"), std::string::npos);
    const std::string album = InSite("P" + std::to_string(ann) + "A.htm");
    EXPECT_NE(album.find("First"), std::string::npos);
    EXPECT_EQ(album.find("Second"), std::string::npos);
    EXPECT_EQ(GetAlbumCaption(run.Context, ann, 3), "");
}

TEST_F(WebPictures, SourceOnlyCaptionAndPageExtension)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    // With no detail text the caption consists of the source link alone. No source record 7 is
    // made here, and the link is still formed from the number.
    store.SetSourceId(Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(200, 150)), 7);
    const std::string id = std::to_string(ann);
    // Both passes write to the same folder. The album pages differ in extension, but the thumbnail
    // name is the same. At 200 by 150 the picture already fits and is not enlarged.
    for (const std::string extension : {".htm", ".html"}) {
        WebSettings settings;
        if (extension == ".html")
            settings.Style.Options |= web_options::HtmlExtension;
        PictureRun run(store, site, database, settings);
        const WebPictureLink link = MakePersonPictureLink(run.Context, ann);
        EXPECT_EQ(link.Caption, "&nbsp;&nbsp;[<a href=\"S7" + extension + "\">S7</a>]");
        EXPECT_EQ(link.Link, AlbumLinkHtml(ann, extension, "P" + id + ".jpg", 200, 150));
        EXPECT_TRUE(Exists("P" + id + "A" + extension)) << extension;
        EXPECT_TRUE(run.Context.CitedSources.contains(7));
    }
}

TEST_F(WebPictures, NoUsablePictureWritesNothing)
{
    const RecordId untagged = builder.Man("Un", "Tagged");
    // This file is a valid picture, so the missing tag is the one thing that rules it out.
    WriteBytes(database / "pics" / "plain.pic", FakePictureCodec::PictureFile(50, 50));
    builder.Attachment(untagged, "pics/plain.pic");
    const RecordId damaged = builder.Man("Dam", "Aged");
    Tagged(damaged, "damaged.pic", "no picture");
    const RecordId missing = builder.Man("Miss", "Ing");
    builder.Attachment(missing, "pics/gone.pic").Fileinfo = std::string(ReportTag);
    // So wide that the thumbnail would be 0 pixels high.
    const RecordId thin = builder.Man("Th", "In");
    // Scaled to a width of 300, the height would be 10 * 300 / 10000 = 0.3, which leaves no whole
    // pixel.
    Tagged(thin, "thin.pic", FakePictureCodec::PictureFile(10000, 10));
    PictureRun run(store, site, database);
    for (const RecordId person : {untagged, damaged, missing, thin}) {
        EXPECT_EQ(ExpandPersonPage(run.Context, BothLinks, person), "|") << person;
        EXPECT_EQ(ExpandPersonalAlbumPage(run.Context, "<!--@ALBUM_PERPIX@-->", person), "");
    }
    EXPECT_EQ(FilesInSite(), 0u);
    // Having no usable picture is not counted as a failed write.
    EXPECT_TRUE(run.Context.FailedWrites.empty());
}

TEST_F(WebPictures, DeletedPictureWithAnOldAlbumShowsTheAlbumButton)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(640, 480)).Detail = "Caption";
    const std::string id = std::to_string(ann);
    {
        // The inner scope ends the first run, so the second can learn of the album only from the
        // file left in the site folder.
        PictureRun first(store, site, database);
        ASSERT_FALSE(MakePersonPictureLink(first.Context, ann).Link.empty());
    }
    const std::string album = InSite("P" + id + "A.htm");
    fs::remove(database / "pics" / "ann.pic");

    PictureRun run(store, site, database);
    const std::string button = "P" + id + ".gif";
    // Without a picture the link shows a button of 182 by 73 that still leads to the old album,
    // and a blank takes the place of the caption.
    EXPECT_EQ(ExpandPersonPage(run.Context, "<!--@LNK_PERPIX@-->", ann),
              PlainPictureBox(182, AlbumLinkHtml(ann, ".htm", button, 182, 73), "&nbsp;"));
    const std::span<const unsigned char> resource = FindWebResource("VIEWALBUM");
    EXPECT_EQ(InSite(button),
              std::string(reinterpret_cast<const char*>(resource.data()), resource.size()));
    // The old album page is left byte for byte as it was.
    EXPECT_EQ(InSite("P" + id + "A.htm"), album);
}

TEST_F(WebPictures, AlbumPageFromAnEarlierRunIsKept)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    GenAttach& attach = Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(640, 480));
    attach.Detail = "Old caption";
    const std::string id = std::to_string(ann);
    {
        PictureRun first(store, site, database);
        MakePersonPictureLink(first.Context, ann);
    }
    const std::string album = InSite("P" + id + "A.htm");
    attach.Detail = "New caption";
    // Both the caption and the picture change between the runs, so the checks below can tell what
    // is made again from what is kept.
    WriteBytes(database / "pics" / "ann.pic", FakePictureCodec::PictureFile(900, 600));

    PictureRun run(store, site, database);
    const WebPictureLink link = MakePersonPictureLink(run.Context, ann);
    EXPECT_NE(link.Caption.find("New caption"), std::string::npos);
    // The thumbnail is made again from the new picture, 900 by 600 giving 300 by 200, while the
    // existing album page keeps its old content.
    EXPECT_EQ(InSite("P" + id + ".jpg"), "JPG 300 200");
    EXPECT_EQ(InSite("P" + id + "A.htm"), album);
}

TEST_F(WebPictures, NarrowPictureGivesNoNegativeSizes)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(6, 5));
    PictureRun run(store, site, database);
    const std::string box = ExpandPersonPage(run.Context, "<!--@LNK_PERPIXSH@-->", ann);
    // The box is 6 + 4 = 10 wide. The shadow edges would be 5 - 8 = -3 and 6 - 8 = -2, and both
    // are held at 0.
    EXPECT_NE(box.find("width=\"10\""), std::string::npos) << box;
    EXPECT_NE(box.find("ds_r.gif\" width=\"4\" height=\"0\""), std::string::npos) << box;
    EXPECT_NE(box.find("ds_b.gif\" width=\"0\""), std::string::npos) << box;
    // A quote followed by a minus sign would be the start of a negative attribute value.
    EXPECT_EQ(box.find("\"-"), std::string::npos) << box;
}

TEST_F(WebPictures, FamilyAlbumIsWrittenOnceAndAFailedPictureNotRetried)
{
    const RecordId man = builder.Man("Tom", "Lee");
    const RecordId woman = builder.Woman("Ann", "Lee");
    const RecordId family = builder.Family(man, woman);
    Tagged(family, "family.pic", FakePictureCodec::PictureFile(640, 480), true).Detail = "Wedding";
    const RecordId other = builder.Family(builder.Man("Bob", "Ray"), 0);
    Tagged(other, "broken.pic", "damaged", true);
    const RecordId untagged = builder.Family(builder.Man("Al", "Ray"), 0);

    PictureRun run(store, site, database);
    for (int call = 0; call < 2; ++call) {
        for (const RecordId id : {family, other, untagged})
            MakeFamilyAlbum(run.Context, id);
    }
    // Two passes over three families give two loads, one for the good picture and one for the
    // damaged one. Trying again on the second pass would make it four, and the untagged family
    // never reaches the codec.
    EXPECT_EQ(run.Codec.Loads, 2);
    const std::string id = std::to_string(family);
    EXPECT_EQ(InSite("F" + id + ".jpg"), "JPG 300 225");
    const std::string album = InSite("F" + id + "A.htm");
    EXPECT_NE(album.find("<img src=\"F" + id + ".jpg\" width=\"300\" height=\"225\""),
              std::string::npos)
        << album;
    EXPECT_NE(album.find("Wedding"), std::string::npos);
    EXPECT_NE(album.find("Tom"), std::string::npos);
    EXPECT_EQ(FilesInSite(), 2u);
}

TEST_F(WebPictures, FailedThumbnailSaveIsCountedAndWritesNoAlbum)
{
    const RecordId ann = builder.Woman("Ann", "Lee");
    Tagged(ann, "ann.pic", FakePictureCodec::PictureFile(640, 480));
    const std::string thumbnail = "P" + std::to_string(ann) + ".jpg";
    // A folder that already has the thumbnail's name makes the save fail.
    fs::create_directory(site / thumbnail);
    PictureRun run(store, site, database);
    EXPECT_EQ(MakePersonPictureLink(run.Context, ann).Link, "");
    // The size has to be certain before the first entry is read below.
    ASSERT_EQ(run.Context.FailedWrites.size(), 1u);
    EXPECT_EQ(run.Context.FailedWrites[0].Name, thumbnail);
    EXPECT_FALSE(Exists("P" + std::to_string(ann) + "A.htm"));
}

} // namespace
} // namespace kestrin
