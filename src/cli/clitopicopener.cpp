#include "cli/clitopicopener.h"

#include "core/base/ansi.h"
#include "core/editing/textlines.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

#include <cstdio>
#include <string>

namespace topicraft::cli {

void CliTopicOpener::openTopicAt(std::string_view topic, std::uint32_t offset) {
    // The offset counts as the editor's caret does; the line and column are
    // read off the text the build read.
    std::string place = " offset " + std::to_string(offset);
    if (const folder::QzAssociation* t = m_folder.index().find(topic)) {
        std::string text;
        auto reader = m_folder.openContent(*t);
        if (reader && reader->readAll(text) && !reader->readError()) {
            const editing::textlines::LineColumn at =
                editing::textlines::lineColumnOfCaret(text, offset);
            place = ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
        }
    }
    const std::string line = "at: " + ansi::toUtf8(topic) + place + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace topicraft::cli
