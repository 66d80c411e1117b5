#pragma once

// A picture codec without image libraries: a "picture" file is the text
// "PIC width height" (one grey colour), an encoded thumbnail the text
// "JPG width height"; GIF files give their size from the header. Counts
// what it was asked to do.

#include "support/test_helpers.h"
#include "web/picture.h"

#include <cstring>
#include <sstream>

namespace kestrin {

class FakePictureCodec final : public PictureCodec
{
  public:
    std::optional<Picture> Load(const std::filesystem::path& file) const override
    {
        ++Loads;
        const std::optional<PictureSize> size = SizeIn(ReadBytes(file), "PIC");
        if (!size)
            return std::nullopt;
        Picture picture = Picture::Allocate(size->Width, size->Height);
        if (!picture.Empty())
            std::memset(picture.Rgb.get(), 128, picture.RowBytes() * picture.Height);
        return picture;
    }
    std::optional<PictureSize> ReadSize(const std::filesystem::path& file) const override
    {
        const std::string bytes = ReadBytes(file);
        if (bytes.starts_with("GIF") && bytes.size() >= 10) {
            const auto le16 = [&bytes](size_t at) {
                return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) |
                                            static_cast<uint8_t>(bytes[at + 1]) << 8);
            };
            return PictureSize{le16(6), le16(8)};
        }
        return SizeIn(bytes, "JPG");
    }
    std::optional<std::string> EncodeJpeg(const Picture& picture, int, bool) const override
    {
        ++Encodes;
        if (picture.Empty())
            return std::nullopt;
        return "JPG " + std::to_string(picture.Width) + " " + std::to_string(picture.Height);
    }

    static std::string PictureFile(int32_t width, int32_t height)
    {
        return "PIC " + std::to_string(width) + " " + std::to_string(height);
    }

    mutable int Loads = 0;
    mutable int Encodes = 0;

  private:
    static std::optional<PictureSize> SizeIn(const std::string& bytes, std::string_view kind)
    {
        std::istringstream in(bytes);
        std::string word;
        PictureSize size;
        if (!(in >> word >> size.Width >> size.Height) || word != kind)
            return std::nullopt;
        return size;
    }
};

} // namespace kestrin
