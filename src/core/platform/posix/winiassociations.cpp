/*
 * Turns a document's name into the argument list that opens it. commandFor looks up the extension
 * in the ini file and gives the value to commandOf, which splits it into words before putting the
 * name in. When that leaves no command, the lookup moves on to the desktop's associations, or ends
 * with the no-association code if there are none.
 */
#include "core/platform/posix/winiassociations.h"

#include "core/base/ansi.h"
#include "core/platform/iprocessrunner.h"
#include "core/settings/inifile.h"
#include "core/settings/settingscatalogue.h"

namespace topicraft::platform {

namespace {

// Quotes switch splitting off and on and are dropped, so a"b c"d becomes the single word ab cd. A
// quote also starts a word, which lets "" stand for an empty argument.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(std::move(word));
            // The word may just have been moved from, which leaves its content unspecified, so it
            // is emptied before reuse.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ansi::toUpper(a[i]) != ansi::toUpper(b[i]))
            return false;
    return true;
}

// "^.hpj" for FOO.HPJ must name FOO.HPJ: on a file system that tells letter
// cases apart the entry's own spelling of the extension would name a file
// that is not there.
std::string substitute(std::string_view word, const std::filesystem::path& document) {
    const std::string full = document.string();
    const std::string ext = document.extension().string(); // with its dot
    std::filesystem::path stemPath = document;
    stemPath.replace_extension();
    const std::string stem = stemPath.string();

    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '^') {
            out += word[i];
            continue;
        }
        // For a/FOO.HPJ, "^.hpj" gives a/FOO.HPJ and skips the four characters of the extension,
        // while "^.rtf" gives a/FOO.rtf.
        if (!ext.empty() && equalIgnoringCase(word.substr(i + 1, ext.size()), ext)) {
            out += full;
            i += ext.size();
        } else {
            out += stem;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> WinIniAssociations::commandOf(std::string_view entry,
                                                       const std::filesystem::path& document) {
    std::vector<std::string> words = splitWords(entry);
    if (words.empty() || words.front().empty())
        return {};
    bool marked = false;
    // The program word is passed over: a "^" there stays as written and does not count as a
    // marker, so the document is still appended.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].find('^') != std::string::npos) {
            words[i] = substitute(words[i], document);
            marked = true;
        }
    }
    if (!marked)
        words.push_back(document.string());
    return words;
}

AssociationResult WinIniAssociations::commandFor(const std::filesystem::path& document) const {
    std::error_code ec;
    // Tested before any lookup, so a missing document gives code 2 even when its extension has an
    // entry.
    if (!std::filesystem::exists(document, ec))
        return {kFileNotFound, {}};
    std::string ext = document.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    if (!ext.empty()) {
        const settings::IniFile ini(m_mainIni);
        std::vector<std::string> command =
            commandOf(ini.readString(settings::kSectionExtensions, ext), document);
        if (!command.empty())
            return {kStartSucceeded, std::move(command)};
    }
    if (m_desktop)
        return m_desktop->commandFor(document);
    return {kNoAssociation, {}};
}

} // namespace topicraft::platform
