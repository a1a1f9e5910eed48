#pragma once
// Closing the last descriptor of a file whose name is already gone makes the
// file system free its blocks then and there, which for a large file takes
// longer than writing its replacement did. Nothing waits for that work, so
// it happens on a thread of its own.

#include "core/base/uniquefd.h"

namespace topicraft::fileio {

// Closes `fd` on a short-lived background thread; where no thread can be
// started, at once.
void closeInBackground(UniqueFd fd);

} // namespace topicraft::fileio
