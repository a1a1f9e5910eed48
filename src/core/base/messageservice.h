#pragma once
// The one way the system speaks to its user: error, warning, information and
// question boxes with the program's captions, the busy state, the long-operation
// status and the escape flag. Core operations report their failures here
// before returning; tests and the CLI install their own sink.
//
// Every text handed to the service is UTF-8; ANSI topic names are converted
// by the caller (ansi::toUtf8) before they become arguments.

#include "core/base/stringtable.h"
#include "core/base/textformat.h"
#include "core/platform/imessagesink.h"

#include <functional>
#include <string>
#include <string_view>

namespace topicraft {

using platform::BoxKind;
using platform::BoxResult;

class MessageService {
public:
    MessageService();
    static constexpr size_t kMessageBufferSize = 4096;

    void setSink(platform::IMessageSink* sink) { m_sink = sink; }
    platform::IMessageSink* sink() const { return m_sink; }

    // Boxes whose text is the string-table text `id` used as a format.
    template <class... A> void error(int id, const A&... a) {
        show(BoxKind::Error, id, errorCaption(), formatFromTable(id, a...));
    }
    template <class... A> void warning(int id, const A&... a) {
        show(BoxKind::Warning, id, warningCaption(), formatFromTable(id, a...));
    }
    template <class... A> void information(std::string_view caption, int id, const A&... a) {
        show(BoxKind::Information, id, caption, formatFromTable(id, a...));
    }
    // Yes 6, No 7, Cancel 2 (also for any other way of closing the box).
    template <class... A> int question(std::string_view caption, int id, const A&... a) {
        return show(BoxKind::Question, id, caption, formatFromTable(id, a...));
    }
    // The same with `defaultAnswer` (Yes, No or Cancel) as the button that
    // has the focus, where a question remembers the answer given last time.
    template <class... A>
    int questionDefaulting(int defaultAnswer, std::string_view caption, int id, const A&... a) {
        m_questionDefault = defaultAnswer;
        const int answer = show(BoxKind::Question, id, caption, formatFromTable(id, a...));
        m_questionDefault = platform::ResultYes;
        return answer;
    }
    // The default button of the question box being shown (sinks ask).
    int questionDefault() const { return m_questionDefault; }

    // Message 5, shown without allocating (the heap is what ran out); a sink
    // that fails to show it leaves the text on stderr.
    void memoryShortage();

    // The same boxes for a text already composed (id names it for sinks, 0 if none).
    int show(BoxKind kind, int id, std::string_view caption, std::string_view text);

    static std::string programName();
    static std::string errorCaption();   // "Topicraft Pro Error"
    static std::string warningCaption(); // "Topicraft Pro Warning"

    // Turns bare line feeds into CR LF, the text area's line end; a text that
    // would grow beyond the message buffer is left as it is.
    static std::string toBoxText(std::string_view formatted);

    // Busy indication (wait cursor).
    void setBusy(bool on);
    bool busy() const { return m_busy; }

    // Long-operation status: clears the escape flag and shows `text` (plain) or
    // "Press ESC to cancel operation: ..." in the status bar.
    void longOperationOn(std::string_view text, bool plain = false);
    void longOperationOff();
    bool longOperation() const { return m_longOperation; }
    // A cancel window registered for the running operation, closed by Off.
    void setCancelWindowCloser(std::function<void()> closer) {
        m_closeCancelWindow = std::move(closer);
    }

    void setEscape() { m_escape = true; }
    void clearEscape() { m_escape = false; }
    bool escape() const { return m_escape; }

    void repaintPending();
    void processPending();

    template <class... A> static std::string formatFromTable(int id, const A&... a) {
        const FormatArg list[] = {FormatArg(a)..., FormatArg(0)};
        return formatTableArgs(id, std::span<const FormatArg>(list, sizeof...(A)));
    }
    static std::string formatTableArgs(int id, std::span<const FormatArg> args);

private:
    platform::IMessageSink* m_sink = nullptr;
    // Made while memory is there, for the day it is not.
    std::string m_memoryCaption;
    bool m_busy = false;
    bool m_longOperation = false;
    bool m_escape = false;
    int m_questionDefault = platform::ResultYes;
    std::function<void()> m_closeCancelWindow;
};

// The application's one message service, or the calling thread's own one
// while it has one.
MessageService& messages();
// Gives the calling thread a message service of its own (null: the
// application's again) and returns the one it had. Work done ahead on a
// thread of its own must never reach the user's boxes.
MessageService* setThreadMessages(MessageService* service);

} // namespace topicraft
