#pragma once
// A soft assertion: a broken precondition (a view asking for a row that is
// not there) is reported on stderr with its place and answered with a safe
// fallback, instead of reading out of bounds or ending the program with the
// user's unsaved work. Use: TOPICRAFT_ASSERT(row < count(), return nullptr);

namespace topicraft {

void softAssertFailed(const char* condition, const char* file, int line);

} // namespace topicraft

#define TOPICRAFT_ASSERT(condition, action)                                                        \
    if (condition) {                                                                               \
    } else {                                                                                       \
        ::topicraft::softAssertFailed(#condition, __FILE__, __LINE__);                             \
        action;                                                                                    \
    }                                                                                              \
    do {                                                                                           \
    } while (0)
