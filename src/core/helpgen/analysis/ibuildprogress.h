#pragma once
// What a running help build says about itself and asks of its user while it
// runs: the phase and detail lines of the progress window, and the
// cancellation poll of long loops. The desktop program shows a window; the
// command line stays quiet and cancels on a termination signal.

#include <cstddef>
#include <string_view>

namespace topicraft::helpgen {

class IBuildProgress {
public:
    virtual ~IBuildProgress() = default;
    virtual void setPhase(std::string_view text) = 0;
    virtual void setDetail(std::string_view text) = 0;
    // Lets the user interface breathe; true once after the user asked to
    // cancel (the implementation has shown "This operation has been canceled.").
    // Loops call it once per topic or statement and end their phase as failed.
    virtual bool cancelled() = 0;
    // How far the phase that writes the topics has come: `done` of `total`
    // topics. Told before each topic; a window shows it as it repaints.
    virtual void topicCount(std::size_t /*done*/, std::size_t /*total*/) {}
    // The help compiler runs: Cancel is hidden and the symbol stops; Stop
    // Waiting is shown when the build waits for the compiler.
    virtual void compilerStarted(bool /*waiting*/) {}
    // The window goes away; calling it again does nothing.
    virtual void close() {}
};

// Shows nothing; cancels when the process is asked to terminate.
class QuietBuildProgress : public IBuildProgress {
public:
    void setPhase(std::string_view) override {}
    void setDetail(std::string_view) override {}
    bool cancelled() override;

private:
    bool m_reported = false;
};

} // namespace topicraft::helpgen
