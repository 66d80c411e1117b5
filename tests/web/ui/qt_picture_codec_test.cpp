/*
 * Exercises the Qt picture codec, from single calls up to whole web site runs. The helpers ahead
 * of the test class make the input: sample files, painted images, and PNG byte strings put
 * together by hand with valid checksums. The codec is either called directly or put into a web
 * context by QtPictureRun, which writes pages and thumbnails, named after record ids, to a
 * temporary folder. The tests then read those files back and judge sizes, colours and JPEG
 * markers. People and attachments go into the store before the run that reads it.
 */
#include "support/qtest_registry.h"
#include "web/ui/qt_picture_codec.h"

#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "web/site_checks.h"
#include "web/web_album_index.h"
#include "web/web_commands.h"
#include "web/web_fixture.h"
#include "web/web_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

fs::path TestPicture(const char* name)
{
    return fs::path(KESTRIN_TESTDATA_DIR) / "gedcom" / name;
}

constexpr const char* PictureFiles[] = {"ImgFile.BMP", "ImgFile.GIF", "ImgFile.JPG", "ImgFile.PNG"};

// A web run with the Qt codec into a folder.
struct QtPictureRun
{
    // Context is handed Time, Messages and Steps, and members are built in the order of their
    // declaration, so it has to stay the last one. Context.Pictures points at Codec in this same
    // object, so a run has to stay where it was built.
    QtPictureRun(const RecordStore& store, const fs::path& out)
        : Context(store, WebSettings{}, out, Time, Messages, Steps)
    {
        InstallWebTokenHandlers(Context.Handlers);
        Context.Pictures = &Codec;
    }
    FixedClock Time{ClockDateTime{2024, 5, 17, 12, 0, 0, 0}};
    ScriptedMessages Messages;
    NullProgress Steps;
    QtPictureCodec Codec;
    WebContext Context;
};

// Stores the path as given, so a bare name such as zola.png stays relative. The caller can still
// set Detail through the returned reference.
GenAttach& TagPicture(StoreBuilder& builder, RecordId owner, const fs::path& file,
                      bool family = false)
{
    GenAttach& attach = builder.Attachment(owner, file.string(), family);
    attach.Fileinfo = std::string(ReportTag);
    return attach;
}

// FF D8 opens a JPEG, FF C2 starts a progressive frame and FF C0 a baseline one. The bytes are
// searched without parsing segments; in compressed scan data an FF is followed by a stuffed 00 or
// a restart marker, so image data cannot imitate either frame marker.
bool IsProgressiveJpeg(const std::string& bytes)
{
    return bytes.starts_with("\xFF\xD8") && bytes.find("\xFF\xC2") != std::string::npos &&
           bytes.find("\xFF\xC0") == std::string::npos;
}

// Takes the size from the header without decoding the pixels. Bytes that Qt cannot read give an
// invalid QSize, which equals none of the expected sizes.
QSize SizeOf(const std::string& bytes)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

std::string PngBytes(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

// The CRC-32 that PNG chunks carry: start with 32 one bits, feed each byte low bit first, invert
// at the end. Empty input returns 0.
uint32_t Crc32(std::string_view bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a char above 7F may be negative, and its sign extension would flip the
        // upper 24 bits too.
        crc ^= static_cast<uint8_t>(c);
        // 0u - (crc & 1u) is a mask: all ones when the lowest bit is set, zero otherwise. The
        // polynomial is thus mixed in just when a one bit is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the high byte first: 20000 is 0x4E20 and gives 00 00 4E 20. The braces
// build a string of exactly four characters, zero bytes included.
std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why body joins the two. A chunk takes 12 bytes more than its
// data, so an empty IEND is 12 bytes long.
std::string PngChunk(std::string_view type, std::string_view data)
{
    const std::string body = std::string(type) + std::string(data);
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(Crc32(body));
}

// A photograph-like picture: smooth colours, hard edges and fine stripes.
QImage PhotographLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red rises with x and green with y, from 0 to at most 254. Blue flips between 60 and 190 in
    // cells 3 pixels wide and 5 high: at (0, 0) the sum is 0 and gives 60, at (3, 0) it is 1 and
    // gives 190, at (3, 5) it is 2 and gives 60 again.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x / 3 + y / 5) % 2 == 0 ? 60 : 190);
    }
    QPainter painter(&image);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return image;
}

// The mean and the largest difference of two pictures' bytes.
std::pair<double, int> Difference(const Picture& a, const Picture& b)
{
    // Both pictures must have the same size, as one count taken from a serves as the limit for
    // both, and at least one byte, as the sum is divided by it.
    const size_t count = a.RowBytes() * static_cast<size_t>(a.Height);
    double sum = 0;
    int largest = 0;
    for (size_t i = 0; i < count; ++i) {
        const int difference = std::abs(a.Rgb[i] - b.Rgb[i]);
        sum += difference;
        largest = std::max(largest, difference);
    }
    return {sum / static_cast<double>(count), largest};
}

} // namespace

class QtPictureCodecTest : public QObject
{
    Q_OBJECT

  private slots:
    void ThumbnailOfEachFormatIsAProgressiveJpeg()
    {
        test::TempFolder site;
        RecordStore store;
        StoreBuilder builder(store);
        std::vector<RecordId> people;
        for (const char* name : PictureFiles) {
            people.push_back(builder.Man(name, "Picture"));
            TagPicture(builder, people.back(), TestPicture(name));
        }
        QtPictureRun run(store, site.Path());
        for (size_t i = 0; i < people.size(); ++i) {
            // Making the link also writes the thumbnail into the site folder, which is why the
            // JPEG can be read right after. The size in the link is checked apart from the size in
            // the file's own header.
            const WebPictureLink link = MakePersonPictureLink(run.Context, people[i]);
            QCOMPARE(link.Width, 100);
            QCOMPARE(link.Height, 100);
            const std::string jpeg =
                ReadBytes(site.Path() / ("P" + std::to_string(people[i]) + ".jpg"));
            QVERIFY2(IsProgressiveJpeg(jpeg), PictureFiles[i]);
            QCOMPARE(SizeOf(jpeg), QSize(100, 100));
        }
    }

    void LargePictureShrinksAndKeepsItsColours()
    {
        test::TempFolder folder;
        // Red on the left, see-through on the right: laid over white.
        QImage image(640, 480, QImage::Format_ARGB32);
        // A QImage made from a size starts with undefined pixels, so the half that is not painted
        // needs this fill.
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(0, 0, 320, 480, Qt::red);
        const fs::path file = folder.Path() / "large.png";
        WriteBytes(file, PngBytes(image));

        const QtPictureCodec codec;
        const std::optional<Picture> picture = codec.Load(file);
        QVERIFY(picture.has_value());
        QCOMPARE(picture->Size(), (PictureSize{640, 480}));
        // The width is the tighter side: 300 / 640 applied to 480 gives 225.
        const PictureSize size = ThumbnailSize(640, 480, 300, 300);
        const Picture thumbnail = ResizeLanczos3(*picture, size.Width, size.Height);
        const std::optional<std::string> jpeg = codec.EncodeJpeg(thumbnail, 60, true);
        QVERIFY(jpeg.has_value());
        QVERIFY(IsProgressiveJpeg(*jpeg));
        const QImage back = QImage::fromData(QByteArray::fromStdString(*jpeg), "JPG");
        QCOMPARE(back.size(), QSize(300, 225));
        const auto near = [](QRgb pixel, int red, int green, int blue) {
            return std::abs(qRed(pixel) - red) <= 12 && std::abs(qGreen(pixel) - green) <= 12 &&
                   std::abs(qBlue(pixel) - blue) <= 12;
        };
        // The colour edge at x = 320 falls on 150 in the thumbnail. Columns 40 and 260 lie more
        // than 100 pixels away from it, so the filter and the JPEG blocks at the edge do not reach
        // them; the tolerance of 12 covers the remaining JPEG loss.
        QVERIFY(near(back.pixel(40, 100), 255, 0, 0));
        QVERIFY(near(back.pixel(260, 100), 255, 255, 255));
        QCOMPARE(codec.ReadSize(file), (std::optional<PictureSize>{PictureSize{640, 480}}));
    }

    // A JPEG shrunk as it is decoded gives nearly the thumbnail of the
    // full-size read: at 1/2, at 1/4 with odd sides, at 1/8, turned by its
    // orientation tag; other formats give the same bytes.
    void ThumbnailOfAShrunkDecodeMatchesTheFullSizeOne()
    {
        test::TempFolder folder;
        // Halvings is used as a shift on the full sides. In the JPEG rows the longer side is
        // expected at 800, 640, 600 and 800, still at least twice the thumbnail's 300; one halving
        // more would leave 400, 320, 300 and 400. Thumbnail is the fit into a 300 x 300 box: 300 *
        // 1703 / 2561 is about 199.49, and 199 is expected.
        struct Case
        {
            QSize Size;
            const char* Format;
            QImageIOHandler::Transformation Turn;
            int Halvings;
            QSize Thumbnail;
        };
        const Case cases[] = {
            {{1600, 1200}, "JPG", QImageIOHandler::TransformationNone, 1, {300, 225}},
            {{2561, 1703}, "JPG", QImageIOHandler::TransformationNone, 2, {300, 199}},
            {{4800, 400}, "JPG", QImageIOHandler::TransformationNone, 3, {300, 25}},
            {{1600, 1200}, "JPG", QImageIOHandler::TransformationRotate90, 1, {225, 300}},
            {{1600, 1200}, "PNG", QImageIOHandler::TransformationNone, 0, {300, 225}},
        };
        const QtPictureCodec codec;
        const PictureSize box{300, 300};
        int made = 0;
        for (const Case& c : cases) {
            const fs::path file =
                folder.Path() / ("picture" + std::to_string(made++) + "." + c.Format);
            QImageWriter writer(QString::fromStdString(file.string()), c.Format);
            writer.setQuality(90);
            writer.setTransformation(c.Turn);
            QVERIFY(writer.write(PhotographLike(c.Size.width(), c.Size.height())));
            const std::optional<ThumbnailSource> read = codec.LoadForThumbnail(file, box);
            QVERIFY(read.has_value());
            // Sizes are reported for the picture as it is seen, so a quarter turn swaps the
            // expected sides to 1200 x 1600.
            const QSize full =
                c.Turn == QImageIOHandler::TransformationRotate90 ? c.Size.transposed() : c.Size;
            QCOMPARE(read->FullSize, (PictureSize{full.width(), full.height()}));
            // Within a pixel of the halved sides (a shrunk side keeps the
            // picture's ratio).
            QVERIFY(std::abs(read->Pixels.Width - (full.width() >> c.Halvings)) <= 1);
            QVERIFY(std::abs(read->Pixels.Height - (full.height() >> c.Halvings)) <= 1);
            const std::optional<Picture> shrunk = ThumbnailOfFile(codec, file, box);
            const std::optional<Picture> plain = ThumbnailOfFullPicture(codec, file, box);
            QVERIFY(shrunk && plain);
            QCOMPARE(shrunk->Size(), (PictureSize{c.Thumbnail.width(), c.Thumbnail.height()}));
            // Difference needs equal sizes, so this comparison has to come before it.
            QCOMPARE(plain->Size(), shrunk->Size());
            // A JPEG may differ here and there, but by less than 1 of 255 on average. The PNG is
            // not halved while it is read, so its two thumbnails must match byte for byte.
            const auto [mean, largest] = Difference(*shrunk, *plain);
            if (std::string_view(c.Format) == "PNG")
                QCOMPARE(largest, 0);
            QVERIFY2(mean < 1.0, file.c_str());
        }
    }

    void DamagedFilesGiveNoPicture()
    {
        test::TempFolder folder;
        const QtPictureCodec codec;
        std::vector<fs::path> bad;
        for (const char* name : PictureFiles) {
            const std::string bytes = ReadBytes(TestPicture(name));
            const fs::path cut = folder.Path() / (std::string("cut-") + name);
            // The start survives and the data ends early: a file of 300 bytes keeps its first 200.
            WriteBytes(cut, bytes.substr(0, bytes.size() * 2 / 3));
            bad.push_back(cut);
            // The signature kept, the header behind it overwritten.
            std::string damaged = bytes;
            for (size_t i = 4; i < 40 && i < damaged.size(); ++i)
                damaged[i] = static_cast<char>(0xA5);
            const fs::path corrupt = folder.Path() / (std::string("corrupt-") + name);
            WriteBytes(corrupt, damaged);
            bad.push_back(corrupt);
        }
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. A codec that opened it the plain way would hang the test instead of failing
        // it.
        const fs::path fifo = folder.Path() / "fifo.jpg";
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        bad.push_back(fifo);
        bad.push_back(folder.Path() / "missing.jpg");
        bad.push_back(folder.Path());
        const fs::path text = folder.Path() / "text.png";
        WriteBytes(text, "not a picture");
        bad.push_back(text);
        // A whole PNG whose header asks for 120 million pixels.
        std::string ihdr = BigEndian(20000) + BigEndian(6000);
        // The length is passed because the literal holds zero bytes, at the first of which a plain
        // C string would end.
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        const fs::path huge = folder.Path() / "huge.png";
        WriteBytes(huge, std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr) +
                             PngChunk("IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) +
                             PngChunk("IEND", ""));
        bad.push_back(huge);
        // A whole GIF of 43 bytes that claims 18,220 x 1,353 pixels: within
        // the pixel limit, far beyond what its bytes could hold.
        std::string gif = "GIF89a";
        // GIF stores numbers with the low byte first, unlike PNG: 2C 47 is 0x472C or 18,220, and
        // 49 05 is 0x0549 or 1,353. Together they claim about 24.7 million pixels.
        gif += std::string("\x2C\x47\x49\x05\x80\x00\x00", 7); // size, 2-colour table
        gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
        gif += std::string("\x2C\x00\x00\x00\x00\x2C\x47\x49\x05\x00", 10);
        gif += std::string("\x02\x0A\x84\x8F\xA9\xCB\xED\x0F\xA3\x9C\xB4\x8B\x00\x3B", 14);
        QCOMPARE(gif.size(), size_t{43});
        const fs::path claims = folder.Path() / "claims.gif";
        WriteBytes(claims, gif);
        // ReadSize reports what the header claims, even for a file that Load refuses.
        QVERIFY(codec.ReadSize(claims) == (std::optional<PictureSize>{{18220, 1353}}));
        bad.push_back(claims);
        for (const fs::path& file : bad)
            QVERIFY2(!codec.Load(file).has_value(), file.c_str());
        QVERIFY(!codec.ReadSize(fifo).has_value());
        QVERIFY(!codec.EncodeJpeg(Picture{}, 60, true).has_value());
    }

    // Camera-sized pictures give thumbnails, decoded no larger than four
    // times the thumbnail's sides (a PNG is shrunk by Qt right after its
    // full-size decode, a JPEG while it decodes), although their full-size
    // pixels are beyond Qt's default allocation limit; a picture left out
    // is named in the closing message with the reason.
    void LargePicturesShrinkAndSkippedOnesAreNamed()
    {
        test::TempFolder site;
        test::TempFolder pictures;
        // Red on the left half, white on the right: a small one made here,
        // the camera-sized ones (a 35-megapixel PNG, a 50-megapixel JPEG)
        // kept zlib-packed in the source tree.
        const auto write = [&pictures](const char* name, int width, int height) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
            const fs::path file = pictures.Path() / name;
            return image.save(QString::fromStdString(file.string())) ? file : fs::path();
        };
        // qUncompress expects a 4-byte length ahead of the zlib data, as qCompress writes it, and
        // returns an empty array for damaged input.
        const auto unpack = [&pictures](const char* name) {
            const fs::path packed = fs::path(KESTRIN_SOURCE_DIR_DEFAULT) / "tests/web/data" /
                                    (std::string(name) + ".qz");
            const QByteArray bytes = qUncompress(QByteArray::fromStdString(ReadBytes(packed)));
            const fs::path file = pictures.Path() / name;
            WriteBytes(file, bytes.toStdString());
            return bytes.isEmpty() ? fs::path() : file;
        };
        // A whole PNG whose header claims 100 million pixels in 65 bytes.
        const fs::path claims = pictures.Path() / "claims.png";
        // 8 bytes of signature, 25 of IHDR, 20 of IDAT and 12 of IEND make the 65 that the
        // expected reason quotes.
        WriteBytes(claims,
                   std::string("\x89PNG\r\n\x1A\n", 8) +
                       PngChunk("IHDR", BigEndian(10000) + BigEndian(10000) +
                                            std::string("\x08\x02\x00\x00\x00", 5)) +
                       PngChunk("IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) +
                       PngChunk("IEND", ""));
        const fs::path cut = pictures.Path() / "cut.jpg";
        const std::string jpeg = ReadBytes(TestPicture("ImgFile.JPG"));
        WriteBytes(cut, jpeg.substr(0, jpeg.size() / 2));
        struct Case
        {
            fs::path File;
            QSize Thumbnail; // empty: left out
            // Null for a picture that gets a thumbnail, otherwise a part of the closing message.
            // Three rows carry a reason, the count that message must state.
            const char* Reason;
        };
        const Case cases[] = {
            {write("small.png", 640, 480), {300, 225}, nullptr},
            {unpack("camera-7000x5000.png"), {300, 214}, nullptr},
            {unpack("camera-8192x6144.jpg"), {300, 225}, nullptr},
            {claims, {}, "claims 10000 x 10000 pixels, more than its 65 bytes can hold"},
            {cut, {}, "the file is cut off or damaged"},
            {pictures.Path() / "gone.jpg", {}, "the file does not exist"},
        };
        RecordStore store;
        StoreBuilder builder(store);
        std::vector<RecordId> people;
        for (const Case& c : cases) {
            QVERIFY(!c.File.empty());
            people.push_back(builder.Person("Ann", "Grey"));
            TagPicture(builder, people.back(), c.File);
        }
        QtPictureRun run(store, site.Path());
        GenerateCompleteWebSite(run.Context);
        const std::string closing = run.Messages.LastText();
        QVERIFY2(closing.starts_with("Complete web site generated\n\n3 pictures were left out"),
                 closing.c_str());
        const PictureSize box{WebThumbnailBox, WebThumbnailBox};
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const fs::path thumbnail = site.Path() / ("P" + std::to_string(people[i]) + ".jpg");
            if (c.Reason != nullptr) {
                const std::string named = c.File.string() + " (";
                QVERIFY2(closing.find(named) != std::string::npos, named.c_str());
                QVERIFY2(closing.find(c.Reason) != std::string::npos, closing.c_str());
                QVERIFY(!fs::exists(thumbnail));
                continue;
            }
            QVERIFY2(closing.find(c.File.string()) == std::string::npos, c.File.c_str());
            QCOMPARE(SizeOf(ReadBytes(thumbnail)), c.Thumbnail);
            const QImage back(QString::fromStdString(thumbnail.string()));
            // Red and white both have a high red channel, so green tells them apart: low on the
            // left, high 10 pixels from the right edge.
            QVERIFY(qRed(back.pixel(10, 10)) > 200 && qGreen(back.pixel(10, 10)) < 60);
            QVERIFY(qGreen(back.pixel(back.width() - 10, 10)) > 200);
            const std::optional<ThumbnailSource> read = run.Codec.LoadForThumbnail(c.File, box);
            QVERIFY(read.has_value());
            // For a thumbnail 300 wide this means under 1200. A JPEG 8192 wide passes when halved
            // three times, to 1024, and would fail when halved twice, to 2048.
            QVERIFY(read->Pixels.Width < 4 * c.Thumbnail.width());
            QVERIFY(read->Pixels.Height < 4 * c.Thumbnail.height());
        }
    }

    // The fixture's site with pictures of people and families, then again
    // after one picture was deleted: every page valid, every link in place,
    // and in Chromium every thumbnail, album button and shadow strip loads
    // at the size its page gives it.
    void PictureSiteHoldsTogether()
    {
        test::TempFolder site;
        test::TempFolder pictures;
        RecordStore store;
        const WebFixture f = BuildWebFixture(store);
        StoreBuilder builder(store);
        const auto write = [&pictures](const char* name, int width, int height) {
            const fs::path file = pictures.Path() / name;
            QImageWriter writer(QString::fromStdString(file.string()));
            writer.write(PhotographLike(width, height));
            return file;
        };
        TagPicture(builder, f.Aaron, write("aaron.jpg", 640, 480)).Detail = "John <i>aged</i> 5";
        // Named from the database's folder; deleted before the second run.
        const fs::path zola = write("zola.png", 120, 90);
        TagPicture(builder, f.Zola, "zola.png");
        TagPicture(builder, f.HartAnna, write("wedding.jpg", 500, 800), true).Detail = "Wedding";
        TagPicture(builder, f.OstFamily, write("ost.png", 200, 100), true);
        const auto name = [](char kind, RecordId id, const char* tail) {
            return std::string(1, kind) + std::to_string(id) + tail;
        };

        // Both passes write into the same site folder, so the second works on top of the first
        // one's pages and thumbnails.
        for (int pass = 0; pass < 2; ++pass) {
            QtPictureRun run(store, site.Path());
            // Has to be set before the site is made, since Zola's picture is stored as a bare file
            // name.
            run.Context.DatabaseFolder = pictures.Path();
            GenerateCompleteWebSite(run.Context);
            QVERIFY(run.Context.FailedWrites.empty());
            const std::vector<std::string> faults = test::CheckSite(site.Path());
            for (const std::string& fault : faults)
                qWarning("%s", fault.c_str());
            QVERIFY(faults.empty());
            const std::string albums = ReadBytes(site.Path() / "albums.htm");
            for (const std::string& page :
                 {name('P', f.Aaron, "A.htm"), name('P', f.Zola, "A.htm"),
                  name('F', f.HartAnna, "A.htm"), name('F', f.OstFamily, "A.htm")})
                QVERIFY2(albums.find(page) != std::string::npos, page.c_str());
            fs::remove(zola);
        }
        const std::string zolaPage = ReadBytes(site.Path() / name('P', f.Zola, ".htm"));
        // With the source picture gone, the person's page shows a GIF of 182 x 73 in place of the
        // JPEG.
        QVERIFY(zolaPage.find(name('P', f.Zola, ".gif\" width=\"182\" height=\"73\"")) !=
                std::string::npos);

        if (!test::ProgramOnPath("chromium"))
            QSKIP("chromium is not installed");
        std::vector<std::string> pages = {"albums.htm"};
        for (const RecordId id : {f.Aaron, f.Zola, f.Hart, f.AnnaSmith, f.KarlOst})
            pages.push_back(name('P', id, ".htm"));
        for (const std::string& album :
             {name('P', f.Aaron, "A.htm"), name('P', f.Zola, "A.htm"),
              name('F', f.HartAnna, "A.htm"), name('F', f.OstFamily, "A.htm")})
            pages.push_back(album);
        std::set<std::string> loaded;
        const std::vector<std::string> faults = test::ChromiumFaults(site.Path(), pages, &loaded);
        for (const std::string& fault : faults)
            qWarning("%s", fault.c_str());
        QVERIFY(faults.empty());
        const std::string aaron = name('P', f.Aaron, ".htm: ");
        // Each entry is a page, a colon and an image it loaded. Zola's own page loads the GIF,
        // while the album page still loads the JPEG, which comes from the first pass, as its
        // source was deleted before the second.
        std::vector<std::string> expected = {
            aaron + name('P', f.Aaron, ".jpg"),
            name('P', f.Zola, ".htm: ") + name('P', f.Zola, ".gif"),
            name('P', f.Aaron, "A.htm: ") + name('P', f.Aaron, ".jpg"),
            name('P', f.Zola, "A.htm: ") + name('P', f.Zola, ".jpg"),
            name('F', f.HartAnna, "A.htm: ") + name('F', f.HartAnna, ".jpg"),
            name('F', f.OstFamily, "A.htm: ") + name('F', f.OstFamily, ".jpg")};
        for (const char* strip : {"ds_rt", "ds_r", "ds_lb", "ds_b", "ds_rb"})
            expected.push_back(aaron + "gfx/" + strip + ".gif");
        // Further loaded images do no harm; these just have to be among them.
        for (const std::string& image : expected)
            QVERIFY2(loaded.contains(image), image.c_str());
    }
};

KESTRIN_QTEST_MAIN(QtPictureCodecTest)
#include "qt_picture_codec_test.moc"
