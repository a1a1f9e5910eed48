/*
 * Reports the broken condition and its place on stderr, then returns so that the macro's fallback
 * action can run.
 */
#include "core/base/softassert.h"

#include <cstdio>

namespace topicraft {

void softAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "SOFT ASSERT: \"%s\" in %s:%d\n", condition, file, line);
}

} // namespace topicraft
