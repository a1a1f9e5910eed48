#pragma once
// The folder store's name for the window rectangle of its files.

#include "core/base/rect16.h"

namespace topicraft::folder {

using Rect16 = topicraft::Rect16;

} // namespace topicraft::folder
