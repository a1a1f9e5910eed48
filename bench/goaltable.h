#pragma once
// The verdict table: every figure beside the baseline measured in the same
// run, their ratio and the goal it must meet. A figure that could not be
// measured fails its goal: a goal is met only by a measurement.

#include <optional>
#include <string>
#include <vector>

namespace topicraft::bench {

struct Figure {
    std::string label;
    std::optional<double> value;  // seconds, KiB for memory rows, bytes for size rows
    std::string missing;          // why there is no value
    std::optional<double> spread; // coefficient of variation of a timed figure
};

class GoalTable {
public:
    // What a goal comes to when its baseline could not be measured: missed, as
    // a figure without a measurement is; or skipped, for a baseline program
    // that is not installed (neither met nor missed; the row says why).
    enum class AbsentBaseline { Misses, Skips };

    // figure / baseline <= limit; without a limit the row is for information.
    void addRatio(Figure figure, Figure baseline, std::optional<double> limit,
                  AbsentBaseline absent = AbsentBaseline::Misses);
    // figure / baseline <= limit, unless the goal lies below a floor that
    // cannot move (a sync, the disk: a cost any writer of the same bytes
    // pays), measured in the same run: when limit x baseline < floor, the
    // figure is judged against the floor instead, figure / floor <= floorLimit.
    // Both verdicts are printed, so the row says which one counted.
    static constexpr double kFloorLimit = 1.25;
    void addRatioAboveFloor(Figure figure, Figure baseline, double limit, Figure floor,
                            AbsentBaseline absent = AbsentBaseline::Misses);
    // Two file sizes (bytes): the figure must be strictly smaller than the
    // baseline, or is only shown beside it when `goal` is false.
    void addSmaller(Figure size, Figure baseline, bool goal);
    // figure / baseline <= limit for figures that are not both times, each
    // shown in its own unit: system calls against the number of topics, a
    // peak (KiB) against a file's size (bytes, the ratio taken in bytes).
    enum class Unit { Seconds, Kb, Bytes, Count };
    void addRatioOf(Figure figure, Unit figureUnit, Figure baseline, Unit baselineUnit,
                    std::optional<double> limit);
    // An absolute memory figure (KiB) <= limitKb, shown with its baseline and
    // the growth over it.
    void addMemory(Figure peak, Figure baseline, std::optional<double> limitKb);
    // A time (seconds) that must not pass `limitSeconds`, on its own: what
    // the user waits for, not a cost beside a baseline.
    void addTimeLimit(Figure figure, double limitSeconds);
    // A line of text under the table.
    void addNote(std::string note) { m_notes.push_back(std::move(note)); }

    // Prints the table to stdout; the number of missed goals.
    int print() const;

private:
    enum class Kind { Time, Memory, Size, Limit, Mixed };
    struct Row {
        Kind kind;
        Figure figure;
        Figure baseline;
        std::optional<double> limit;
        AbsentBaseline absent = AbsentBaseline::Misses;
        Unit figureUnit = Unit::Seconds; // Mixed only
        Unit baselineUnit = Unit::Seconds;
        std::optional<Figure> floor; // Time only
    };
    std::vector<Row> m_rows;
    std::vector<std::string> m_notes;
};

std::string formatSeconds(double seconds);
std::string formatKb(double kb);
std::string formatBytes(double bytes);

} // namespace topicraft::bench
