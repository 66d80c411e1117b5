// Reads arbitrary bytes as an attached picture: the first byte chooses the
// signature (JPEG, PNG, GIF, BMP) put in front of the rest, so the decoders
// get past their format test. Nothing may crash, hang or leak; a picture
// that loads must also shrink and encode.

#include "web/picture.h"
#include "web/ui/qt_picture_codec.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrin;
    if (size == 0)
        return 0;
    static constexpr std::string_view Signatures[] = {
        std::string_view("\xFF\xD8\xFF", 3),
        std::string_view("\x89PNG\r\n\x1A\n", 8),
        "GIF89a",
        "BM",
    };
    std::string bytes(Signatures[data[0] % 4]);
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    PictureDataComplete(bytes);

    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("picture-fuzz-" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static const QtPictureCodec codec;
    const std::optional<Picture> picture = codec.Load(file);
    if (picture) {
        if (picture->Empty())
            std::abort();
        const PictureSize size = ThumbnailSize(picture->Width, picture->Height, 64, 64);
        const Picture thumbnail = ResizeLanczos3(*picture, size.Width, size.Height);
        if (size.Width > 0 && size.Height > 0 && !codec.EncodeJpeg(thumbnail, 60, true))
            std::abort();
    }
    codec.ReadSize(file);
    return 0;
}
