#include "app/shell/instancechannel.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::app {

std::optional<QString> InstanceChannel::directory() {
    std::string dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        dir = std::string(runtime) + "/topicraft";
    else
        dir = "/tmp/topicraft-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // Someone else's directory under our name (in a shared /tmp) must not
    // carry our socket: whoever owns it could stand in for us.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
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
