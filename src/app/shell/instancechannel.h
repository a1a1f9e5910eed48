#pragma once
// Where the running program listens for other programs and for its own
// second start: a private directory of this user ($XDG_RUNTIME_DIR/topicraft,
// else /tmp/topicraft-<uid>), mode 0700, holding the socket and the lock that
// makes one instance the first.

#include <QString>
#include <optional>

namespace topicraft::app {

class InstanceChannel {
public:
    // The directory, created when missing; nothing when it exists but is not
    // a directory of this user closed to everyone else.
    static std::optional<QString> directory();
    static QString socketPath(const QString& directory);
    static QString lockPath(const QString& directory);
};

} // namespace topicraft::app
