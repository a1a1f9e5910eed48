/*
 * Makes the short and the full text of a path for messages, falling back to the path as given when
 * it has no file name or cannot be made absolute.
 */
#include "core/base/filenames.h"

namespace topicraft {

std::string displayName(const std::filesystem::path& path) {
    if (!path.has_filename())
        return path.string();
    return path.filename().string();
}

std::string fullName(const std::filesystem::path& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return (ec ? path : abs).lexically_normal().string();
}

} // namespace topicraft
