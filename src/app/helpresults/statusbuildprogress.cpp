/*
 * Shows build phases as a long operation and turns Escape into a cancellation that is announced
 * once and then reported on every later query.
 */
#include "app/helpresults/statusbuildprogress.h"

#include "core/base/messageservice.h"

namespace topicraft::app {

StatusBuildProgress::StatusBuildProgress() = default;

StatusBuildProgress::~StatusBuildProgress() {
    close();
}

void StatusBuildProgress::setPhase(std::string_view text) {
    messages().longOperationOn(text);
    m_on = true;
}

bool StatusBuildProgress::cancelled() {
    if (m_reported)
        return true;
    messages().processPending();
    if (!m_on || !messages().escape())
        return false;
    m_reported = true;
    // The long operation ends before the message appears; the later close from the destructor then
    // finds m_on false and does nothing.
    close();
    messages().information(MessageService::programName(), msg::OperationCanceled);
    return true;
}

void StatusBuildProgress::close() {
    if (!m_on)
        return;
    m_on = false;
    messages().longOperationOff();
}

} // namespace topicraft::app
