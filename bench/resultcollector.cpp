/*
 * Sorts the runs the benchmark library reports and answers queries about them afterwards.
 * ReportRuns files errors and repetitions in two maps under the function name, and the queries
 * read those maps, so they have figures only once the benchmarks have run. One failed repetition
 * withholds both median and variation for its name.
 */
#include "resultcollector.h"

#include <algorithm>
#include <cmath>

namespace topicraft::bench {

void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        // The function name leaves out suffixes such as the repetition count and manual time, so
        // it matches the name given at registration.
        const std::string& name = run.run_name.function_name;
        if (run.error_occurred) {
            m_errors[name] = run.error_message;
            shown.push_back(run);
        } else if (run.run_type == Run::RT_Aggregate) {
            shown.push_back(run);
        } else {
            // The adjusted time is per iteration in the run's own unit; dividing by the multiplier
            // gives seconds, so 5 ms becomes 5 / 1000 = 0.005.
            m_repetitions[name].push_back(run.GetAdjustedRealTime() /
                                          benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

std::optional<double> ResultCollector::medianSeconds(const std::string& name) const {
    auto it = m_repetitions.find(name);
    if (m_errors.count(name) || it == m_repetitions.end() || it->second.empty())
        return std::nullopt;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // With four values the median is the mean of v[1] and v[2]; with five it is v[2].
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::optional<double> ResultCollector::variation(const std::string& name) const {
    auto it = m_repetitions.find(name);
    if (m_errors.count(name) || it == m_repetitions.end() || it->second.size() < 2)
        return std::nullopt;
    const std::vector<double>& v = it->second;
    double mean = 0;
    for (double x : v)
        mean += x;
    mean /= static_cast<double>(v.size());
    double sq = 0;
    for (double x : v)
        sq += (x - mean) * (x - mean);
    // Dividing by n - 1 is why two repetitions are the minimum. For 1, 2, 3 the mean is 2, sq is
    // 2, the deviation 1 and the result 0.5.
    return std::sqrt(sq / static_cast<double>(v.size() - 1)) / mean;
}

std::string ResultCollector::failure(const std::string& name) const {
    auto it = m_errors.find(name);
    if (it != m_errors.end())
        return it->second;
    return m_repetitions.count(name) ? std::string() : std::string("not run");
}

} // namespace topicraft::bench
