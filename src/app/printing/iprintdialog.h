#pragma once
// The print dialog as a print command meets it: pages 1 to 9999, no
// "selection" choice, the printer setup of the previous job offered again.
// The frame keeps one for the program run; tests answer with their own.

#include "app/print/printtarget.h"

#include <memory>

class QWidget;

namespace topicraft::app {

class IPrintDialog {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 9999;

    virtual ~IPrintDialog() = default;
    // Nothing when the user cancelled: the job ends silently.
    virtual std::unique_ptr<PrintTarget> choose(QWidget* parent) = 0;
};

} // namespace topicraft::app
