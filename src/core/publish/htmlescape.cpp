/*
 * Turns ANSI text into escaped UTF-8 HTML, and author-given file names into names and URLs beside
 * the page. Escaping looks at the ANSI bytes and converts the stretches between them. urlName()
 * encodes what baseName() returns, so its percent codes stand for UTF-8 bytes, not ANSI ones.
 */
#include "core/publish/htmlescape.h"

#include "core/base/ansi.h"

namespace topicraft::publish {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}

void appendHtmlEscaped(std::string& out, std::string_view ansiText) {
    // Start of the text not yet copied. For "a<b" the '<' at 1 flushes "a", appends its reference
    // and sets run to 2; the last flush adds "b".
    std::size_t run = 0;
    const auto flush = [&](std::size_t end) {
        if (end > run)
            out += ansi::toUtf8(ansiText.substr(run, end - run));
    };
    for (std::size_t i = 0; i < ansiText.size(); ++i) {
        const auto c = static_cast<unsigned char>(ansiText[i]);
        const char* ref = nullptr;
        switch (c) {
        case '&':
            ref = "&amp;";
            break;
        case '<':
            ref = "&lt;";
            break;
        case '>':
            ref = "&gt;";
            break;
        case '"':
            ref = "&quot;";
            break;
        case '\'':
            ref = "&#39;";
            break;
        default:
            // The empty reference drops the character but still ends the run before it; ordinary
            // characters just lengthen the run.
            if (c < 32 && c != '\t' && c != '\n' && c != '\r')
                ref = "";
            else
                continue;
        }
        flush(i);
        out += ref;
        run = i + 1;
    }
    flush(ansiText.size());
}

std::string htmlEscaped(std::string_view ansiText) {
    std::string out;
    appendHtmlEscaped(out, ansiText);
    return out;
}

std::string baseName(std::string_view ansiName) {
    const std::size_t cut = ansiName.find_last_of("/\\:");
    if (cut != std::string_view::npos)
        ansiName.remove_prefix(cut + 1);
    // Also catches a name that ends in a separator: "dir/" leaves nothing and becomes "_".
    if (ansiName.empty() || ansiName == "." || ansiName == "..")
        return "_";
    return ansi::toUtf8(ansiName);
}

std::string urlName(std::string_view ansiName) {
    std::string out;
    for (const char ch : baseName(ansiName)) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace topicraft::publish
