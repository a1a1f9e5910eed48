#pragma once
// The status window of a running print job: it names the printer, follows
// the pages and offers Cancel. The engine polls it between lines, which is
// where a desktop status window pumps its events.

#include <string_view>

namespace topicraft::print {

class IPrintStatus {
public:
    virtual ~IPrintStatus() = default;
    virtual void open(std::string_view printerLine) { (void)printerLine; }
    virtual void showProgress(std::string_view text) { (void)text; }
    virtual bool cancelRequested() { return false; }
    virtual void close() {}
};

} // namespace topicraft::print
