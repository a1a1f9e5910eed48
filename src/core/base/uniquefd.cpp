#include "core/base/uniquefd.h"

#include <unistd.h>

namespace topicraft::fileio {

void UniqueFd::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool UniqueFd::close() {
    if (m_fd < 0)
        return true;
    // After close() the descriptor is gone even when it reports an error;
    // retrying on EINTR could close a descriptor another thread just opened.
    return ::close(release()) == 0;
}

} // namespace topicraft::fileio
