/*
 * Reads pictures, or just their sizes, from a file or from bytes in memory. Both sources are
 * turned into a QIODevice and share the same path from there: choose a reader, allow for a stored
 * rotation, then scale while decoding or report the size. Failures give an empty result and no
 * error text. The path given with in-memory data serves only for its suffix.
 */
#include "model/ui/picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace kestrin {

namespace {

// Opens `path` for reading only when it is a regular file. The file is opened
// without blocking and checked on the open descriptor, so a FIFO or a device
// (or a file swapped for one in between) never stalls the window.
std::unique_ptr<QFile> OpenRegularFile(const QString& path)
{
    if (path.isEmpty()) {
        return nullptr;
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info
    {
    };
    // Until QFile takes the descriptor over, each early return has to close it here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode was needed only for the opening; reads go back to the ordinary mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns the descriptor and closes it when destroyed. If open()
    // fails, ownership has not passed on.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

// A reader for the opened file: the format by its content first, then by
// the file name's suffix (for formats without a signature).
std::unique_ptr<QImageReader> MakeReader(QIODevice& file, const QString& path)
{
    auto reader = std::make_unique<QImageReader>(&file);
    reader->setDecideFormatFromContent(true);
    if (reader->canRead()) {
        return reader;
    }
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The first attempt may have moved the position, so the second reader has to start from the
    // beginning again.
    if (suffix.isEmpty() || !file.seek(0)) {
        return nullptr;
    }
    reader = std::make_unique<QImageReader>(&file, suffix);
    if (!reader->canRead()) {
        return nullptr;
    }
    return reader;
}

bool SwapsSides(const QImageReader& reader)
{
    // The 270 degree transformations contain the Rotate90 bit as well, so one test covers both
    // quarter turns. Auto-transform must be switched on before this is asked.
    return reader.autoTransform() &&
           (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
}

} // namespace

// Only shrinks: a picture that already fits, or an empty or invalid size or box, comes back
// unchanged.
QSize FitPictureSize(QSize size, QSize box)
{
    if (!size.isValid() || size.isEmpty() || !box.isValid() || box.isEmpty()) {
        return size;
    }
    if (size.width() <= box.width() && size.height() <= box.height()) {
        return size;
    }
    QSize fitted = size.scaled(box, Qt::KeepAspectRatio);
    // Very flat pictures can round to nothing: 4000 x 3 in a box of 100 x 100 scales to 100 x 0
    // and is raised to 100 x 1.
    return fitted.expandedTo(QSize(1, 1));
}

namespace {

// Returns the image with its full upright size, not the size it was scaled to.
LoadedPicture LoadFromDevice(QIODevice& device, const QString& path, QSize box)
{
    const auto reader = MakeReader(device, path);
    if (!reader) {
        return {};
    }
    reader->setAutoTransform(true);
    QSize stored = reader->size();
    const bool swapped = SwapsSides(*reader);
    QSize full = swapped ? stored.transposed() : stored;
    if (stored.isValid() && box.isValid() && !box.isEmpty()) {
        const QSize fitted = FitPictureSize(full, box);
        if (fitted != full) {
            // Scaling is applied before the rotation, so the size must be in stored orientation. A
            // 4000 x 3000 picture with a quarter turn is 3000 x 4000 upright; a box of 300 x 300
            // fits it to 225 x 300, which is passed as 300 x 225.
            reader->setScaledSize(swapped ? fitted.transposed() : fitted);
        }
    }
    QImage image;
    if (!reader->read(&image) || image.isNull()) {
        return {};
    }
    // Some formats cannot tell their size in advance. No scaling was requested then, so the
    // decoded image has the full size.
    if (!full.isValid()) {
        full = image.size();
    }
    return {image, full};
}

QSize SizeFromDevice(QIODevice& device, const QString& path)
{
    const auto reader = MakeReader(device, path);
    if (!reader) {
        return {};
    }
    reader->setAutoTransform(true);
    const QSize stored = reader->size();
    // Reports the size as displayed without decoding the pixels; it is invalid when the format
    // cannot tell it in advance.
    return SwapsSides(*reader) ? stored.transposed() : stored;
}

} // namespace

LoadedPicture LoadPicture(const QString& path, QSize box)
{
    // The reader does not own the device, so the file has to stay alive until the load returns.
    const auto file = OpenRegularFile(path);
    if (!file) {
        return {};
    }
    return LoadFromDevice(*file, path, box);
}

LoadedPicture LoadPictureData(const QByteArray& data, const QString& path, QSize box)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    return LoadFromDevice(buffer, path, box);
}

QSize ReadPictureDataSize(const QByteArray& data, const QString& path)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    return SizeFromDevice(buffer, path);
}

QSize ReadPictureSize(const QString& path)
{
    const auto file = OpenRegularFile(path);
    if (!file) {
        return {};
    }
    return SizeFromDevice(*file, path);
}

} // namespace kestrin
