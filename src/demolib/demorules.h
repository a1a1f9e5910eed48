#ifndef TOPICRAFT_DEMOLIB_DEMORULES_H
#define TOPICRAFT_DEMOLIB_DEMORULES_H
/* How the library's results follow from what the shell and the message box
   return, with the Windows codes of both. */

#include "demolib/demolib.h"

#include <stdint.h>

enum {
    DemoShowNormal = 5, /* show command of an opened document */
    DemoStyleOk = 0,    /* message box with one OK button */
    DemoStyleYesNo = 4, /* message box with Yes and No */
    DemoButtonYes = 6
};

/* A shell result above 32 is a started application; 32 and below are error
   codes (2 file not found, 31 no association, ...). */
static inline DemoResult demoOpenDocResult(intptr_t shellResult) {
    return shellResult > 32 ? 1 : 0;
}

/* No (7), a closed box and a box that never appeared all mean "not Yes". */
static inline DemoResult demoAskYesNoResult(int button) {
    return button == DemoButtonYes ? 1 : 0;
}

static inline DemoResult demoShowMessageResult(int button) {
    return (DemoResult)button;
}

#endif
