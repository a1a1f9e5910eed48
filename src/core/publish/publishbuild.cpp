/*
 * Runs a publishing from start to end: analysis, rendering of each topic, site files, then the
 * commit into the output directory. SiteWriter takes the rendered pages, and SiteOutput compares
 * them with the last record and puts them in place. Any failing step or a cancel returns before
 * the commit, and the new record is stored only after it. The record is optional: without a cache
 * entry the publishing runs without one.
 */
#include "core/publish/publishbuild.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/outputguard.h"
#include "core/helpgen/analysis/attributeanalysis.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/project/contentsfile.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/helpgen/walk/rtfmacroloading.h"
#include "core/publish/siteoutput.h"
#include "core/publish/sitewriter.h"
#include "core/publish/topicpagerenderer.h"

#include <optional>

namespace topicraft::publish {

namespace fs = std::filesystem;

// For "docs/guide.x" this gives "docs/guide.html", a directory despite its ending.
fs::path defaultOutputDir(const fs::path& folderPath) {
    fs::path dir = folderPath.parent_path();
    return dir / (folderPath.stem().string() + ".html");
}

// Keeps a reference to the build, which must outlive this object.
PublishBuild::PublishBuild(helpgen::HelpBuild& build, PublishOptions options)
    : m_build(build), m_options(std::move(options)) {}

namespace {

// The record of the last publishing, from the folder's cache entry.
std::optional<PublishManifest> readManifest(const fileio::PrivateDirectory& entry) {
    // No entry, a failed read and a damaged record all come out as nothing, so they never stop a
    // publishing.
    if (!entry)
        return std::nullopt;
    std::string bytes;
    bool exists = false;
    if (!entry.read(helpgen::SmartCache::kPublishManifestName, bytes, exists))
        return std::nullopt;
    return decodePublishManifest(bytes);
}

// Replaces the record by one rename: a publishing killed half-way leaves
// the old one, whose files then fail their checks where they changed.
void storeManifest(const fileio::PrivateDirectory& entry, const PublishManifest& m) {
    if (!entry)
        return;
    std::string temp;
    // When the rename fails, the temporary file is removed and the old record stays. Nothing is
    // returned, as the pages are already in place and the publishing counts as done.
    if (entry.writeNewFile("P-", ".NEW", encodePublishManifest(m), temp) &&
        !entry.rename(temp, helpgen::SmartCache::kPublishManifestName))
        entry.remove(temp);
}

} // namespace

bool PublishBuild::run() {
    const std::optional<bool> done = guardMemory([this]() -> std::optional<bool> {
        SiteOutput output;
        // Opened before the long analysis, so an unusable directory is reported early.
        if (!output.open(m_options.outputDir))
            return false;
        if (!helpgen::analyzeAttributes(m_build) || !helpgen::loadRtfMacros(m_build))
            return false;

        fileio::PrivateDirectory entry;
        // An untitled folder or an empty cache root leaves entry unset; reading then finds no
        // record and storing does nothing.
        if (!m_options.cacheRoot.empty() && !m_build.folder().untitled()) {
            std::string folderPath;
            entry =
                helpgen::SmartCache::openEntry(m_options.cacheRoot, m_build.folder(), folderPath);
        }
        output.setPrevious(readManifest(entry));

        // Each page is written beside the making of the next ones.
        SiteWriter site(m_build);
        TopicPageRenderer renderer(m_build);
        std::vector<const helpgen::HelpTopicTable::Entry*> shown;
        // Two passes: the site is told of every shown topic before the first page is rendered.
        // shown points into the topic table, so its entries must stay put until the loop below
        // ends.
        for (const helpgen::HelpTopicTable::Entry& e : m_build.topics.entries())
            if (!renderer.leftOut(e)) {
                site.expectTopic(e);
                shown.push_back(&e);
            }
        site.startPages(output);
        for (const helpgen::HelpTopicTable::Entry* e : shown) {
            // Asked once per topic, so a cancel takes effect between pages.
            if (m_build.progress().cancelled())
                return false;
            TopicPage page;
            if (!renderer.render(*e, page))
                return false;
            site.addTopic(std::move(page));
        }
        for (const std::string& w : site.warnings())
            messages().warning(msg::PublishPageWarning, w);
        // Stays empty when the folder has no contents file; the site is then written without that
        // text.
        std::string cnt;
        const folder::QzAssociation* contents = nullptr;
        if (!helpgen::contentsFileTopic(m_build, contents))
            return false;
        if (contents) {
            MemoryByteSink sink(cnt);
            if (!helpgen::writeContentsText(m_build, *contents, sink))
                return false;
        }

        // The order matters: write() comes before the check of the output's targets, and both
        // before commit() puts the files in place.
        if (!site.write(output, cnt))
            return false;
        // A page renamed into place replaces only the name it takes: only in
        // the folder file's own directory can that name be the folder's or
        // its backup's.
        if (fileio::sameFile(output.directory(), m_build.folder().path().parent_path()) &&
            !folder::outputsClearOfFolder(m_build.folder(), output.targets()))
            return false;
        if (!output.commit())
            return false;
        // Must follow the commit, since the record describes the files as they then stand.
        storeManifest(entry, output.manifest());
        m_pages = site.pageCount();
        m_written = output.written();
        m_unchanged = output.unchanged();
        return true;
    });
    // An empty result, with no answer from the guarded work, counts as failure just like false.
    return done && *done;
}

} // namespace topicraft::publish
