/*
 * Formats string-table texts and hands them to the installed sink, or to stderr when there is
 * none. The header's box templates build caption and text and end in show, which cuts the text,
 * converts its line ends, calls the sink and narrows the answer. Memory shortage goes past show,
 * using a caption made in the constructor. Which service a caller gets depends on its thread: its
 * own one if set, otherwise the shared one.
 */
#include "core/base/messageservice.h"

#include <cstdio>
#include <new>

namespace topicraft {

namespace {

// Without any sink installed nothing may be lost silently: errors still reach
// stderr and questions are answered Cancel.
class FallbackSink : public platform::IMessageSink {
public:
    int showBox(BoxKind kind, int, std::string_view caption, std::string_view text) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return kind == BoxKind::Question ? platform::ResultCancel : platform::ResultOk;
    }
};

} // namespace

std::string MessageService::programName() {
    return std::string(StringTable::text(msg::ProgramName));
}

std::string MessageService::errorCaption() {
    return formatText(StringTable::text(msg::ErrorCaption), programName());
}

std::string MessageService::warningCaption() {
    return formatText(StringTable::text(msg::WarningCaption), programName());
}

std::string MessageService::formatTableArgs(int id, std::span<const FormatArg> args) {
    std::string text = formatArgs(StringTable::text(id), args);
    // At most 4095 bytes are kept, the same limit show applies to text that did not come through
    // here.
    if (text.size() > kMessageBufferSize - 1)
        text.resize(kMessageBufferSize - 1);
    return text;
}

std::string MessageService::toBoxText(std::string_view formatted) {
    std::string out;
    out.reserve(formatted.size() + 16);
    for (size_t i = 0; i < formatted.size(); ++i) {
        // A line feed that already follows a carriage return gets no second one: "a\nb" grows to
        // "a\r\nb", while "a\r\nb" passes unchanged.
        if (formatted[i] == '\n' && (i == 0 || formatted[i - 1] != '\r'))
            out += '\r';
        out += formatted[i];
    }
    if (out.size() > kMessageBufferSize)
        return std::string(formatted);
    return out;
}

MessageService::MessageService() : m_memoryCaption(errorCaption()) {}

void MessageService::memoryShortage() {
    const std::string& caption = m_memoryCaption;
    const std::string_view text = StringTable::text(msg::MemoryShortage);
    // Once the sink has shown the box, the return skips stderr. Only std::bad_alloc falls through
    // to the print below; another exception from the sink leaves this function.
    try {
        if (m_sink) {
            m_sink->showBox(BoxKind::Error, msg::MemoryShortage, caption, text);
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    std::fprintf(stderr, "%s: %.*s\n", caption.c_str(), static_cast<int>(text.size()), text.data());
}

int MessageService::show(BoxKind kind, int id, std::string_view caption, std::string_view text) {
    static FallbackSink fallback;
    platform::IMessageSink* sink = m_sink ? m_sink : &fallback;
    std::string boxText = toBoxText(
        text.size() > kMessageBufferSize - 1 ? text.substr(0, kMessageBufferSize - 1) : text);
    int result = sink->showBox(kind, id, caption, boxText);
    if (kind == BoxKind::Question) {
        if (result != platform::ResultYes && result != platform::ResultNo)
            result = platform::ResultCancel;
    } else {
        result = platform::ResultOk;
    }
    sink->repaintPending();
    return result;
}

void MessageService::setBusy(bool on) {
    m_busy = on;
    if (m_sink) {
        m_sink->busyChanged(on);
        if (on)
            m_sink->repaintPending();
    }
}

void MessageService::longOperationOn(std::string_view text, bool plain) {
    // An escape left over from earlier work would otherwise cancel the new operation at its first
    // check.
    m_escape = false;
    m_longOperation = true;
    if (m_sink)
        m_sink->statusText(plain ? std::string(text)
                                 : formatText(StringTable::text(msg::PressEscToCancel), text));
}

void MessageService::longOperationOff() {
    m_escape = false;
    m_longOperation = false;
    // The closer is moved out and the member emptied before the call, so it runs once even if it
    // leads back into longOperationOff.
    if (m_closeCancelWindow) {
        auto closer = std::move(m_closeCancelWindow);
        m_closeCancelWindow = nullptr;
        closer();
    }
    if (m_sink)
        m_sink->statusText({});
}

void MessageService::repaintPending() {
    if (m_sink)
        m_sink->repaintPending();
}

void MessageService::processPending() {
    if (m_sink)
        m_sink->processPending();
}

namespace {
thread_local MessageService* t_threadMessages = nullptr;
}

MessageService& messages() {
    if (t_threadMessages)
        return *t_threadMessages;
    static MessageService service;
    return service;
}

MessageService* setThreadMessages(MessageService* service) {
    MessageService* before = t_threadMessages;
    // Only the pointer is kept, so the service must live until the thread sets another one;
    // passing the returned pointer back restores the former state.
    t_threadMessages = service;
    return before;
}

} // namespace topicraft
