#pragma once
// One running program per user: the first start holds a lock in the private
// instance directory for as long as it runs; a later start hands its command
// line to the first over the socket and ends.

#include "app/shell/documentrequest.h"

#include <QString>
#include <optional>

namespace topicraft::app {

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first instance (the lock is now ours); false when
    // another one runs, or when the instance directory is not safe to use
    // (then `directoryUnsafe()` is true and the program runs on its own).
    bool acquire();
    bool directoryUnsafe() const { return !m_directory; }
    QString socketPath() const;

    // Run by a later start: asks the first instance to open `request` (or,
    // without one, to come to the front). The process exit code: 0 when the
    // first instance took it, 1 otherwise (the reason is on stderr).
    int handOver(const std::optional<DocumentRequest>& request) const;

private:
    std::optional<QString> m_directory;
    int m_lockFd = -1;
};

} // namespace topicraft::app
