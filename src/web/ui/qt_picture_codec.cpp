#include "web/ui/qt_picture_codec.h"

#include "model/ui/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace kestrin {

namespace {

// Files beyond this are no pictures a family tree attaches.
constexpr off_t MaxPictureFileBytes = off_t{512} << 20;

QString QtPath(const std::filesystem::path& file)
{
    return QFile::decodeName(QByteArray::fromStdString(file.native()));
}

// The whole of a regular file, opened without blocking so that a FIFO or a
// device named as a picture never stalls the run; none for anything else.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxPictureFileBytes) {
        std::string data(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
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

std::optional<Picture> QtPictureCodec::Load(const std::filesystem::path& file) const
{
    {
        const std::optional<std::string> bytes = ReadRegularFile(file);
        if (!bytes || !PictureDataComplete(*bytes))
            return std::nullopt;
    }
    const QString path = QtPath(file);
    const QSize declared = ReadPictureSize(path);
    if (!declared.isValid() || declared.isEmpty() ||
        static_cast<int64_t>(declared.width()) * declared.height() > MaxPicturePixels)
        return std::nullopt;
    LoadedPicture loaded = LoadPicture(path);
    if (loaded.Image.isNull())
        return std::nullopt;
    Picture picture = TakeRgb(std::move(loaded.Image));
    if (picture.Empty())
        return std::nullopt;
    return picture;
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
    const QImage image(static_cast<const uchar*>(picture.Rgb.get()), picture.Width, picture.Height,
                       static_cast<qsizetype>(picture.RowBytes()), QImage::Format_RGB888);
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
