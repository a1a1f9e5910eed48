/*
 * Writes the contents file by finding the topic that holds its text, converting that topic line by
 * line and putting the result on disk. writeContentsFile collects the whole text in memory before
 * it touches the file, so a conversion that fails leaves the present file as it was. One converter
 * serves the whole topic, because a conditional may stay open across lines.
 */
#include "core/helpgen/project/contentsfile.h"

#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/project/contentsconverter.h"

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kContentsPrefix = "~CNTFileContents";
// A line of the topic is read in pieces of at most this many characters.
constexpr std::size_t kMaxPiece = 32766;

// Blanks may stand before the slashes. The caller drops such a line together with its line end.
bool isComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line.substr(first, 2) == "//";
}

bool reportWriteError(const std::filesystem::path& cnt) {
    messages().error(msg::CantWriteFile, stringRing().load(msg::CntFileKind), fullName(cnt));
    return false;
}

} // namespace

std::filesystem::path contentsFilePath(const HelpBuild& build) {
    // The last three characters are replaced and the dot before them stays, so guide.rtf becomes
    // guide.CNT; this relies on an extension of three letters.
    std::string name = build.paths.rtf.string();
    name.replace(name.size() < 3 ? 0 : name.size() - 3, std::string::npos, "CNT");
    return name;
}

bool writeContentsText(HelpBuild& build, const folder::QzAssociation& topic, ByteSink& sink) {
    const std::unique_ptr<folder::TMemoFile> reader = build.folder().openContent(topic);
    if (!reader)
        return false;
    ContentsConverter converter(build, topic.name());
    std::string piece(kMaxPiece + 1, '\0');
    std::string out;
    std::uint32_t offset = 0;
    while (reader->readLine(piece.data(), piece.size(), false)) {
        std::string_view line(piece.data());
        const std::uint32_t length = static_cast<std::uint32_t>(line.size());
        // A piece without a line feed is part of an overlong line or the last line of the text,
        // and gets no CR LF in the output.
        const bool lineEnd = !line.empty() && line.back() == '\n';
        if (lineEnd)
            line.remove_suffix(1);
        if (lineEnd && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!isComment(line)) {
            out.clear();
            if (!converter.convertLine(line, offset, lineEnd, out))
                return false;
            if (!sink.write(out))
                return reportWriteError(contentsFilePath(build));
        }
        // The length was taken before the line end was cut, and comment lines count too, so offset
        // remains a position in the topic: after ab with CR LF the next line starts 4 further on.
        offset += length;
    }
    // The loop above ends in the same way at the end of the text and on a read error; without this
    // check a topic read in part would pass for a complete one.
    if (reader->readError()) {
        messages().error(msg::CantOpenFile, ansi::toUtf8(topic.name()),
                         build.folder().displayName());
        return false;
    }
    sink.write("\r\n");
    return sink.flush() || reportWriteError(contentsFilePath(build));
}

bool contentsFileTopic(HelpBuild& build, const folder::QzAssociation*& topic) {
    topic = nullptr;
    // A topic with an empty text counts as absent.
    std::vector<folder::QzAssociation*> topics;
    // Topics without text are dropped before the counting: of two topics with the first one empty,
    // the second is used and no warning appears.
    for (folder::QzAssociation* t : build.folder().index().listTopics(kContentsPrefix)) {
        const std::unique_ptr<folder::TMemoFile> reader = build.folder().openContent(*t);
        if (!reader)
            return false;
        if (reader->length() > 0)
            topics.push_back(t);
    }
    if (topics.size() > 1)
        messages().warning(msg::OnlyFirstCntTopic, ansi::toUtf8(topics.front()->name()));
    if (!topics.empty())
        topic = topics.front();
    return true;
}

bool writeContentsFile(HelpBuild& build) {
    const folder::QzAssociation* topic = nullptr;
    if (!contentsFileTopic(build, topic))
        return false;
    if (!topic)
        return true;
    const std::filesystem::path cnt = contentsFilePath(build);
    build.progress().setPhase(StringTable::text(msg::WritingCntFile));
    build.progress().setDetail(displayName(cnt));
    std::string text;
    MemoryByteSink sink(text);
    if (!writeContentsText(build, *topic, sink))
        return false;
    if (!fileio::replaceGeneratedFile(cnt, text)) {
        messages().error(msg::CantWriteFile, stringRing().load(msg::CntFileKind), fullName(cnt));
        return false;
    }
    return true;
}

} // namespace topicraft::helpgen
