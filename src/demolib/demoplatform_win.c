#include "demolib/demoplatform.h"
#include "demolib/demorules.h"

#include <shellapi.h>

/* A 32-bit library has no local heap to set up and keeps no state: every
   notification succeeds. */
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

intptr_t demoShellOpen(DemoWindow window, const char* file, const char* directory) {
    /* No verb: the shell takes its default action for the type. */
    HINSTANCE started = ShellExecuteA(window, NULL, file, NULL,
                                      directory && *directory ? directory : NULL, DemoShowNormal);
    return (intptr_t)started;
}

int demoMessageBox(DemoWindow window, const char* text, const char* caption, unsigned style) {
    return MessageBoxA(window, text, caption, style);
}
