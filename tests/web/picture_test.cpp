/*
 * Tests the steps that turn a picture file into a thumbnail: choosing the target size, deciding
 * whether a file may be decoded, how often it may be halved while decoding, the Lanczos resampling
 * itself and the detection of cut-off files. The sizes and limits are checked against tables of
 * worked cases. The resampler is compared with a slow reference filter built here from Lanczos and
 * ReferenceWeights, and its symmetry is checked on a mirrored picture.
 */
#include "web/picture.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace kestrin {
namespace {

TEST(Thumbnail, SizeFitsTheBoxAndNeverEnlarges)
{
    struct Case
    {
        int32_t Width, Height, BoxWidth, BoxHeight;
        PictureSize Expected;
    };
    // The tighter side of the box sets the scale: 1024x768 in 300x300 is bound by its width, and
    // 768 * 300 / 1024 gives 225. For 100x400 in 300x200 the height binds, giving 50x200. A very
    // flat picture can end with a height of 0, as 10000x10 does, where the scaled height is 0.3. A
    // zero side in the picture or the box gives 0x0.
    const Case cases[] = {
        {1024, 768, 300, 300, {300, 225}},  {480, 640, 300, 300, {225, 300}},
        {900, 600, 300, 300, {300, 200}},   {301, 300, 300, 300, {300, 299}},
        {200, 150, 300, 300, {200, 150}},   {300, 300, 300, 300, {300, 300}},
        {6000, 4000, 300, 300, {300, 200}}, {400, 100, 200, 50, {200, 50}},
        {100, 400, 300, 200, {50, 200}},    {10000, 10, 300, 300, {300, 0}},
        {0, 10, 300, 300, {0, 0}},          {10, 10, 0, 300, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThumbnailSize(c.Width, c.Height, c.BoxWidth, c.BoxHeight), c.Expected)
            << c.Width << "x" << c.Height << " in " << c.BoxWidth << "x" << c.BoxHeight;
    }
}

// A picture is decoded when its header's size is within the pixel limit
// and, beyond a few million pixels, its file could hold that many.
TEST(Thumbnail, DecodeLimitFollowsTheHeaderAndTheFileSize)
{
    // The last two cases pin the ratio of pixels to file bytes: 4000x3000 is 12,000,000 pixels,
    // which passes with 1,200 bytes, or 10,000 pixels a byte, and fails with one byte less.
    // 2000x2000 is small enough to skip that test, so 43 bytes will do.
    const struct
    {
        PictureSize Size;
        uint64_t FileBytes;
        bool Decoded;
    } cases[] = {
        {{18220, 1353}, 43, false},             // a small GIF that claims much
        {{18220, 1353}, 3'000'000, true},       // the same size, a real file
        {{2000, 2000}, 43, true},               // small pictures whatever their file
        {{10000, 10001}, 1'000'000'000, false}, // beyond the pixel limit
        {{0, 100}, 1000, false},
        {{4000, 3000}, 1'200, true}, // a plain picture packs well
        {{4000, 3000}, 1'199, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinDecodeLimit(c.Size, c.FileBytes), c.Decoded)
            << c.Size.Width << "x" << c.Size.Height << " in " << c.FileBytes;
}

TEST(Thumbnail, DecodeHalvingsKeepTwiceTheThumbnail)
{
    struct Case
    {
        PictureSize Full, Thumbnail;
        int Expected;
    };
    // A halving is allowed while both sides stay at least twice the thumbnail's. 6000x4000 halved
    // three times is 750x500, still above 600x400; 4799 divided by 8 falls just below 600, so that
    // picture stops at 2. The 20000x100 case could be halved further by this rule, which shows
    // that 3 is the ceiling. An empty thumbnail gives 0.
    const Case cases[] = {
        {{6000, 4000}, {300, 200}, 3}, {{4800, 3200}, {300, 200}, 3}, {{4799, 3200}, {300, 200}, 2},
        {{2400, 1600}, {300, 200}, 2}, {{1200, 800}, {300, 200}, 1},  {{1199, 800}, {300, 200}, 0},
        {{1024, 768}, {300, 225}, 0},  {{300, 200}, {300, 200}, 0},   {{20000, 100}, {300, 1}, 3},
        {{4800, 400}, {300, 25}, 3},   {{100, 100}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeHalvings(c.Full, c.Thumbnail), c.Expected)
            << c.Full.Width << "x" << c.Full.Height;
    }
}

// The noise is the same on every run and platform: the standard fixes the output of mt19937 for a
// given seed, and the bytes are taken from it directly, not through a distribution, whose results
// may differ between libraries.
Picture RandomPicture(int32_t width, int32_t height, unsigned seed)
{
    Picture picture = Picture::Allocate(width, height);
    std::mt19937 random(seed);
    for (size_t i = 0; i < picture.RowBytes() * static_cast<size_t>(height); ++i)
        picture.Rgb[i] = static_cast<uint8_t>(random() & 0xFF);
    return picture;
}

// The Lanczos kernel with three lobes: sinc(x) * sinc(x / 3) inside (-3, 3), zero outside. For
// example x = 0.5 gives 3 * 1 * 0.5 / 2.467, about 0.61.
double Lanczos(double x)
{
    if (std::abs(x) >= 3)
        return 0;
    // The formula would divide zero by zero here; 1 is its limit.
    if (x == 0)
        return 1;
    const double px = std::numbers::pi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// The weight of every source pixel for one target pixel, summed over the
// whole line rather than a window of taps.
std::vector<double> ReferenceWeights(int32_t source, int32_t target, int32_t i)
{
    // Shrinking widens the kernel by the ratio so that it covers every source pixel that goes into
    // the target pixel; enlarging leaves it at its natural width. For 37 to 11 the stretch is
    // about 3.36.
    const double stretch = std::max(1.0, static_cast<double>(source) / target);
    // Pixel centres lie at half positions on both lines. For 37 to 11, target pixel 0 has its
    // centre at 0.5 * 37 / 11, about 1.68 in the source.
    const double centre = (i + 0.5) * source / target;
    std::vector<double> weights(static_cast<size_t>(source));
    double sum = 0;
    for (int32_t j = 0; j < source; ++j) {
        weights[static_cast<size_t>(j)] = Lanczos((j + 0.5 - centre) / stretch);
        sum += weights[static_cast<size_t>(j)];
    }
    // Dividing by the sum makes the weights add up to 1. Without it brightness would drift, most
    // visibly at the borders, where part of the kernel falls outside the line.
    for (double& w : weights)
        w /= sum;
    return weights;
}

TEST(Thumbnail, ResamplerMatchesAPlainTwoDimensionalFilter)
{
    const Picture source = RandomPicture(37, 23, 7);
    // The three sizes shrink both sides, enlarge both sides, and shrink the width while the height
    // stays 23.
    for (const PictureSize size : {PictureSize{11, 7}, PictureSize{50, 40}, PictureSize{5, 23}}) {
        const Picture result = ResizeLanczos3(source, size.Width, size.Height);
        ASSERT_EQ(result.Size(), size);
        int worst = 0;
        for (int32_t y = 0; y < size.Height; ++y) {
            const std::vector<double> down = ReferenceWeights(source.Height, size.Height, y);
            for (int32_t x = 0; x < size.Width; ++x) {
                const std::vector<double> across = ReferenceWeights(source.Width, size.Width, x);
                for (int channel = 0; channel < 3; ++channel) {
                    // The filter is separable, so a source pixel's weight is its row weight times
                    // its column weight. Summing over the full picture without rounding in between
                    // gives the value to compare with.
                    double value = 0;
                    for (int32_t j = 0; j < source.Height; ++j) {
                        for (int32_t i = 0; i < source.Width; ++i)
                            value += down[static_cast<size_t>(j)] * across[static_cast<size_t>(i)] *
                                     source.Row(j)[i * 3 + channel];
                    }
                    // The kernel has negative lobes, so a sum near a sharp edge can fall below 0
                    // or rise above 255.
                    const long expected = std::clamp(std::lround(value), 0L, 255L);
                    const int got = result.Row(y)[x * 3 + channel];
                    worst = std::max(worst, static_cast<int>(std::abs(got - expected)));
                }
            }
        }
        EXPECT_LE(worst, 1) << size.Width << "x" << size.Height;
    }
}

TEST(Thumbnail, ResamplerKeepsOneColourAndMirrors)
{
    const uint8_t colour[3] = {37, 200, 91};
    const std::pair<PictureSize, PictureSize> sizes[] = {
        {{1000, 700}, {300, 210}}, {{7, 5}, {300, 214}},     {{640, 10}, {300, 4}},
        {{3, 3}, {1, 1}},          {{300, 300}, {300, 299}},
    };
    for (const auto& [from, to] : sizes) {
        Picture source = Picture::Allocate(from.Width, from.Height);
        for (size_t i = 0; i < source.RowBytes() * static_cast<size_t>(from.Height); ++i)
            source.Rgb[i] = colour[i % 3];
        const Picture result = ResizeLanczos3(source, to.Width, to.Height);
        ASSERT_EQ(result.Size(), to);
        for (size_t i = 0; i < result.RowBytes() * static_cast<size_t>(to.Height); ++i)
            ASSERT_LE(std::abs(result.Rgb[i] - colour[i % 3]), 1) << from.Width << " at " << i;
    }

    // A picture mirrored left to right shrinks to the mirror of its
    // thumbnail: no half-pixel shift.
    const Picture source = RandomPicture(101, 31, 3);
    // Column x goes to column 100 - x, so the middle column 50 stays in place. The three bytes of
    // a pixel move together; reversing single bytes would also swap the channels.
    Picture mirrored = Picture::Allocate(101, 31);
    for (int32_t y = 0; y < 31; ++y) {
        for (int32_t x = 0; x < 101; ++x)
            std::copy_n(source.Row(y) + x * 3, 3, mirrored.Row(y) + (100 - x) * 3);
    }
    const Picture a = ResizeLanczos3(source, 30, 9);
    const Picture b = ResizeLanczos3(mirrored, 30, 9);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_LE(std::abs(a.Row(y)[x * 3 + channel] - b.Row(y)[(29 - x) * 3 + channel]),
                          1);
        }
    }
    // A zero target side or an empty source gives an empty picture.
    EXPECT_TRUE(ResizeLanczos3(source, 0, 9).Empty());
    EXPECT_TRUE(ResizeLanczos3(Picture{}, 10, 9).Empty());
}

TEST(Thumbnail, CutOffPictureDataIsSeen)
{
    const std::filesystem::path folder = std::filesystem::path(KESTRIN_TESTDATA_DIR) / "gedcom";
    // How many bytes to cut off the end for the file to count as cut off;
    // a GIF without its last byte (the trailer) still holds its whole image.
    const std::pair<const char*, size_t> files[] = {
        {"ImgFile.JPG", 1}, {"ImgFile.PNG", 1}, {"ImgFile.GIF", 2}, {"ImgFile.BMP", 1}};
    for (const auto& [name, cut] : files) {
        const std::string bytes = ReadBytes(folder / name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(PictureDataComplete(bytes)) << name;
        EXPECT_FALSE(PictureDataComplete(bytes.substr(0, bytes.size() - cut))) << name;
        EXPECT_FALSE(PictureDataComplete(bytes.substr(0, bytes.size() / 2))) << name;
        EXPECT_FALSE(PictureDataComplete(bytes.substr(0, 12))) << name;
    }
    EXPECT_TRUE(PictureDataComplete(ReadBytes(folder / "ImgFile.GIF").substr(0, 2047)));
    // An end-of-image marker inside a header segment does not end the scan.
    const std::string header("\xFF\xD8\xFF\xE1\x00\x06\xFF\xD9\x00\x00\xFF\xDA\x00\x02", 14);
    // FF 00 in the scan is a data byte FF with its stuffed zero, not a marker, so the scan goes on
    // past it. The explicit lengths matter: both strings hold zero bytes, at which a plain C
    // string would end.
    const std::string scan("\x12\xFF\x00\x34", 4);
    EXPECT_FALSE(PictureDataComplete(header + scan));
    EXPECT_TRUE(PictureDataComplete(header + scan + "\xFF\xD9"));
    // Formats without a check count as complete.
    EXPECT_TRUE(PictureDataComplete("P6\n2 2\n255\n"));
}

} // namespace
} // namespace kestrin
