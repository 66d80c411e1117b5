#pragma once

// The web site's pictures read and written with Qt's image formats: the
// program's picture loader for attached files, QImageWriter for the JPEG
// thumbnails. Needs no window, so the headless generator uses it too.

#include "web/picture.h"

namespace kestrin {

class QtPictureCodec final : public PictureCodec
{
  public:
    std::optional<Picture> Load(const std::filesystem::path& file) const override;
    // A JPEG is decoded shrunk by the largest of 1/2, 1/4 and 1/8 that keeps
    // twice the thumbnail; other formats at full size.
    std::optional<ThumbnailSource> LoadForThumbnail(const std::filesystem::path& file,
                                                    PictureSize box) const override;
    std::optional<PictureSize> ReadSize(const std::filesystem::path& file) const override;
    std::optional<std::string> EncodeJpeg(const Picture& picture, int quality,
                                          bool progressive) const override;
};

} // namespace kestrin
