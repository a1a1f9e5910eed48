#ifndef TOPICRAFT_DEMOLIB_DEMOPLATFORM_H
#define TOPICRAFT_DEMOLIB_DEMOPLATFORM_H
/* The two calls the library makes of its platform, with the results of the
   Windows API: ShellExecute's (above 32 on success) and MessageBox's button
   code (0 when the box could not be shown). */

#include "demolib/demolib.h"

#include <stdint.h>

/* Opens `file` with the application registered for its type, the default
   action, no parameters, in `directory` (NULL or empty: the current one). */
intptr_t demoShellOpen(DemoWindow window, const char* file, const char* directory);

int demoMessageBox(DemoWindow window, const char* text, const char* caption, unsigned style);

#endif
