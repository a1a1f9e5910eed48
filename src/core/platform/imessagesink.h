#pragma once
// Where the message service's boxes and busy indication end up: Qt dialogs in
// the desktop program, stderr in topicraft-cli, a scripted recorder in tests.
// All texts are UTF-8.

#include <string_view>

namespace topicraft::platform {

enum class BoxKind { Error, Warning, Information, Question };

// The answers of a question box; also what every other box returns when closed.
enum BoxResult : int { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;

    // Shows one modal box. `id` is the string-table number of the message
    // (0 for a composed text). Questions return Yes, No or Cancel; Cancel also
    // stands for every other way of closing the box.
    virtual int showBox(BoxKind kind, int id, std::string_view caption, std::string_view text) = 0;

    virtual void busyChanged(bool /*on*/) {}
    virtual void statusText(std::string_view /*text*/) {}
    // Lets the windows behind a box, or a long loop, repaint.
    virtual void repaintPending() {}
    // Serves every pending event (long loops call this between steps).
    virtual void processPending() {}
};

} // namespace topicraft::platform
