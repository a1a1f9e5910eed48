/*
 * Converts between the one-line text form of a document request and its fields. parse() takes the
 * parts from left to right: caret prefix, path, topic; compose() writes them in the same order.
 */
#include "app/shell/commandline.h"

#include "core/base/textformat.h"

#include <cctype>

namespace topicraft::app {

namespace {

constexpr size_t kCaretDigits = 5;

} // namespace

DocumentRequest CommandLine::parse(std::string_view text) {
    DocumentRequest request;
    // At least one character must follow the digits, since it is skipped with them. "::00042
    // a.txt::Intro" loses its first 8 characters and gives caret 42, path "a.txt" and topic
    // "Intro".
    if (text.size() > 2 + kCaretDigits && text.substr(0, 2) == "::") {
        bool digits = true;
        long caret = 0;
        for (size_t i = 2; i < 2 + kCaretDigits; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            digits = digits && std::isdigit(c);
            caret = caret * 10 + (c - '0');
        }
        if (digits) {
            request.caret = caret;
            text.remove_prefix(2 + kCaretDigits + 1);
        }
    }
    // Without a valid caret prefix a leading "::" counts as the topic mark: "::Intro" gives an
    // empty path and topic "Intro".
    size_t topicAt = text.find("::");
    request.path = std::string(text.substr(0, topicAt));
    if (topicAt != std::string_view::npos)
        request.topic = std::string(text.substr(topicAt + 2));
    return request;
}

std::string CommandLine::compose(const DocumentRequest& request) {
    std::string text;
    if (request.caret)
        text = formatText("::%05ld ", *request.caret);
    text += request.path;
    if (!request.topic.empty())
        text += "::" + request.topic;
    return text;
}

} // namespace topicraft::app
