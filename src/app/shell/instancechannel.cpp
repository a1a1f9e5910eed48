#include "app/shell/instancechannel.h"

#include "core/base/fileio.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace topicraft::app {

std::optional<QString> InstanceChannel::directory() {
    std::string dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        dir = std::string(runtime) + "/topicraft";
    else
        dir = "/tmp/topicraft-" + std::to_string(getuid());
    // Someone else's directory under our name (in a shared /tmp) must not
    // carry our socket: whoever owns it could stand in for us.
    if (!fileio::claimPrivateDirectory(dir))
        return std::nullopt;
    return QString::fromStdString(dir);
}

QString InstanceChannel::socketPath(const QString& directory) {
    return directory + QStringLiteral("/topicraft.socket");
}

QString InstanceChannel::lockPath(const QString& directory) {
    return directory + QStringLiteral("/topicraft.lock");
}

} // namespace topicraft::app
