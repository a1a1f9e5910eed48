/* Loads the sample library the way a help viewer does and reports, one line
   each, what the test checks: every export found by name and by ordinal at
   the same address, then the results of WEP and of OPENDOC on a file that
   does not exist.
   wineprobe DLL MISSINGFILE DIRECTORY */
#include "demolib/demolib.h"

#include <stdio.h>

typedef DemoResult(WINAPI* WepFunction)(int);
typedef DemoResult(WINAPI* OpenDocFunction)(HWND, const char*, const char*);

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: wineprobe DLL MISSINGFILE DIRECTORY\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    if (!library) {
        printf("LoadLibrary failed: %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    static const struct {
        const char* name;
        WORD ordinal;
    } exports[] = {{"WEP", 1}, {"OPENDOC", 2}, {"ASKYESNO", 3}, {"SHOWMESSAGE", 4}};
    for (size_t i = 0; i < sizeof exports / sizeof exports[0]; ++i) {
        FARPROC byName = GetProcAddress(library, exports[i].name);
        FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(exports[i].ordinal));
        printf("%s @%u %s\n", exports[i].name, exports[i].ordinal,
               !byName               ? "no name"
               : !byOrdinal          ? "no ordinal"
               : byName != byOrdinal ? "differ"
                                     : "found");
    }
    WepFunction wep = (WepFunction)(void (*)(void))GetProcAddress(library, "WEP");
    OpenDocFunction openDoc = (OpenDocFunction)(void (*)(void))GetProcAddress(library, "OPENDOC");
    if (wep)
        printf("WEP(0) = %u\n", wep(0));
    if (openDoc)
        printf("OPENDOC(missing) = %u\n", openDoc(NULL, argv[2], argv[3]));
    FreeLibrary(library);
    return 0;
}
