#pragma once
// Shows the benchmark results on the console (aggregates and failures only:
// the single repetitions would drown them) and keeps each benchmark's
// repetitions, whose median and spread the goal table shows.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace topicraft::bench {

class ResultCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Median seconds per iteration over the repetitions of the benchmark
    // registered as `name`; none when it did not run or any repetition failed.
    std::optional<double> medianSeconds(const std::string& name) const;
    // Standard deviation over mean of the repetitions (0.05 for 5 %).
    std::optional<double> variation(const std::string& name) const;
    // Why the benchmark has no figure ("not run" when it never ran).
    std::string failure(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, std::string> m_errors;
};

} // namespace topicraft::bench
