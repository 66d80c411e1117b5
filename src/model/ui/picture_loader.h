#pragma once

// Reads picture files for previews, thumbnails and hover tips.
//
// Attachments name any path a user once chose, so the file may be gone, may
// be no picture, or may be a FIFO or a device that would block a plain read.
// Only regular files are opened; the format is found from the content and,
// failing that, from the file name's suffix; a picture larger than the box
// it is shown in is read at the shown size (JPEG decodes faster that way),
// and Qt's allocation limit for decoded pictures stays in force.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kestrin {

struct LoadedPicture
{
    QImage Image;   // null on any failure
    QSize FullSize; // the picture's own size (after its orientation), invalid on failure
};

// Loads the picture at `path`, shrunk proportionally to fit `box` when it
// is larger (an empty or invalid `box` reads the picture at full size).
// Never enlarges. Any failure gives a null image.
LoadedPicture LoadPicture(const QString& path, QSize box = {});

// The same for the bytes of a picture file already read; `path` names the
// format by its suffix when the content does not.
LoadedPicture LoadPictureData(const QByteArray& data, const QString& path, QSize box = {});

// The shorthand for callers that only need the image.
inline QImage LoadPictureImage(const QString& path, QSize box = {})
{
    return LoadPicture(path, box).Image;
}

// The picture's own size without decoding it (invalid when the file is not a
// regular file or not a picture Qt can read).
QSize ReadPictureSize(const QString& path);

// The same for the bytes of a picture file already read.
QSize ReadPictureDataSize(const QByteArray& data, const QString& path);

// The size a picture of `size` takes in `box`: shrunk proportionally to fit,
// never enlarged.
QSize FitPictureSize(QSize size, QSize box);

} // namespace kestrin
