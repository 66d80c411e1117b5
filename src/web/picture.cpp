/*
 * Tells whether a picture file is whole and small enough to decode, and shrinks decoded pictures
 * into a thumbnail's box. A thumbnail starts at ThumbnailOfFile, which has the codec read the file
 * and passes the result to ShrinkIntoBox; that works out the target size and, unless the pixels
 * already have it, runs ResizeLanczos3 with weight tables from MakeTaps, one for each direction.
 * PictureDataComplete picks a format's walker by the first bytes, and the walkers follow block
 * lengths without decoding. PictureRefusalReason runs the size and completeness checks over a
 * refused file to name the cause.
 */
#include "web/picture.h"

#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <vector>

namespace kestrin {

namespace {

constexpr double LanczosRadius = 3.0;

double Sinc(double x)
{
    // The limit at 0; the division below would give NaN there.
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Lanczos3(double x)
{
    // MakeTaps rounds its range outward, so it does ask for points beyond the radius; they get
    // weight 0.
    if (x <= -LanczosRadius || x >= LanczosRadius)
        return 0.0;
    return Sinc(x) * Sinc(x / LanczosRadius);
}

// The source pixels that make one output pixel along one direction, and
// their weights (summing to 1).
struct FilterTaps
{
    // First, Count and Offset have one entry per output pixel. The weights of all output pixels
    // lie end to end in Weights, those of pixel i from Offset[i] on, Count[i] of them, for the
    // source pixels from First[i] on.
    std::vector<int32_t> First;
    std::vector<int32_t> Count;
    std::vector<size_t> Offset;
    std::vector<float> Weights;
};

// Both lengths must be positive. Example: 100 pixels to 50 give scale 0.5, stretch 2 and support
// 6; output pixel 0 has its centre at 1.0, so its range of -5 to 7 is cut to source pixels 0 to 7.
FilterTaps MakeTaps(int32_t sourceLength, int32_t targetLength)
{
    FilterTaps taps;
    const double scale = static_cast<double>(targetLength) / sourceLength;
    // Shrinking stretches the kernel over 1/scale source pixels, so that it
    // averages every pixel instead of skipping some.
    const double stretch = std::max(1.0, 1.0 / scale);
    const double support = LanczosRadius * stretch;
    taps.First.resize(static_cast<size_t>(targetLength));
    taps.Count.resize(static_cast<size_t>(targetLength));
    taps.Offset.resize(static_cast<size_t>(targetLength));
    std::vector<double> weights;
    for (int32_t i = 0; i < targetLength; ++i) {
        // Pixel centres sit at half-pixel positions in both pictures.
        const double centre = (i + 0.5) / scale;
        // At the borders the range is cut to the picture; dividing by the sum of the weights that
        // remain keeps the edges from darkening.
        const auto first = std::max<int32_t>(0, static_cast<int32_t>(std::floor(centre - support)));
        const auto last =
            std::min<int32_t>(sourceLength - 1, static_cast<int32_t>(std::ceil(centre + support)));
        weights.clear();
        double sum = 0.0;
        for (int32_t j = first; j <= last; ++j) {
            const double w = Lanczos3((j + 0.5 - centre) / stretch);
            weights.push_back(w);
            sum += w;
        }
        if (sum == 0.0) {
            // Cannot happen for a radius of 3, but never divide by it.
            weights.assign(weights.size(), 0.0);
            // All the weight goes to the source pixel under the centre, clamped into the range.
            weights[static_cast<size_t>(
                std::clamp<int32_t>(static_cast<int32_t>(centre) - first, 0, last - first))] = 1.0;
            sum = 1.0;
        }
        const auto slot = static_cast<size_t>(i);
        taps.First[slot] = first;
        taps.Count[slot] = last - first + 1;
        // Must be read before this pixel's weights are appended, as it marks where they begin.
        taps.Offset[slot] = taps.Weights.size();
        for (const double w : weights)
            taps.Weights.push_back(static_cast<float>(w / sum));
    }
    return taps;
}

// The kernel has negative parts, so a sum beside a sharp edge can fall below 0 or pass 255.
// Without the clamp the cast would wrap: 258 would become 2.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Little-endian: the bytes 34 12 give 0x1234. The cast to uint8_t comes first because a signed
// char of 0xFF would otherwise widen to a negative number. The caller checks that the bytes are
// there.
uint32_t Le16(std::string_view b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

uint32_t Le32(std::string_view b, size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

uint32_t Be32(std::string_view b, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(b[at + i]);
    return value;
}

uint8_t Byte(std::string_view b, size_t at)
{
    return static_cast<uint8_t>(b[at]);
}

// Markers up to the first scan, the entropy-coded data of every scan (where
// 0xFF is followed by 0x00 or a restart marker), to the end-of-image marker.
bool JpegComplete(std::string_view b)
{
    // Past the two-byte start-of-image marker, which PictureDataComplete has already matched.
    size_t pos = 2;
    bool inScan = false;
    while (pos < b.size()) {
        if (inScan) {
            const void* found = std::memchr(b.data() + pos, 0xFF, b.size() - pos);
            if (found == nullptr)
                return false;
            const auto at = static_cast<size_t>(static_cast<const char*>(found) - b.data());
            if (at + 1 >= b.size())
                return false;
            const uint8_t next = Byte(b, at + 1);
            // A stuffed zero or a restart marker belongs to the scan and is stepped over whole.
            // After a double 0xFF the position moves by one byte, since the second 0xFF may itself
            // begin a marker.
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                pos = at + (next == 0xFF ? 1 : 2);
                continue;
            }
            inScan = false;
            // Stays on the 0xFF so that the marker code below reads it; a progressive file has
            // further tables and scans here.
            pos = at;
            continue;
        }
        if (Byte(b, pos) != 0xFF)
            return false;
        while (pos < b.size() && Byte(b, pos) == 0xFF)
            ++pos;
        if (pos >= b.size())
            return false;
        const uint8_t marker = Byte(b, pos++);
        if (marker == 0xD9)
            return true;
        // These markers stand alone, with no length field to skip.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (pos + 2 > b.size())
            return false;
        // The length is big-endian and counts its own two bytes, so less than 2 is invalid, and
        // adding it from the length field lands on the next marker: 00 10 moves the position by
        // 16.
        const size_t length = static_cast<size_t>(Byte(b, pos)) << 8 | Byte(b, pos + 1);
        if (length < 2)
            return false;
        pos += length;
        if (pos > b.size())
            return false;
        inScan = marker == 0xDA;
    }
    return false;
}

// Chunks (length, type, data, CRC) to IEND.
bool PngComplete(std::string_view b)
{
    size_t pos = 8;
    // 12 bytes are the length, type and CRC around the data, so IEND counts once its own CRC is
    // there too. The CRC values are not checked.
    while (pos + 12 <= b.size()) {
        const uint32_t length = Be32(b, pos);
        if (b.substr(pos + 4, 4) == "IEND")
            return true;
        // The loop condition keeps this subtraction from going below 0, whereas adding the length
        // to the position first could wrap where size_t has 32 bits.
        if (length > b.size() - pos - 12)
            return false;
        pos += 12 + length;
    }
    return false;
}

// Skips data sub-blocks up to their empty terminator; false when they run
// past the end.
bool SkipGifSubBlocks(std::string_view b, size_t& pos)
{
    for (;;) {
        if (pos >= b.size())
            return false;
        const size_t length = Byte(b, pos++);
        if (length == 0)
            return true;
        // May step past the end; the test at the top of the next turn catches that.
        pos += length;
    }
}

// Header, colour table, then images and extensions to the trailer. A file
// that ends on a block boundary after a whole image is complete too: some
// writers leave the trailer out.
bool GifComplete(std::string_view b)
{
    if (b.size() < 13)
        return false;
    const uint8_t flags = Byte(b, 10);
    size_t pos = 13;
    // The low three bits n give a table of 2^(n+1) colours of three bytes: n = 7 gives 3 << 8 =
    // 768 bytes.
    if ((flags & 0x80) != 0)
        pos += 3u << ((flags & 7) + 1);
    bool image = false;
    while (pos < b.size()) {
        const uint8_t block = Byte(b, pos);
        if (block == 0x3B)
            return true;
        if (block == 0x21) {
            // The introducer and the label byte; what follows is read as sub-blocks, whatever the
            // extension.
            pos += 2;
            if (!SkipGifSubBlocks(b, pos))
                return false;
        } else if (block == 0x2C) {
            if (pos + 10 > b.size())
                return false;
            const uint8_t local = Byte(b, pos + 9);
            pos += 10;
            if ((local & 0x80) != 0)
                pos += 3u << ((local & 7) + 1);
            ++pos; // the LZW code size
            if (!SkipGifSubBlocks(b, pos))
                return false;
            image = true;
        } else {
            return false;
        }
    }
    return image && pos == b.size();
}

// The pixel rows (or, compressed, the stated image size) after the offset
// of the pixel data.
bool BmpComplete(std::string_view b)
{
    // The 14-byte file header and the shortest picture header, 12 bytes. That old form holds its
    // sides as 16-bit numbers; the longer ones use signed 32-bit numbers.
    if (b.size() < 26)
        return false;
    const uint64_t offset = Le32(b, 10);
    const uint32_t header = Le32(b, 14);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    uint64_t imageSize = 0;
    if (header == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        bits = Le16(b, 24);
    } else {
        if (header < 40 || b.size() < 38)
            return false;
        width = static_cast<int32_t>(Le32(b, 18));
        // A negative height means rows stored from the top down. It is held in 64 bits, so
        // negating the lowest 32-bit value below does not overflow.
        height = static_cast<int32_t>(Le32(b, 22));
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        imageSize = Le32(b, 34);
    }
    if (width <= 0 || height == 0 || bits == 0 || bits > 64)
        return false;
    uint64_t needed = offset;
    if (compression == 0 || compression == 3 || compression == 6) {
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
        // words, so 12 bytes.
        const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        needed += rowBytes * static_cast<uint64_t>(height < 0 ? -height : height);
    } else {
        needed += imageSize;
    }
    return b.size() >= needed;
}

} // namespace

bool WithinDecodeLimit(PictureSize size, uint64_t fileBytes)
{
    if (size.Width <= 0 || size.Height <= 0)
        return false;
    // Widened before the multiplication, since two 32-bit sides can overflow 32 bits.
    const int64_t pixels = static_cast<int64_t>(size.Width) * size.Height;
    if (pixels > MaxPicturePixels)
        return false;
    if (pixels <= DecodeAlwaysPixels)
        return true;
    // Example: 24,000,000 pixels need a file of at least 24,000,000 / 10,000 = 2,400 bytes, so a
    // 43-byte file claiming them is refused.
    return fileBytes >= static_cast<uint64_t>(pixels / MaxPixelsPerFileByte);
}

std::string PictureRefusalReason(const std::filesystem::path& file,
                                 std::optional<PictureSize> headerSize)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return GetMsgStr("MSG_PIXMISSING");
    if (!std::filesystem::is_regular_file(status))
        return GetMsgStr("MSG_PIXNOTFILE");
    const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
    // Tested before the buffer is sized, so that an oversized file is never read into memory. The
    // shift turns bytes into the 512 megabytes the message names.
    if (!error && fileBytes > MaxPictureFileBytes)
        return FormatStr(TextTable::Msg, "MSG_PIXFILETOOLARGE",
                         static_cast<int64_t>(MaxPictureFileBytes >> 20));
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    // When file_size fails it returns the largest value of its type, so the error must be tested
    // before resizing.
    if (!error && in) {
        bytes.resize(static_cast<size_t>(fileBytes));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Also catches a short read, such as a file that shrank after its size was taken: read then
    // sets the stream's fail state.
    if (error || !in)
        return GetMsgStr("MSG_PIXUNREADABLE");
    // An empty file passes this test, as it matches no signature, and is left to the header check.
    if (!PictureDataComplete(bytes))
        return GetMsgStr("MSG_PIXCUTOFF");
    if (!headerSize || headerSize->Width <= 0 || headerSize->Height <= 0)
        return GetMsgStr("MSG_PIXNOPICTURE");
    const int64_t width = headerSize->Width;
    const int64_t height = headerSize->Height;
    if (width * height > MaxPicturePixels)
        return FormatStr(TextTable::Msg, "MSG_PIXTOOLARGE", width, height,
                         MaxPicturePixels / 1'000'000);
    if (!WithinDecodeLimit(*headerSize, bytes.size()))
        return FormatStr(TextTable::Msg, "MSG_PIXCLAIMS", width, height,
                         static_cast<int64_t>(bytes.size()));
    return GetMsgStr("MSG_PIXNOTDECODED");
}

Picture Picture::Allocate(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > MaxPicturePixels)
        return {};
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    // make_shared sets the elements of the array to zero, which makes the picture black.
    picture.Rgb = std::make_shared<uint8_t[]>(static_cast<size_t>(width) * height * 3);
    return picture;
}

PictureSize ThumbnailSize(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight)
{
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {};
    if (width <= boxWidth && height <= boxHeight)
        return {width, height};
    // Example: 4000 x 2000 in a 200 x 200 box has ratio 2 against 1, so the width takes 200 and
    // the height 200 / 2 = 100. For 10000 x 10 the height is 200 / 1000, cut to 0, which
    // ShrinkIntoBox refuses.
    const double ratio = static_cast<double>(width) / height;
    const double boxRatio = static_cast<double>(boxWidth) / boxHeight;
    if (boxRatio >= ratio)
        return {static_cast<int32_t>(boxHeight * ratio), boxHeight};
    return {boxWidth, static_cast<int32_t>(boxWidth / ratio)};
}

Picture ResizeLanczos3(const Picture& source, int32_t width, int32_t height)
{
    if (source.Empty())
        return {};
    Picture target = Picture::Allocate(width, height);
    if (target.Empty())
        return {};
    const FilterTaps across = MakeTaps(source.Width, width);
    const FilterTaps down = MakeTaps(source.Height, height);

    // Across first, into floats, so that nothing is rounded twice.
    const size_t rowFloats = static_cast<size_t>(width) * 3;
    // Already at the target's width but still at the source's height; the second pass reads it row
    // by row.
    std::vector<float> narrow(rowFloats * static_cast<size_t>(source.Height));
    for (int32_t y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        float* out = narrow.data() + rowFloats * static_cast<size_t>(y);
        for (int32_t x = 0; x < width; ++x) {
            const auto slot = static_cast<size_t>(x);
            const float* weight = across.Weights.data() + across.Offset[slot];
            const uint8_t* pixel = in + static_cast<size_t>(across.First[slot]) * 3;
            float r = 0;
            float g = 0;
            float b = 0;
            for (int32_t k = 0; k < across.Count[slot]; ++k, pixel += 3) {
                r += weight[k] * pixel[0];
                g += weight[k] * pixel[1];
                b += weight[k] * pixel[2];
            }
            out[slot * 3] = r;
            out[slot * 3 + 1] = g;
            out[slot * 3 + 2] = b;
        }
    }

    // Whole rows are added up instead of walking down columns, which keeps memory access
    // sequential. Rounding to bytes waits until a row's sum is finished.
    std::vector<float> sum(rowFloats);
    for (int32_t y = 0; y < height; ++y) {
        const auto slot = static_cast<size_t>(y);
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* weight = down.Weights.data() + down.Offset[slot];
        for (int32_t k = 0; k < down.Count[slot]; ++k) {
            const float* in = narrow.data() + rowFloats * static_cast<size_t>(down.First[slot] + k);
            const float w = weight[k];
            for (size_t i = 0; i < rowFloats; ++i)
                sum[i] += w * in[i];
        }
        uint8_t* out = target.Row(y);
        for (size_t i = 0; i < rowFloats; ++i)
            out[i] = ToByte(sum[i]);
    }
    return target;
}

int DecodeHalvings(PictureSize full, PictureSize thumbnail)
{
    // A side of 0 would meet the conditions below for a picture of any size.
    if (thumbnail.Width <= 0 || thumbnail.Height <= 0)
        return 0;
    int halvings = 0;
    // Example: 4000 x 3000 for 200 x 150 can be halved three times, as 500 x 375 still reaches 400
    // x 300; 1000 x 750 only once, since 250 is below 400.
    while (halvings < 3 && (full.Width >> (halvings + 1)) >= 2 * thumbnail.Width &&
           (full.Height >> (halvings + 1)) >= 2 * thumbnail.Height)
        ++halvings;
    return halvings;
}

namespace {

std::optional<Picture> ShrinkIntoBox(std::optional<ThumbnailSource> source, PictureSize box)
{
    if (!source || source->Pixels.Empty())
        return std::nullopt;
    // Worked out from the picture's own size, not from the pixels at hand, so that a picture
    // decoded smaller gets the same thumbnail size as one read in full.
    const PictureSize size =
        ThumbnailSize(source->FullSize.Width, source->FullSize.Height, box.Width, box.Height);
    if (size.Width <= 0 || size.Height <= 0)
        return std::nullopt;
    if (size == source->Pixels.Size())
        return std::move(source->Pixels);
    Picture thumbnail = ResizeLanczos3(source->Pixels, size.Width, size.Height);
    if (thumbnail.Empty())
        return std::nullopt;
    return thumbnail;
}

} // namespace

std::optional<ThumbnailSource> PictureCodec::LoadForThumbnail(const std::filesystem::path& file,
                                                              PictureSize) const
{
    std::optional<Picture> picture = Load(file);
    if (!picture)
        return std::nullopt;
    const PictureSize size = picture->Size();
    return ThumbnailSource{std::move(*picture), size};
}

std::string PictureCodec::RefusalReason(const std::filesystem::path& file) const
{
    return PictureRefusalReason(file, ReadSize(file));
}

std::optional<Picture> ThumbnailOfFile(const PictureCodec& codec, const std::filesystem::path& file,
                                       PictureSize box)
{
    return ShrinkIntoBox(codec.LoadForThumbnail(file, box), box);
}

std::optional<Picture> ThumbnailOfFullPicture(const PictureCodec& codec,
                                              const std::filesystem::path& file, PictureSize box)
{
    // The qualified name bypasses a codec's override of LoadForThumbnail; the Load it calls is
    // still the codec's own.
    return ShrinkIntoBox(codec.PictureCodec::LoadForThumbnail(file, box), box);
}

// Matching the signature is what lets the JPEG and PNG walkers start at 2 and 8 without a length
// check; the GIF and BMP walkers read further into the header and test the size themselves.
bool PictureDataComplete(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return JpegComplete(bytes);
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return PngComplete(bytes);
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return GifComplete(bytes);
    if (bytes.starts_with("BM"))
        return BmpComplete(bytes);
    return true;
}

} // namespace kestrin
