#pragma once
// What all edit windows of one program share: the search record with the
// window that ran the last search, the text file editors' defaults for new
// windows (the last toggle in any of them), and the names windows go by in
// the search rules.

#include "core/editing/sharedsearch.h"

namespace topicraft::app {

struct EditorServices {
    editing::SharedSearch search;
    bool textWordWrap = false;
    bool textAutoIndent = false;
    editing::WindowId nextWindowId = 1;
};

} // namespace topicraft::app
