#ifndef TOPICRAFT_DEMOLIB_DEMOLIB_H
#define TOPICRAFT_DEMOLIB_DEMOLIB_H
/* The sample help-macro library. A help file registers these functions with
   RegisterRoutine and calls them from hotspots or startup macros; each returns
   a 16-bit value and keeps nothing between calls. */

#ifdef _WIN32
#include <windows.h>
typedef HWND DemoWindow;
#define DEMOLIB_EXPORT
#define DEMOLIB_CALL WINAPI
#else
typedef void* DemoWindow;
#define DEMOLIB_EXPORT __attribute__((visibility("default")))
#define DEMOLIB_CALL
#endif

typedef unsigned short DemoResult;

#ifdef __cplusplus
extern "C" {
#endif

DEMOLIB_EXPORT DemoResult DEMOLIB_CALL WEP(int exitCode);
DEMOLIB_EXPORT DemoResult DEMOLIB_CALL OPENDOC(DemoWindow window, const char* file,
                                               const char* directory);
DEMOLIB_EXPORT DemoResult DEMOLIB_CALL ASKYESNO(DemoWindow window, const char* text,
                                                const char* caption);
DEMOLIB_EXPORT DemoResult DEMOLIB_CALL SHOWMESSAGE(DemoWindow window, const char* text,
                                                   const char* caption);

#ifndef _WIN32
/* Outside Windows there is no message box of the system's: the host (a test)
   shows it and returns the button code, or 0 when it could not. Without a
   hook every box fails. Returns the hook it replaces. */
typedef int (*DemoMessageBoxHook)(DemoWindow window, const char* text, const char* caption,
                                  unsigned style);
DEMOLIB_EXPORT DemoMessageBoxHook DemoSetMessageBox(DemoMessageBoxHook hook);
#endif

#ifdef __cplusplus
}
#endif

#endif
