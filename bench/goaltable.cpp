/*
 * Collects benchmark figures as rows and turns them into a printed table with a verdict for each
 * row and a summary. The add methods only append a row tagged with its kind, so rows print in the
 * order they were added and nothing is judged until print() runs. There the kind selects both the
 * unit a value is shown in and the test it must pass. The three format functions choose the scale
 * of a value and also serve callers outside the table.
 */
#include "goaltable.h"

#include <cstdio>

namespace topicraft::bench {

// The scale is chosen before rounding: 0.0125 prints as "12.50 ms", while 0.999999 is still below
// one second and prints as "1000.00 ms".
std::string formatSeconds(double seconds) {
    char buf[32];
    if (seconds < 1e-3)
        std::snprintf(buf, sizeof buf, "%.1f us", seconds * 1e6);
    else if (seconds < 1.0)
        std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.3f s", seconds);
    return buf;
}

// Takes KiB and divides by 1024, so 1536 gives "1.5 MB". A negative value keeps its sign, which
// print() needs when a peak lies below its baseline.
std::string formatKb(double kb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", kb / 1024.0);
    return buf;
}

// Decimal steps, unlike formatKb: 1,000,000 bytes are "1.00 MB" here.
std::string formatBytes(double bytes) {
    char buf[32];
    if (bytes < 1e6)
        std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.2f MB", bytes / 1e6);
    return buf;
}

void GoalTable::addRatio(Figure figure, Figure baseline, std::optional<double> limit,
                         AbsentBaseline absent) {
    m_rows.push_back({Kind::Time, std::move(figure), std::move(baseline), limit, absent});
}

void GoalTable::addRatioAboveFloor(Figure figure, Figure baseline, double limit, Figure floor,
                                   AbsentBaseline absent) {
    Row r{Kind::Time, std::move(figure), std::move(baseline), limit, absent};
    // Set separately because the floor is the last member of Row, behind the two units that keep
    // their defaults here.
    r.floor = std::move(floor);
    m_rows.push_back(std::move(r));
}

void GoalTable::addRatioOf(Figure figure, Unit figureUnit, Figure baseline, Unit baselineUnit,
                           std::optional<double> limit) {
    m_rows.push_back({Kind::Mixed, std::move(figure), std::move(baseline), limit,
                      AbsentBaseline::Misses, figureUnit, baselineUnit});
}

namespace {

// Seconds leaves the switch and shares the final return, so every path returns a string.
std::string formatIn(GoalTable::Unit unit, double value) {
    switch (unit) {
    case GoalTable::Unit::Kb:
        return formatKb(value);
    case GoalTable::Unit::Bytes:
        return formatBytes(value);
    case GoalTable::Unit::Count: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    case GoalTable::Unit::Seconds:
        break;
    }
    return formatSeconds(value);
}

// Kilobytes are compared with bytes as bytes.
double inBaseUnits(GoalTable::Unit unit, double value) {
    return unit == GoalTable::Unit::Kb ? value * 1024.0 : value;
}

} // namespace

// The limit applies to the peak itself, not to its growth. The baseline only feeds the growth
// column, so a missing one doesn't fail the row.
void GoalTable::addMemory(Figure peak, Figure baseline, std::optional<double> limitKb) {
    m_rows.push_back({Kind::Memory, std::move(peak), std::move(baseline), limitKb});
}

void GoalTable::addTimeLimit(Figure figure, double limitSeconds) {
    m_rows.push_back(
        {Kind::Limit, std::move(figure), Figure{"(absolute)", {}, "none", {}}, limitSeconds});
}

void GoalTable::addSmaller(Figure size, Figure baseline, bool goal) {
    // The limit is the ratio 1, which the size must stay strictly under.
    m_rows.push_back({Kind::Size, std::move(size), std::move(baseline),
                      goal ? std::optional<double>(1.0) : std::nullopt});
}

int GoalTable::print() const {
    int missed = 0;
    int skipped = 0;
    std::printf("\n%-26s %10s %5s | %-26s %10s %5s  %-15s %-18s %s\n", "figure", "median", "cv",
                "baseline (same run)", "median", "cv", "", "goal", "verdict");
    std::printf("%s\n", std::string(132, '-').c_str());
    for (const Row& r : m_rows) {
        // Empty when there is no spread, which keeps the column blank; 0.034 prints as "3%".
        auto spread = [](const Figure& f) {
            char buf[16] = "";
            if (f.spread)
                std::snprintf(buf, sizeof buf, "%.0f%%", *f.spread * 100);
            return std::string(buf);
        };
        auto show = [&](const Figure& f) {
            if (!f.value)
                return std::string("n/a");
            switch (r.kind) {
            case Kind::Memory:
                return formatKb(*f.value);
            case Kind::Size:
                return formatBytes(*f.value);
            case Kind::Mixed:
                // The unit is found by comparing addresses, so a mixed row must pass its own
                // figure or baseline by reference. A copy would be shown in the baseline's unit.
                return formatIn(&f == &r.figure ? r.figureUnit : r.baselineUnit, *f.value);
            case Kind::Time:
            case Kind::Limit:
                break;
            }
            return formatSeconds(*f.value);
        };
        char relation[40] = "";
        char goal[40] = "(info)";
        // Guards every division by the baseline below: a missing or zero baseline yields no ratio,
        // and a ratio goal then can't be met.
        const bool measured = r.figure.value && r.baseline.value && *r.baseline.value > 0;
        bool ok = measured;
        if (r.kind == Kind::Memory) {
            if (measured)
                std::snprintf(relation, sizeof relation, "growth %s",
                              formatKb(*r.figure.value - *r.baseline.value).c_str());
            if (r.limit)
                std::snprintf(goal, sizeof goal, "(goal <= %s)", formatKb(*r.limit).c_str());
            ok = r.figure.value && (!r.limit || *r.figure.value <= *r.limit);
        } else if (r.kind == Kind::Limit) {
            if (r.limit)
                std::snprintf(goal, sizeof goal, "(goal <= %s)", formatSeconds(*r.limit).c_str());
            ok = r.figure.value && (!r.limit || *r.figure.value <= *r.limit);
        } else if (r.kind == Kind::Size) {
            if (measured)
                std::snprintf(relation, sizeof relation, "ratio %.3f",
                              *r.figure.value / *r.baseline.value);
            if (r.limit)
                std::snprintf(goal, sizeof goal, "(goal < %g)", *r.limit);
            // Strictly less, unlike the other kinds: two files of equal size give ratio 1 and miss
            // the goal.
            ok = measured && (!r.limit || *r.figure.value / *r.baseline.value < *r.limit);
        } else if (r.kind == Kind::Mixed) {
            // The 0 for an unmeasured row can't pass as a good ratio, since `measured` is tested
            // before it. A peak of 2048 KiB against a file of 1,048,576 bytes gives 2.
            const double ratio = measured ? inBaseUnits(r.figureUnit, *r.figure.value) /
                                                inBaseUnits(r.baselineUnit, *r.baseline.value)
                                          : 0;
            if (measured)
                std::snprintf(relation, sizeof relation, "ratio %.3f", ratio);
            if (r.limit)
                std::snprintf(goal, sizeof goal, "(goal <= %g)", *r.limit);
            ok = measured && (!r.limit || ratio <= *r.limit);
        } else {
            if (measured)
                std::snprintf(relation, sizeof relation, "ratio %.3f",
                              *r.figure.value / *r.baseline.value);
            if (r.limit)
                std::snprintf(goal, sizeof goal, "(goal <= %g)", *r.limit);
            ok = measured && (!r.limit || *r.figure.value / *r.baseline.value <= *r.limit);
        }
        // The goal below its floor: the row counts by the floor instead.
        std::string floorLine;
        bool byFloor = false;
        if (r.floor && r.limit) {
            const Figure& f = *r.floor;
            const bool floorMeasured = f.value && *f.value > 0;
            // With limit 1.5, baseline 10 ms and floor 20 ms, the goal of 15 ms lies below the
            // floor. A figure of 24 ms misses by its ratio of 2.4 but passes by the floor at 1.2.
            const bool belowFloor =
                floorMeasured && measured && *r.limit * *r.baseline.value < *f.value;
            if (belowFloor) {
                const double toFloor = *r.figure.value / *f.value;
                // Replaces the earlier result. This can only loosen it, because 1.25 times the
                // floor is more than the goal that lay below it.
                ok = toFloor <= kFloorLimit;
                byFloor = true;
                char buf[200];
                std::snprintf(buf, sizeof buf, "%-26s %10s %5s  ratio %.3f     (goal <= %g)%*s%s",
                              f.label.c_str(), show(f).c_str(), spread(f).c_str(), toFloor,
                              kFloorLimit, 6, "", ok ? "OK" : "MISSED");
                floorLine = std::string(45, ' ') + "| the goal lies below " + buf;
            }
        }
        std::string verdict;
        // Rows without a limit are settled first, so they count neither as missed nor as skipped,
        // even when the figure has no value.
        if (!r.limit)
            verdict = r.figure.value ? "" : "(" + r.figure.missing + ")";
        else if (ok)
            verdict = byFloor ? "OK (by its floor)" : "OK";
        else if (r.figure.value && !r.baseline.value && r.absent == AbsentBaseline::Skips) {
            // Reached only when the figure itself was measured. A missing figure is a miss even if
            // its baseline may be skipped.
            verdict = "SKIPPED (" + r.baseline.label + ": " + r.baseline.missing + ")";
            ++skipped;
        } else {
            verdict = byFloor ? "MISSED (by its floor)" : "MISSED";
            // The figure's reason goes before the baseline's. Memory and limit rows never blame
            // the baseline, as it has no part in their verdict.
            if (!r.figure.value)
                verdict += " (" + r.figure.label + ": " + r.figure.missing + ")";
            else if (r.kind != Kind::Memory && r.kind != Kind::Limit && !r.baseline.value)
                verdict += " (" + r.baseline.label + ": " + r.baseline.missing + ")";
            ++missed;
        }
        std::printf("%-26s %10s %5s | %-26s %10s %5s  %-15s %-18s %s\n", r.figure.label.c_str(),
                    show(r.figure).c_str(), spread(r.figure).c_str(), r.baseline.label.c_str(),
                    show(r.baseline).c_str(), spread(r.baseline).c_str(), relation, goal,
                    verdict.c_str());
        if (!floorLine.empty())
            std::printf("%s\n", floorLine.c_str());
    }
    for (const std::string& n : m_notes)
        std::printf("%s\n", n.c_str());
    // A miss outranks a skip, and "all goals met" needs neither. One miss and two skips give "1
    // goal(s) MISSED, 2 goal(s) SKIPPED (not measured)".
    std::string summary = missed    ? std::to_string(missed) + " goal(s) MISSED"
                          : skipped ? std::string("all measured goals met")
                                    : std::string("all goals met");
    if (skipped)
        summary += ", " + std::to_string(skipped) + " goal(s) SKIPPED (not measured)";
    std::printf("\n%s\n", summary.c_str());
    std::fflush(stdout);
    // Skipped goals are left out, so a caller that turns this count into its exit status still
    // succeeds when a baseline program is not installed.
    return missed;
}

} // namespace topicraft::bench
