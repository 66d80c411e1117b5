#pragma once

// Decoded pictures for the web site's thumbnails: the thumbnail size rule,
// the resampler that shrinks a picture to it, and the small interface the
// windows' picture decoder and JPEG encoder sit behind, so that the page
// writers stay plain C++.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

struct PictureSize
{
    int32_t Width = 0;
    int32_t Height = 0;

    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// A picture as 8-bit RGB, three bytes a pixel, rows from the top without
// padding. The pixels are shared between copies; a decoder may hand over a
// buffer of its own, kept alive by the pointer's deleter.
struct Picture
{
    int32_t Width = 0;
    int32_t Height = 0;
    std::shared_ptr<uint8_t[]> Rgb;

    // A black picture of that size; empty when a side is not positive or
    // the size is beyond MaxPicturePixels.
    static Picture Allocate(int32_t width, int32_t height);

    bool Empty() const { return Width <= 0 || Height <= 0 || !Rgb; }
    PictureSize Size() const { return {Width, Height}; }
    uint8_t* Row(int32_t y) { return Rgb.get() + static_cast<size_t>(y) * RowBytes(); }
    const uint8_t* Row(int32_t y) const { return Rgb.get() + static_cast<size_t>(y) * RowBytes(); }
    size_t RowBytes() const { return static_cast<size_t>(Width) * 3; }
};

// Pictures above this many pixels are not decoded: a few header bytes can
// ask for gigabytes.
inline constexpr int64_t MaxPicturePixels = 100'000'000;

// Nor are pictures whose header claims more pixels than their file could
// hold: a 43-byte GIF may claim 24 million pixels, which the decoder then
// fills at the cost of a full decode. None of BMP, GIF, PNG and baseline
// JPEG packs more than about 8,000 pixels into a byte even for a picture of
// one colour; up to DecodeAlwaysPixels pixels a picture passes whatever its
// file's size.
inline constexpr int64_t MaxPixelsPerFileByte = 10'000;
inline constexpr int64_t DecodeAlwaysPixels = 4'000'000;

// Whether a picture of that size, by its header, in a file of that many
// bytes may be decoded.
bool WithinDecodeLimit(PictureSize size, uint64_t fileBytes);

// Files beyond this are no pictures a family tree attaches; they are not
// read.
inline constexpr uint64_t MaxPictureFileBytes = uint64_t{512} << 20;

// Why a picture file gives no picture, in words for the user, checked in
// the order a codec refuses: missing, no regular file, too large a file,
// unreadable, cut off, no picture by its header (`headerSize` none), beyond
// MaxPicturePixels, more pixels than the file could hold; when every check
// passes, its pixels could not be decoded.
std::string PictureRefusalReason(const std::filesystem::path& file,
                                 std::optional<PictureSize> headerSize);

// The size of a thumbnail of a width x height picture in a box: a picture
// that fits stays as it is (never enlarged); otherwise the side that meets
// the box takes the box's length and the other follows the picture's
// ratio, cut toward zero. A side may come out 0 for an extreme ratio.
PictureSize ThumbnailSize(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight);

// The picture resampled to width x height with a Lanczos filter of radius
// 3, one direction after the other; when shrinking the filter widens with
// the ratio so every source pixel counts. Values are rounded and kept
// within 0 to 255. Empty for an empty picture or a side below 1.
Picture ResizeLanczos3(const Picture& source, int32_t width, int32_t height);

// How many times a picture of `full` can be halved while each side keeps at
// least twice the thumbnail's (0 to 3: a JPEG decoder shrinks by 1/2, 1/4
// or 1/8 as it decodes, far faster than decoding every pixel, and twice the
// thumbnail leaves the resampler detail enough to match a full-size read).
int DecodeHalvings(PictureSize full, PictureSize thumbnail);

// Whether the bytes of a BMP, GIF, JPEG or PNG file run to the end of the
// picture they begin (the decoders fill a cut-off picture with grey rather
// than fail). Bytes of any other format count as complete.
bool PictureDataComplete(std::string_view bytes);

// A picture read for a thumbnail: its pixels, perhaps shrunk as they were
// decoded, and the picture's own size.
struct ThumbnailSource
{
    Picture Pixels;
    PictureSize FullSize;
};

// Reads attached pictures and encodes thumbnails.
class PictureCodec
{
  public:
    virtual ~PictureCodec() = default;

    // The picture of a regular file, any transparency laid over white; none
    // when the file is missing, no regular file, no picture, damaged, cut
    // off or beyond the decode limit (WithinDecodeLimit).
    virtual std::optional<Picture> Load(const std::filesystem::path& file) const = 0;
    // The picture to be shrunk into a box of that size, refused as Load
    // refuses; a codec may decode it smaller than its own size, never below
    // twice the thumbnail's sides. This one reads it at full size.
    virtual std::optional<ThumbnailSource> LoadForThumbnail(const std::filesystem::path& file,
                                                            PictureSize box) const;
    // The size of a picture file from its header; none when it is no
    // readable picture.
    virtual std::optional<PictureSize> ReadSize(const std::filesystem::path& file) const = 0;
    // Why the file gave no picture (PictureRefusalReason with the size
    // ReadSize finds), for a file Load or LoadForThumbnail refused.
    virtual std::string RefusalReason(const std::filesystem::path& file) const;
    // The picture as a JPEG file at a quality from 1 to 100, progressive
    // when asked; none when it cannot be encoded.
    virtual std::optional<std::string> EncodeJpeg(const Picture& picture, int quality,
                                                  bool progressive) const = 0;
};

// The thumbnail of a picture file in the box: read through
// LoadForThumbnail, resampled to the ThumbnailSize of the picture's own
// size (a picture that fits stays as read); none when the file is refused
// or a side would come out below 1.
std::optional<Picture> ThumbnailOfFile(const PictureCodec& codec, const std::filesystem::path& file,
                                       PictureSize box);

// The same from the picture read at full size: the plain form that a test
// compares ThumbnailOfFile with.
std::optional<Picture> ThumbnailOfFullPicture(const PictureCodec& codec,
                                              const std::filesystem::path& file, PictureSize box);

} // namespace kestrin
