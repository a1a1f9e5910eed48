#pragma once
// Where a print job goes once the print dialog has answered: a paged device
// to paint, the names the status window shows, and the chosen page range. A
// printer takes its pages as they come; a PDF file is written only after the
// last page, as one complete new file.

#include "core/print/tprintout.h"

#include <QString>
#include <filesystem>
#include <optional>

class QPagedPaintDevice;

namespace topicraft::app {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual QPagedPaintDevice& device() = 0;
    virtual QString deviceName() const = 0;
    virtual QString port() const = 0;
    // The file the job writes, when it writes one.
    virtual std::optional<std::filesystem::path> outputFile() const { return std::nullopt; }
    // After the job: `printed` says whether it ended well. False (after the
    // message) when the output could not be completed.
    virtual bool finish(bool printed) = 0;

    std::optional<print::PageRange> range;
};

} // namespace topicraft::app
