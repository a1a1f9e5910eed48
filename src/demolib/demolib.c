/*
 * The routines that act hand their arguments unchanged to a platform call and turn its outcome
 * into a 16-bit result by a rule from demorules.h; WEP does nothing and returns 1.
 */
#include "demolib/demolib.h"

#include "demolib/demoplatform.h"
#include "demolib/demorules.h"

DemoResult DEMOLIB_CALL WEP(int exitCode) {
    (void)exitCode;
    return 1;
}

DemoResult DEMOLIB_CALL OPENDOC(DemoWindow window, const char* file, const char* directory) {
    return demoOpenDocResult(demoShellOpen(window, file, directory));
}

DemoResult DEMOLIB_CALL ASKYESNO(DemoWindow window, const char* text, const char* caption) {
    return demoAskYesNoResult(demoMessageBox(window, text, caption, DemoStyleYesNo));
}

DemoResult DEMOLIB_CALL SHOWMESSAGE(DemoWindow window, const char* text, const char* caption) {
    return demoShowMessageResult(demoMessageBox(window, text, caption, DemoStyleOk));
}
