#pragma once
// The desktop program's end of the message service: boxes as MessageBox
// dialogs owned by the window the user works in, the wait cursor, and status
// texts in the frame's status bar.

#include "core/platform/imessagesink.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace topicraft::app {

class QtMessageSink : public platform::IMessageSink {
public:
    // `owner` finds the window that owns a box (the frame's active child, else
    // the frame); `status` shows a status-bar text.
    QtMessageSink(std::function<QWidget*()> owner, std::function<void(std::string_view)> status);
    ~QtMessageSink() override;

    int showBox(platform::BoxKind kind, int id, std::string_view caption,
                std::string_view text) override;
    void busyChanged(bool on) override;
    void statusText(std::string_view text) override;
    void repaintPending() override;
    void processPending() override;

    // While on, no box shows: each returns Cancel at once, as a box closed
    // unanswered would (the program is being ended and nobody is asked).
    void refuseBoxes(bool on) { m_refuseBoxes = on; }

private:
    std::function<QWidget*()> m_owner;
    std::function<void(std::string_view)> m_status;
    bool m_waitCursor = false;
    bool m_refuseBoxes = false;
};

} // namespace topicraft::app
