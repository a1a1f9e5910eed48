// What the smart build cache compares: the digests of the topic texts and of
// everything else the analysis and the topic RTF are made from.
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/helpbuild.h"
#include "core/helpgen/smartcache.h"
#include "core/platform/ifontcatalogue.h"
#include "core/settings/logfont.h"

#include <sys/stat.h>
#include <unordered_map>

namespace topicraft::helpgen {

namespace {

// Raised whenever the RTF the writer makes from the same folder changes, so
// that no entry made by an older program is taken for current.
constexpr std::uint64_t kRtfGeneration = 1;

// A digest no stored one equals: for a text that cannot be read (the build
// tells why when it meets the topic).
Digest unreadable(std::size_t row) {
    DigestBuilder b;
    b.text("unreadable").number(row).number(static_cast<std::uint64_t>(::getpid()));
    return b.finish();
}

Digest textDigest(const folder::Folder& folder, const folder::QzAssociation& topic,
                  std::size_t row) {
    const std::unique_ptr<folder::TMemoFile> text = folder.openContent(topic);
    if (!text)
        return unreadable(row);
    DigestBuilder b;
    std::uint64_t total = 0;
    const char* data = nullptr;
    std::size_t count = 0;
    while (text->readBlock(data, count)) {
        b.raw(std::string_view(data, count));
        total += count;
    }
    if (text->readError())
        return unreadable(row);
    return b.number(total).finish();
}

FolderIdentity identityOf(const folder::Folder& folder) {
    FolderIdentity id;
    struct stat st {};
    if (::fstat(folder.file().handle(), &st) != 0)
        return id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.saveCounter = folder.saveCounter();
    return id;
}

} // namespace

void SmartCache::digestFolder(const HelpBuild& build) {
    const folder::Folder& folder = build.folder();
    m_identity = identityOf(folder);
    std::unordered_map<std::string_view, const Digest*> recorded;
    if (m_old && m_old->identity == m_identity) {
        recorded.reserve(m_old->topics.size());
        for (const SmartManifest::Topic& t : m_old->topics)
            recorded.emplace(t.name, &t.text);
    }

    const HelpGenOptions& o = build.options;
    DigestBuilder analysis;
    analysis.text("topicraft smart analysis").number(kRtfGeneration);
    analysis.text(m_folderPath)
        .text(build.paths.rtf.string())
        .text(build.paths.hlp.string())
        .text(build.paths.inc.string())
        .text(build.paths.browsePrefix);
    analysis.number(o.fontStandard).number(o.fontFolder).number(o.removeBrowse);
    analysis.number(o.generateInc).text(o.tagList);
    analysis.number(build.iniFlags.hpjNoOemConvert)
        .number(build.iniFlags.runHpjCompile)
        .number(build.iniFlags.noResolveContextClashes);
    if (o.useFolderFont()) {
        // The folder font's face, size and tab size, and the tab width the
        // fonts of this machine give them.
        const auto& header = folder.header();
        const auto* font = header.bytes().data() + folder::FolderHeader::TopicFont;
        analysis.text(
            std::string_view(reinterpret_cast<const char*>(font), settings::LogFont::kSize));
        const int points = header.word(folder::FolderHeader::FontPointSize);
        const int tabs = header.word(folder::FolderHeader::TabSize);
        analysis.number(static_cast<std::uint64_t>(points))
            .number(static_cast<std::uint64_t>(tabs));
        if (build.fonts()) {
            const settings::LogFont f = settings::LogFont::fromBytes(font);
            analysis.number(static_cast<std::uint64_t>(
                build.fonts()->textWidthTwips(f.faceName, points ? points : 10, tabs ? tabs : 8)));
        }
    }

    const folder::TopicListModel& list = folder.list();
    m_texts.clear();
    m_texts.reserve(static_cast<std::size_t>(list.count()));
    analysis.number(static_cast<std::uint64_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        const folder::QzAssociation& topic = *list.at(row)->entry();
        const std::string& name = topic.name();
        Digest text;
        const auto known = recorded.find(name);
        if (known != recorded.end() && !topic.value().hasWorkingCopy())
            text = *known->second;
        else
            text = textDigest(folder, topic, static_cast<std::size_t>(row));
        const bool special = folder::isSpecialTopicName(name);
        analysis.text(name).number(special);
        if (special)
            analysis.digest(text);
        m_texts.emplace_back(name, text);
    }
    m_analysis = analysis.finish();

    DigestBuilder state;
    state.digest(m_analysis);
    for (const auto& [name, text] : m_texts)
        state.text(name).digest(text);
    m_folderState = state.finish();
}

} // namespace topicraft::helpgen
