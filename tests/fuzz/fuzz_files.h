// Shared by the fuzz targets: a private folder for the files an input is written to.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

// One folder per process, made at the first call and kept for every later input.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        engine::log::setEchoToStandardError(false);
        std::filesystem::path f =
            std::filesystem::temp_directory_path() / ("zintaro-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
