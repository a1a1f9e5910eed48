#pragma once
// HELPPROGRESS: the modeless window of a running help build. Phase and
// detail lines, a symbol turning every 57 ms, Cancel while the build works
// and Stop Waiting while it waits for the compiler. The build runs on the
// user-interface thread; its cancellation poll is where this window's
// events (Cancel included) and repainting get their turn.
//
// While it is open, every message box of the build stops the animation;
// warning, information and question boxes start it again when they close.

#include "core/helpgen/analysis/ibuildprogress.h"
#include "core/platform/imessagesink.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace topicraft::app {

class HelpProgressWindow : public QDialog, public helpgen::IBuildProgress {
    Q_OBJECT
public:
    static constexpr int kDialog = 9;
    static constexpr int kPhaseLine = 101, kDetailLine = 102, kSymbol = 103, kCancel = 2,
                         kStopWaiting = 104;
    static constexpr int kFrameMilliseconds = 57;
    // Between two looks at the window's events from the cancellation poll:
    // short beside the 100 ms in which Cancel is to answer, long beside the
    // cost of one topic.
    static constexpr int kPollMilliseconds = 10;

    HelpProgressWindow(QWidget* owner, const QString& caption);
    ~HelpProgressWindow() override;

    // IBuildProgress
    void setPhase(std::string_view text) override;
    void setDetail(std::string_view text) override;
    bool cancelled() override;
    void topicCount(std::size_t done, std::size_t total) override;
    void compilerStarted(bool waiting) override;
    // Hides the window for good (this is the build's close, not QWidget's).
    void close() override;

    void setStopWaitingHandler(std::function<void()> handler) {
        m_stopWaiting = std::move(handler);
    }
    // The Cancel button: stops the animation and asks the build to end.
    void requestCancel();
    bool cancelRequested() const { return m_cancelRequested; }
    bool stopWaitingPressed() const { return m_stopPressed; }
    bool closed() const { return m_closed; }
    bool animating() const { return m_timer.isActive(); }
    // The symbol's frames shown so far.
    int framesShown() const { return m_frames; }

    QLabel* phaseLine() const { return m_phase; }
    QLabel* detailLine() const { return m_detail; }
    QLabel* symbol() const { return m_symbol; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* stopWaitingButton() const { return m_stop; }

    // Escape and the title bar's close act as the visible button does.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Forwards to the sink it replaced, pausing the animation around boxes.
    class BoxPause : public platform::IMessageSink {
    public:
        explicit BoxPause(HelpProgressWindow& window) : m_window(window) {}
        platform::IMessageSink* next = nullptr;
        int showBox(platform::BoxKind kind, int id, std::string_view caption,
                    std::string_view text) override;
        void busyChanged(bool on) override;
        void statusText(std::string_view text) override;
        void repaintPending() override;
        void processPending() override;

    private:
        HelpProgressWindow& m_window;
    };

    void nextFrame();
    void stopWaitingClicked();
    void restartAnimation();
    void showTopicCount();

    QLabel* m_phase = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_symbol = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_timer;
    QElapsedTimer m_sincePoll;
    BoxPause m_pause{*this};
    std::function<void()> m_stopWaiting;
    bool m_wingdings = false;
    bool m_painted = false;
    bool m_cancelRequested = false;
    bool m_cancelReported = false;
    bool m_compilerRunning = false;
    bool m_stopPressed = false;
    bool m_closed = false;
    std::size_t m_done = 0, m_total = 0;
    bool m_countChanged = false;
    int m_frame = 0;
    int m_frames = 0;
};

} // namespace topicraft::app
