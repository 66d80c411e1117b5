/*
 * Loads pictures from real files and checks the scaled image, the reported full size and the
 * failures. For every data row init writes the whole set of files into a temporary folder and
 * cleanup removes it, so no row depends on another. The helpers above the class build by hand a
 * PNG too large to be made by saving an image.
 */
#include "model/ui/picture_loader.h"
#include "support/qtest_registry.h"
#include "support/test_helpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// The CRC-32 that PNG puts after each chunk, worked out bit by bit without a table. Bytes are read
// as unsigned, since a negative char would also flip the upper 24 bits.
uint32_t Crc32(std::string_view bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            // 0 - 1 wraps to all ones and 0 - 0 stays zero, so the polynomial is mixed in only
            // when the bit shifted out was set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 40000 is 0x9C40 and becomes 00 00 9C 40. All
// four bytes are kept, zeros included.
std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG signature and header chunk claiming a picture far larger than Qt's
// allocation limit, followed by nothing a decoder could use.
std::string HugePngHeader()
{
    // The string holds 17 bytes, but the chunk length written below is 13: the length counts the
    // data alone, while the checksum also covers the four letters of the type.
    std::string ihdr = "IHDR" + BigEndian(40000) + BigEndian(40000);
    ihdr += std::string{char(8), char(6), char(0), char(0), char(0)};
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) +
           BigEndian(0) + "IEND" + BigEndian(Crc32("IEND"));
}

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

class PictureLoaderTest : public QObject
{
    Q_OBJECT

  private:
    fs::path dir_;

  private slots:
    void init()
    {
        dir_ = MakeTempDir("kestrin-pictures");
        QImage wide(600, 400, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        QVERIFY(wide.save(Q(dir_ / "wide.jpg"), "JPEG"));
        QVERIFY(wide.save(Q(dir_ / "wide.png"), "PNG"));
        // A PNG under a misleading name: the content decides.
        QVERIFY(wide.save(Q(dir_ / "really-png.jpg"), "PNG"));
        QImage tiny(8, 6, QImage::Format_RGB32);
        tiny.fill(Qt::red);
        QVERIFY(tiny.save(Q(dir_ / "tiny.png"), "PNG"));
        WriteBytes(dir_ / "notes.txt", "not a picture\n");
        WriteBytes(dir_ / "text-named.png", "still not a picture\n");
        WriteBytes(dir_ / "huge.png", HugePngHeader());
        // Opening a FIFO for reading normally waits for a writer, and none ever comes, so a loader
        // that simply opened it would hang the test.
        QCOMPARE(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
    }
    void cleanup() { fs::remove_all(dir_); }

    // The picture keeps its proportions inside the box. For 600 x 400 in 150 x 150 the factors are
    // 0.25 and 0.375; the smaller wins and gives 150 x 100. An invalid QSize means no limit, and a
    // picture smaller than its box keeps its size.
    void readsPicturesAtTheShownSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("full");
        QTest::newRow("jpeg shrunk")
            << "wide.jpg" << QSize(150, 150) << QSize(150, 100) << QSize(600, 400);
        QTest::newRow("png shrunk")
            << "wide.png" << QSize(90, 300) << QSize(90, 60) << QSize(600, 400);
        QTest::newRow("content over suffix")
            << "really-png.jpg" << QSize(300, 300) << QSize(300, 200) << QSize(600, 400);
        QTest::newRow("no box: full size")
            << "wide.jpg" << QSize() << QSize(600, 400) << QSize(600, 400);
        QTest::newRow("small picture not enlarged")
            << "tiny.png" << QSize(92, 141) << QSize(8, 6) << QSize(8, 6);
    }
    void readsPicturesAtTheShownSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, box);
        QFETCH(QSize, shown);
        QFETCH(QSize, full);
        const QString path = Q(dir_) + "/" + name;
        const LoadedPicture picture = LoadPicture(path, box);
        QVERIFY(!picture.Image.isNull());
        QCOMPARE(picture.Image.size(), shown);
        // FullSize is the size in the file, not that of the shrunken image, and must agree with
        // reading the size alone.
        QCOMPARE(picture.FullSize, full);
        QCOMPARE(ReadPictureSize(path), full);
    }

    // Every failure gives a null image, and none of them blocks.
    void failuresGiveANullImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << "notes.txt";
        QTest::newRow("text under a picture name") << "text-named.png";
        QTest::newRow("missing file") << "gone.png";
        QTest::newRow("folder") << "";
        QTest::newRow("fifo") << "pipe.png";
        QTest::newRow("beyond the allocation limit") << "huge.png";
    }
    void failuresGiveANullImage()
    {
        QFETCH(QString, name);
        const QString path = Q(dir_) + "/" + name;
        QVERIFY(LoadPicture(path, QSize(100, 100)).Image.isNull());
        QVERIFY(LoadPictureImage(path).isNull());
        // The huge file has a well-formed header, so its size may be readable even though the
        // picture cannot be loaded.
        if (name != "huge.png") {
            QVERIFY(!ReadPictureSize(path).isValid());
        }
    }
};

KESTRIN_QTEST_MAIN(PictureLoaderTest)
#include "picture_loader_test.moc"
