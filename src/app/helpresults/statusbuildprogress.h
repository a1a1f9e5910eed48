#pragma once
// The progress of a short build that has no progress window of its own (the
// non-help RTF export, the missing-HelpTopic search): the phase in the
// status line as a long operation that Escape cancels.

#include "core/helpgen/analysis/ibuildprogress.h"

namespace topicraft::app {

class StatusBuildProgress : public helpgen::IBuildProgress {
public:
    StatusBuildProgress();
    ~StatusBuildProgress() override;
    StatusBuildProgress(const StatusBuildProgress&) = delete;
    StatusBuildProgress& operator=(const StatusBuildProgress&) = delete;

    void setPhase(std::string_view text) override;
    void setDetail(std::string_view) override {}
    bool cancelled() override;
    void close() override;

private:
    bool m_on = false;
    bool m_reported = false;
};

} // namespace topicraft::app
