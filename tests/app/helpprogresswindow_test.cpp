// The progress window alone: its animation, the pause around message boxes,
// Cancel and Stop Waiting.
#include "app/helpgen/helpprogresswindow.h"
#include "core/base/messageservice.h"
#include "scriptedmessages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace topicraft;
using app::HelpProgressWindow;

namespace {

// Notes whether the window animated while each box was up.
class AnimationAtBoxes : public platform::IMessageSink {
public:
    // Holds a reference to the caller's pointer, because the sink must be installed before the
    // window exists. The test fills in the pointer once the window is built, and the sink then
    // sees the new value.
    explicit AnimationAtBoxes(const HelpProgressWindow*& window) : m_window(window) {
        m_previous = messages().sink();
        messages().setSink(this);
    }
    ~AnimationAtBoxes() override { messages().setSink(m_previous); }
    int showBox(platform::BoxKind, int, std::string_view, std::string_view) override {
        // A box shown while the pointer is still null is noted as not animating.
        animatingDuringBox.push_back(m_window && m_window->animating());
        return platform::ResultYes;
    }
    std::vector<bool> animatingDuringBox;

private:
    const HelpProgressWindow*& m_window;
    platform::IMessageSink* m_previous;
};

// Events are handled while waiting, up to 5000 ms, so the window's own timer can go on drawing
// frames.
void waitForFrames(const HelpProgressWindow& w, int frames) {
    QTRY_VERIFY_WITH_TIMEOUT(w.framesShown() >= frames, 5000);
}

} // namespace

TEST(HelpProgressWindow, TheSymbolTurnsOnceShownAndBoxesPauseIt) {
    const HelpProgressWindow* watched = nullptr;
    AnimationAtBoxes boxes(watched);
    HelpProgressWindow w(nullptr, "Help RTF Creation");
    watched = &w;
    EXPECT_FALSE(w.animating()); // not before the first paint
    w.show();
    waitForFrames(w, 3);
    // The text is copied, then one more frame than those shown so far is awaited. From 3 frames
    // the wait is for a fourth, whose symbol must differ from the copy.
    const QString first = w.symbol()->text();
    waitForFrames(w, w.framesShown() + 1);
    EXPECT_NE(w.symbol()->text(), first);

    messages().warning(msg::OperationCanceled);
    EXPECT_TRUE(w.animating()); // a warning starts it again
    messages().question("Q", msg::OperationCanceled);
    EXPECT_TRUE(w.animating());
    messages().error(msg::OperationCanceled);
    EXPECT_FALSE(w.animating()); // an error leaves it stopped
    // One entry for each of the three boxes in order: warning, question, error. The animation
    // stood still during each, whatever happened after it.
    EXPECT_EQ(boxes.animatingDuringBox, (std::vector<bool>{false, false, false}));
    w.close();
    // Closed: the box sink is the one it replaced again.
    EXPECT_EQ(messages().sink(), &boxes);
}

TEST(HelpProgressWindow, CancelIsReportedOnceAndStopWaitingReplacesIt) {
    topicraft::testing::ScriptedMessages sink;
    sink.expect(msg::OperationCanceled);
    HelpProgressWindow w(nullptr, "Help RTF Creation");
    w.show();
    waitForFrames(w, 1);
    EXPECT_FALSE(w.cancelled());
    QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    // Checked before `cancelled()` is first called, so the click by itself must stop the
    // animation.
    EXPECT_FALSE(w.animating());
    EXPECT_TRUE(w.cancelled());
    EXPECT_TRUE(w.cancelled()); // the build's later loops end too, unannounced
    // Two calls of `cancelled()` returned true, yet a single message was recorded.
    EXPECT_EQ(sink.recorded().size(), 1u);

    HelpProgressWindow waiting(nullptr, "Help RTF Creation");
    int stops = 0;
    waiting.setStopWaitingHandler([&] { ++stops; });
    waiting.show();
    EXPECT_FALSE(waiting.stopWaitingButton()->isVisible());
    // Once the compiler runs, Stop Waiting takes the place of Cancel and the symbol is blank.
    waiting.compilerStarted(true);
    EXPECT_FALSE(waiting.cancelButton()->isVisible());
    EXPECT_TRUE(waiting.stopWaitingButton()->isVisible());
    EXPECT_TRUE(waiting.symbol()->text().isEmpty());
    QTest::mouseClick(waiting.stopWaitingButton(), Qt::LeftButton);
    // The second click must not reach the handler again, so `stops` stays at 1 while the pressed
    // state remains set.
    QTest::mouseClick(waiting.stopWaitingButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(waiting.stopWaitingPressed());
}
