// PNG writing and reading with libpng's simplified interface.
#include "platform/storage/png.h"

#include <png.h>

#include <string>

#include "platform/core/log.h"

namespace engine::png {

// Converts between a Picture in memory and a PNG file. write checks that the pixel buffer matches
// the picture's size before libpng reads from it; read takes the size from the file and lets
// libpng convert the pixels. The caller's picture changes only after decoding succeeded, so a
// failed read leaves it as it was.
bool write(const std::filesystem::path& file, const Picture& picture) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // The size must match exactly: for 2 by 3 pixels a row is 8 bytes and the buffer 24.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != rowBytes * static_cast<std::size_t>(picture.height)) {
        log::error("png: nothing to write to \"" + file.string() + "\"");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.rgba.data(), static_cast<png_int_32>(rowBytes),
                                 nullptr)) {
        log::error("png: cannot write \"" + file.string() + "\": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool read(const std::filesystem::path& file, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        log::error("png: cannot read \"" + file.string() + "\": " + image.message);
        png_image_free(&image);
        return false;
    }
    // Must stand between the two read calls: the first fills in the file's own format, and both
    // the buffer size and the decoding go by this one.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log::error("png: cannot read \"" + file.string() + "\": " + image.message);
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba = std::move(pixels);
    return true;
}

}  // namespace engine::png
