// What the smart build cache compares: the digests of the topic texts and of
// everything else the analysis and the topic RTF are made from.
#include "core/base/bytesource.h"
#include "core/base/littleendian.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/folder/topicnames.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/smart/smartcache.h"
#include "core/platform/ifontcatalogue.h"
#include "core/settings/logfont.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace topicraft::helpgen {

namespace {

// Raised whenever the RTF the writer makes from the same folder changes, so
// that no entry made by an older program is taken for current.
constexpr std::uint64_t kRtfGeneration = 2;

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

// Texts that lie in the folder file, read in file order through one window
// of it: a read call per topic would cost more than the digests.
class FolderTextWindow {
public:
    explicit FolderTextWindow(const ByteSource& file) : m_file(file) {}

    // The topic's text with the length word the format puts before it, or
    // nothing when the file does not hold that there.
    std::optional<std::string_view> text(const folder::TopicValue& topic) {
        const std::int64_t start = topic.contentStart() - 2;
        const std::int64_t length = topic.contentLength();
        if (start < 0 || length < 0 || length >= 65536)
            return std::nullopt;
        const std::int64_t end = start + 2 + length;
        if (start < m_start || end > m_start + static_cast<std::int64_t>(m_bytes.size())) {
            m_bytes.resize(std::max<std::size_t>(kWindow, static_cast<std::size_t>(end - start)));
            const std::int64_t got = m_file.readAt(start, m_bytes.data(), m_bytes.size());
            m_bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            m_start = start;
            if (end > m_start + static_cast<std::int64_t>(m_bytes.size()))
                return std::nullopt;
        }
        const std::string_view at = std::string_view(m_bytes).substr(start - m_start);
        if (getWord(reinterpret_cast<const unsigned char*>(at.data())) != length)
            return std::nullopt;
        return at.substr(2, static_cast<std::size_t>(length));
    }

private:
    static constexpr std::size_t kWindow = std::size_t{256} << 10;
    const ByteSource& m_file;
    std::string m_bytes;
    std::int64_t m_start = 0;
};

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

    // The texts to digest, in the order they lie in the folder file.
    const folder::TopicListModel& list = folder.list();
    const auto rows = static_cast<std::size_t>(list.count());
    std::vector<Digest> texts(rows);
    std::vector<std::size_t> inFile;
    inFile.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const folder::QzAssociation& topic = *list.at(static_cast<int>(row))->entry();
        const auto known = recorded.find(topic.name());
        if (!topic.value().inFolderFile() || !folder.file().isOpen())
            texts[row] = textDigest(folder, topic, row);
        else if (known != recorded.end())
            texts[row] = *known->second;
        else
            inFile.push_back(row);
    }
    const auto start = [&list](std::size_t row) {
        return list.at(static_cast<int>(row))->entry()->value().contentStart();
    };
    std::sort(inFile.begin(), inFile.end(),
              [&start](std::size_t a, std::size_t b) { return start(a) < start(b); });
    FolderTextWindow window(folder.file());
    for (const std::size_t row : inFile) {
        const folder::QzAssociation& topic = *list.at(static_cast<int>(row))->entry();
        const std::optional<std::string_view> text = window.text(topic.value());
        texts[row] =
            text ? DigestBuilder().raw(*text).number(text->size()).finish() : unreadable(row);
    }

    m_texts.clear();
    m_texts.reserve(rows);
    analysis.number(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string& name = list.at(static_cast<int>(row))->entry()->name();
        const Digest& text = texts[row];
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
