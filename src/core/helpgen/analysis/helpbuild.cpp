/*
 * Gathers what one help build starts from: output paths named after the folder file, the options
 * read from the folder's header, and a per-thread mark. Code that converts topics ahead sets that
 * mark, and openTopicAt checks it before it passes a request to the opener.
 */
#include "core/helpgen/analysis/helpbuild.h"

#include "core/folder/folder.h"
#include "core/helpgen/analysis/tags.h"

namespace topicraft::helpgen {

namespace {

std::string browsePrefixOf(std::string_view baseName) {
    std::string p(baseName);
    for (char& c : p) {
        // The test runs byte by byte on plain ASCII ranges, independent of the locale: "My Help-1"
        // becomes "My_Help_1".
        const auto u = static_cast<unsigned char>(c);
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                          (u >= '0' && u <= '9') || c == '.' || c == '_';
        if (!keep)
            c = '_';
    }
    return p;
}

} // namespace

BuildPaths BuildPaths::forFolder(const std::filesystem::path& folderPath, bool untitled,
                                 const std::filesystem::path& programDirectory) {
    const std::filesystem::path stem =
        untitled ? programDirectory / "UNTITLED" : folderPath.parent_path() / folderPath.stem();
    auto with = [&stem](const char* ext) {
        std::filesystem::path p = stem;
        // The extension is appended to the stem, not swapped in, so "guide.v2.abc" keeps its inner
        // dot and gives "guide.v2.RTF".
        p += ext;
        return p;
    };
    BuildPaths paths;
    paths.rtf = with(".RTF");
    paths.hpj = with(".HPJ");
    paths.hpo = with(".HPO");
    paths.bat = with(".BAT");
    paths.inc = with(".INC");
    paths.hlp = with(".HLP");
    paths.browsePrefix = browsePrefixOf(stem.filename().string());
    return paths;
}

// The options are a snapshot; the folder is held by pointer and must outlive the build.
HelpBuild::HelpBuild(folder::Folder& folder, BuildMode mode, BuildPaths buildPaths)
    : options(storedHelpGenOptions(folder)), paths(std::move(buildPaths)), m_folder(&folder),
      m_mode(mode) {}

bool HelpBuild::tagInUse(std::string_view tag) const {
    return isTagInUse(options.tagList, tag);
}

namespace {
// One flag per thread, so marking a worker leaves the user-interface thread free to open topics.
thread_local bool t_convertingAhead = false;
}

void HelpBuild::setConvertingAhead(bool on) {
    t_convertingAhead = on;
}

bool HelpBuild::convertingAhead() {
    return t_convertingAhead;
}

void HelpBuild::openTopicAt(std::string_view topic, std::uint32_t offset) const {
    if (m_opener && !t_convertingAhead)
        m_opener->openTopicAt(topic, offset);
}

} // namespace topicraft::helpgen
