/*
 * Locates the program's read-only files by settling on a data directory first and using paths
 * fixed at build time when there is none. Nothing is cached, so the environment and the disk are
 * consulted again at each request.
 */
#include "app/help/programdata.h"

#include <QCoreApplication>
#include <cstdlib>

namespace topicraft::app {

// A directory named by the variable wins without a check that it exists; an empty value counts as
// unset.
std::filesystem::path ProgramData::dataDirectory() {
    if (const char* own = std::getenv("TOPICRAFT_DATA_DIR"); own && *own)
        return own;
    const std::filesystem::path installed =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." /
        "share" / "topicraft";
    // With an error code the test doesn't throw; a failure counts as not installed. A program in
    // /opt/x/bin gets /opt/x/share/topicraft.
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec))
        return installed.lexically_normal();
    return {};
}

std::filesystem::path ProgramData::helpDirectory() {
    const std::filesystem::path data = dataDirectory();
    if (!data.empty())
        return data / "help";
    return std::filesystem::path(TOPICRAFT_SOURCE_DIR) / "resources" / "help";
}

std::filesystem::path ProgramData::sampleFolder() {
    const std::filesystem::path data = dataDirectory();
    if (!data.empty())
        return data / "samples" / kSampleFolderName;
    return std::filesystem::path(TOPICRAFT_BINARY_DIR) / "samples" / kSampleFolderName;
}

std::filesystem::path ProgramData::defaultZestMenu() {
    const std::filesystem::path data = dataDirectory();
    if (!data.empty())
        return data / kDefaultZestMenuName;
    return std::filesystem::path(TOPICRAFT_BINARY_DIR) / "samples" / kDefaultZestMenuName;
}

} // namespace topicraft::app
