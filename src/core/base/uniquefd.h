#pragma once
// An owning file descriptor: closed exactly once, by whoever holds it last, so
// no early return can leak one and no path closes one twice.

#include <utility>

namespace topicraft::fileio {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    // Closes the descriptor held (if any) and takes `fd`.
    void reset(int fd = -1);
    // Closes and reports the result: a close can be the first to learn that
    // buffered data never reached the disk.
    bool close();

private:
    int m_fd = -1;
};

} // namespace topicraft::fileio
