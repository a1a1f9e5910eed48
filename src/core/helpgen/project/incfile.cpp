/*
 * Turns the help topic table into two generated files: the INC file with its #define lines, and a
 * second one whose lines are shaped by a template topic in the folder. writeIncFiles is the entry;
 * it goes on to the second file only when the first was written. Both texts are built whole in
 * memory, walking the table in the same order, and then go to writeUserFile, which reports a
 * failed write. genIdFilePaths shares the extension check and the path building with the writer,
 * but passes over an unusable name without a message.
 */
#include "core/helpgen/project/incfile.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/textformat.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/reservedtopicnames.h"
#include "core/tcml/builtintexts.h"

#include <array>

namespace topicraft::helpgen {

namespace {

constexpr std::size_t kMaxTemplate = 1023;
// Only this many bytes after the prefix are looked at, and blanks are trimmed after that cut: an
// extension behind 19 blanks reads as empty and is refused.
constexpr std::size_t kMaxExtensionRead = 19;
constexpr std::size_t kMaxExtension = 3;

// The generated contents topic first, then the folder's help topics.
template <class F> void forEachInOrder(const HelpTopicTable& table, F&& f) {
    const HelpTopicTable::Entry* contents = table.contentsEntry();
    // A contents entry that is itself a folder topic is left to the loop below; without this test
    // it would be listed twice.
    if (contents && !contents->folderTopic)
        f(*contents);
    for (const HelpTopicTable::Entry& e : table.entries())
        if (e.folderTopic)
            f(e);
}

// The scan moves over the template only, so a value that itself holds a place-holder word is not
// filled in again. With the name "Intro" and the number 12, "%Topic-Name=%context-number" gives
// "Intro=12" and CR LF. A '%' that starts none of the three words is copied as it is.
void appendFilled(std::string& out, std::string_view templateText, const HelpTopicTable::Entry& e) {
    struct PlaceHolder {
        std::string_view word;
        std::string_view value;
    };
    // The table below holds views, so the digits need a named string that lives until the loop is
    // done.
    const std::string number = std::to_string(e.def.contextNumber);
    const std::array<PlaceHolder, 3> holders{{
        {"%context-string", e.def.contextString},
        {"%context-number", number},
        {"%topic-name", e.name},
    }};
    for (std::size_t i = 0; i < templateText.size();) {
        bool replaced = false;
        if (templateText[i] == '%') {
            for (const PlaceHolder& h : holders) {
                if (ansi::startsWithNoCase(templateText.substr(i), h.word)) {
                    out += h.value;
                    i += h.word.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += templateText[i++];
    }
    out += "\r\n";
}

// The topic's text usually ends with a line end of its own; each entry gets
// exactly one.
std::string_view withoutFinalLineEnd(std::string_view text) {
    // LF has to go before CR: the other way round, the CR of a CR LF pair would stay behind. One
    // line end at most is dropped, so a template ending in two keeps a blank line.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

bool writeUserFile(const std::filesystem::path& path, std::string_view kind,
                   std::string_view bytes) {
    if (fileio::replaceGeneratedFile(path, bytes))
        return true;
    messages().error(msg::CantWriteFile, kind, displayName(path));
    return false;
}

// The extension after "~~GenIdFile" in the topic's name; nothing when it
// cannot be one. A slash would carry the file out of the project's directory.
std::optional<std::string> genIdExtensionOf(std::string_view topicName) {
    // substr throws when the name is shorter than the prefix; both callers pass names that
    // listTopics returned for that prefix.
    std::string_view rest = topicName.substr(kGenIdFilePrefix.size());
    rest = ansi::trimBlanks(rest.substr(0, kMaxExtensionRead));
    // INC is refused in any case because genIdPath starts from the INC file's path and changes
    // only the extension, so the two files could collide. The explicit length 2 keeps the NUL in
    // the set of refused characters.
    if (rest.empty() || rest.size() > kMaxExtension || ansi::equalNoCase(rest, "INC") ||
        rest.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return std::nullopt;
    return std::string(rest);
}

// The same, with message 416 when there is none.
std::optional<std::string> genIdExtension(std::string_view topicName) {
    std::optional<std::string> extension = genIdExtensionOf(topicName);
    if (!extension)
        messages().error(msg::InvalidGenIdExtension, ansi::toUtf8(topicName), kGenIdFilePrefix);
    return extension;
}

std::filesystem::path genIdPath(const HelpBuild& build, std::string_view extension) {
    std::filesystem::path path = build.paths.inc;
    // The extension comes without its dot, which replace_extension adds: "guide.inc" with "H"
    // becomes "guide.H".
    path.replace_extension(ansi::toUtf8(extension));
    return path;
}

bool writeGenIdFile(const HelpBuild& build) {
    const folder::Folder& folder = build.folder();
    const std::vector<folder::QzAssociation*> topics = folder.index().listTopics(kGenIdFilePrefix);
    // The template topic is optional, so having none counts as success; more than one is an error,
    // since nothing tells which should win.
    if (topics.empty())
        return true;
    if (topics.size() > 1) {
        messages().error(msg::OneGenIdTopic, kGenIdFilePrefix);
        return false;
    }
    const std::optional<std::string> extension = genIdExtension(topics.front()->name());
    if (!extension)
        return false;
    std::unique_ptr<folder::TMemoFile> reader = folder.openContent(*topics.front());
    std::string templateText;
    if (!reader || !reader->readAll(templateText) || reader->readError())
        return false;
    // Bytes beyond the limit are dropped without a message.
    templateText.resize(std::min(templateText.size(), kMaxTemplate));
    return writeUserFile(genIdPath(build, *extension), ansi::upper(*extension),
                         genIdFileText(build.topics, templateText));
}

} // namespace

// Lists a path for each usable name, even when there are several topics, a case in which
// writeGenIdFile writes nothing.
std::vector<std::filesystem::path> genIdFilePaths(const HelpBuild& build) {
    std::vector<std::filesystem::path> paths;
    for (const folder::QzAssociation* topic : build.folder().index().listTopics(kGenIdFilePrefix))
        if (const std::optional<std::string> extension = genIdExtensionOf(topic->name()))
            paths.push_back(genIdPath(build, *extension));
    return paths;
}

std::string incFileText(const HelpTopicTable& table) {
    std::string out = tcml::incCommentBox();
    forEachInOrder(table, [&out](const HelpTopicTable::Entry& e) {
        // The cast makes the argument match %lu whatever integer type the number has. Topic
        // "Intro" with context string "intro_id" and number 12 gives a comment line, then
        // "#define", "intro_id" and "12" parted by tabs, then a blank line.
        out += formatText("/* %s */\n#define\t%s\t%lu\n\n", e.name, e.def.contextString,
                          static_cast<unsigned long>(e.def.contextNumber));
    });
    return out;
}

std::string genIdFileText(const HelpTopicTable& table, std::string_view templateText) {
    std::string out;
    templateText = withoutFinalLineEnd(templateText);
    forEachInOrder(table,
                   [&](const HelpTopicTable::Entry& e) { appendFilled(out, templateText, e); });
    return out;
}

bool writeIncFiles(const HelpBuild& build) {
    if (!build.options.generateInc || build.mode() != BuildMode::Help)
        return true;
    return writeUserFile(build.paths.inc, "INC", incFileText(build.topics)) &&
           writeGenIdFile(build);
}

} // namespace topicraft::helpgen
