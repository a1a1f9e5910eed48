#pragma once
// What "open a document" is asked to open: a path or web address, with an
// optional topic name (for a folder) or editor hint (for a text file), and a
// caret position for a text document.

#include <optional>
#include <string>
#include <string_view>

namespace topicraft::app {

struct DocumentRequest {
    // The hint that asks for a text file editor instead of the file's own
    // application; text behind `OPENTXTWIN"` is searched for after opening.
    static constexpr std::string_view kTextWindowHint = "OPENTXTWIN";

    std::string path;             // UTF-8; a file path or a web address
    std::string topic;            // topic name or editor hint; empty when none
    std::optional<long> caret;    // character position for a text document
    bool externalAllowed = false; // may go to the platform's default handler

    bool hasTextWindowHint() const;
    // The text to search for after opening, from `OPENTXTWIN"text`.
    std::string anchor() const;
    // http://, https://, ftp:// and mailto: texts are not files.
    static bool isWebAddress(std::string_view text);
};

} // namespace topicraft::app
