/*
 * Answers the cancellation poll from the process's termination request, warning only once per
 * progress object however often it is polled.
 */
#include "core/base/messageservice.h"
#include "core/base/termination.h"
#include "core/helpgen/analysis/ibuildprogress.h"

namespace topicraft::helpgen {

bool QuietBuildProgress::cancelled() {
    if (!terminationRequested())
        return false;
    if (!m_reported) {
        m_reported = true;
        messages().warning(msg::OperationCanceled);
    }
    return true;
}

} // namespace topicraft::helpgen
