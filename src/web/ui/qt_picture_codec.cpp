#include "web/ui/qt_picture_codec.h"

#include "model/ui/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace kestrin {

namespace {

// Qt refuses to decode a picture whose pixels take more than its
// allocation limit (128 MB by default: a 35-megapixel PNG). The engine's
// decode limit has already refused anything above MaxPicturePixels, so
// while the codec decodes, the limit admits that many pixels at four bytes
// each (the formats Qt cannot shrink while decoding are decoded at full
// size first).
constexpr int DecodeAllocationLimitMB =
    static_cast<int>((MaxPicturePixels * 4 + (int64_t{1} << 20) - 1) >> 20) + 1;

class AllocationLimitRaised
{
  public:
    AllocationLimitRaised() : saved_(QImageReader::allocationLimit())
    {
        if (saved_ != 0 && saved_ < DecodeAllocationLimitMB)
            QImageReader::setAllocationLimit(DecodeAllocationLimitMB);
    }
    ~AllocationLimitRaised() { QImageReader::setAllocationLimit(saved_); }
    AllocationLimitRaised(const AllocationLimitRaised&) = delete;
    AllocationLimitRaised& operator=(const AllocationLimitRaised&) = delete;

  private:
    int saved_;
};

// The density every thumbnail's header states, whatever screen the run
// has (Qt takes an image's density from the screen): the same site from
// the menu and from kestrin-web, at any display scale.
constexpr int ThumbnailDotsPerInch = 96;
constexpr double MetresPerInch = 0.0254;

QString QtPath(const std::filesystem::path& file)
{
    return QFile::decodeName(QByteArray::fromStdString(file.native()));
}

// The whole of a regular file, opened without blocking so that a FIFO or a
// device named as a picture never stalls the run; none for anything else.
// The buffer is left unfilled until read: clearing megabytes first costs
// as much as reading them.
std::optional<QByteArray> ReadRegularFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) <= MaxPictureFileBytes) {
        QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t got =
                ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
            if (got <= 0)
                break;
            done += static_cast<qsizetype>(got);
        }
        if (done == data.size())
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

// The decoded pixels as 8-bit RGB in the image's own buffer: every pixel is
// read before its three bytes are written, at or before where it was read,
// so no second picture-sized buffer is needed. Transparency is laid over
// white.
Picture TakeRgb(QImage image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool alpha = image.format() == QImage::Format_ARGB32;
    const int width = image.width();
    const int height = image.height();
    uchar* out = image.bits();
    if (out == nullptr)
        return {};
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constBits() + stride * y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = in[x];
            int red = qRed(pixel);
            int green = qGreen(pixel);
            int blue = qBlue(pixel);
            if (alpha) {
                const int a = qAlpha(pixel);
                const int white = 255 * (255 - a);
                red = (red * a + white + 127) / 255;
                green = (green * a + white + 127) / 255;
                blue = (blue * a + white + 127) / 255;
            }
            *out++ = static_cast<uchar>(red);
            *out++ = static_cast<uchar>(green);
            *out++ = static_cast<uchar>(blue);
        }
    }
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    // The pixels stay in the image, which lives as long as the picture.
    const auto owner = std::make_shared<QImage>(std::move(image));
    picture.Rgb = std::shared_ptr<uint8_t[]>(owner, owner->bits());
    return picture;
}

} // namespace

namespace {

// A picture file that may be decoded: complete, a picture by its header and
// within the decode limit, all before a pixel is decoded. Its bytes are read once and decoded from
// memory.
struct CheckedFile
{
    QByteArray Bytes;
    QString Path;
    QSize Size; // after the picture's orientation
    bool Jpeg = false;
};

std::optional<CheckedFile> CheckPictureFile(const std::filesystem::path& file)
{
    std::optional<QByteArray> bytes = ReadRegularFile(file);
    if (!bytes)
        return std::nullopt;
    const std::string_view view(bytes->constData(), static_cast<size_t>(bytes->size()));
    if (!PictureDataComplete(view))
        return std::nullopt;
    CheckedFile checked;
    checked.Jpeg = view.starts_with("\xFF\xD8\xFF");
    checked.Bytes = std::move(*bytes);
    checked.Path = QtPath(file);
    checked.Size = ReadPictureDataSize(checked.Bytes, checked.Path);
    if (!checked.Size.isValid() || !WithinDecodeLimit({checked.Size.width(), checked.Size.height()},
                                                      static_cast<uint64_t>(checked.Bytes.size())))
        return std::nullopt;
    return checked;
}

// The picture fitted into `box` as it is decoded (an empty box: full size).
std::optional<Picture> DecodePicture(const CheckedFile& checked, QSize box = {})
{
    const AllocationLimitRaised limit;
    LoadedPicture loaded = LoadPictureData(checked.Bytes, checked.Path, box);
    if (loaded.Image.isNull())
        return std::nullopt;
    Picture picture = TakeRgb(std::move(loaded.Image));
    if (picture.Empty())
        return std::nullopt;
    return picture;
}

} // namespace

std::optional<Picture> QtPictureCodec::Load(const std::filesystem::path& file) const
{
    const std::optional<CheckedFile> checked = CheckPictureFile(file);
    if (!checked)
        return std::nullopt;
    return DecodePicture(*checked);
}

std::optional<ThumbnailSource> QtPictureCodec::LoadForThumbnail(const std::filesystem::path& file,
                                                                PictureSize box) const
{
    const std::optional<CheckedFile> checked = CheckPictureFile(file);
    if (!checked)
        return std::nullopt;
    const PictureSize full{checked->Size.width(), checked->Size.height()};
    const PictureSize thumbnail = ThumbnailSize(full.Width, full.Height, box.Width, box.Height);
    // A JPEG shrinks as it is decoded. Other formats are decoded at full
    // size and shrunk by Qt straight away: a large one is handed on shrunk
    // (halved while each side keeps twice the thumbnail's), so its
    // full-size pixels are dropped before the resampler runs.
    int halvings = 0;
    if (checked->Jpeg) {
        halvings = DecodeHalvings(full, thumbnail);
    } else if (static_cast<int64_t>(full.Width) * full.Height > DecodeAlwaysPixels &&
               thumbnail.Width > 0 && thumbnail.Height > 0) {
        while ((full.Width >> (halvings + 1)) >= 2 * thumbnail.Width &&
               (full.Height >> (halvings + 1)) >= 2 * thumbnail.Height)
            ++halvings;
    }
    // The sides cut toward zero: Qt's decoder then picks exactly that
    // scale, and shrinks its own output by less than a pixel when a side is
    // odd.
    const QSize decoded =
        halvings == 0 ? QSize() : QSize(full.Width >> halvings, full.Height >> halvings);
    std::optional<Picture> picture = DecodePicture(*checked, decoded);
    if (!picture)
        return std::nullopt;
    return ThumbnailSource{std::move(*picture), full};
}

std::optional<PictureSize> QtPictureCodec::ReadSize(const std::filesystem::path& file) const
{
    const QSize size = ReadPictureSize(QtPath(file));
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return PictureSize{size.width(), size.height()};
}

std::optional<std::string> QtPictureCodec::EncodeJpeg(const Picture& picture, int quality,
                                                      bool progressive) const
{
    if (picture.Empty())
        return std::nullopt;
    QImage image(static_cast<const uchar*>(picture.Rgb.get()), picture.Width, picture.Height,
                 static_cast<qsizetype>(picture.RowBytes()), QImage::Format_RGB888);
    const int dotsPerMetre = static_cast<int>(ThumbnailDotsPerInch / MetresPerInch + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(std::clamp(quality, 1, 100));
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace kestrin
