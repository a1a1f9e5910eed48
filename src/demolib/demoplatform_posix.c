#define _GNU_SOURCE
#include "demolib/demoplatform.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/* ShellExecute's codes for what can go wrong here. */
enum {
    ShellOutOfResources = 0,
    ShellFileNotFound = 2,
    ShellPathNotFound = 3,
    ShellNoAssociation = 31,
    ShellStarted = 42 /* any value above 32 */
};

static DemoMessageBoxHook g_messageBox;

DemoMessageBoxHook DemoSetMessageBox(DemoMessageBoxHook hook) {
    DemoMessageBoxHook old = g_messageBox;
    g_messageBox = hook;
    return old;
}

int demoMessageBox(DemoWindow window, const char* text, const char* caption, unsigned style) {
    return g_messageBox ? g_messageBox(window, text, caption, style) : 0;
}

/* "scheme:..." as in http://, mailto: — handed to the opener unchecked, as
   the shell does. A single letter before the colon is a drive, not a scheme. */
static int isAddress(const char* file) {
    const char* p = file;
    while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
           *p == '+' || *p == '-' || *p == '.')
        ++p;
    return *p == ':' && p - file > 1;
}

static intptr_t fromExitStatus(int status) {
    if (!WIFEXITED(status))
        return ShellNoAssociation;
    switch (WEXITSTATUS(status)) {
    case 0:
        return ShellStarted;
    case 2: /* xdg-open: the file does not exist */
        return ShellFileNotFound;
    default: /* no tool for the desktop, or no application took the file */
        return ShellNoAssociation;
    }
}

static intptr_t spawnOpener(const char* argument, const char* directory) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return ShellOutOfResources;
    if (directory && posix_spawn_file_actions_addchdir_np(&actions, directory) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return ShellOutOfResources;
    }
    /* The name is one argument of the opener's own; no shell reads it. */
    char* const argv[] = {(char*)"xdg-open", (char*)argument, NULL};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xdg-open", &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return failed == ENOMEM ? ShellOutOfResources : ShellNoAssociation;
    /* The opener hands the file to the application and ends; its status is
       the only answer there is to whether the file found one. */
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == pid ? fromExitStatus(status) : ShellNoAssociation;
}

intptr_t demoShellOpen(DemoWindow window, const char* file, const char* directory) {
    (void)window;
    if (!file || !*file)
        return ShellFileNotFound;
    if (directory && !*directory)
        directory = NULL;
    int base = AT_FDCWD;
    if (directory) {
        base = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (base < 0)
            return ShellPathNotFound;
    }
    intptr_t result;
    char argument[PATH_MAX + 3];
    struct stat st;
    if (isAddress(file)) {
        result = spawnOpener(file, directory);
    } else if (fstatat(base, file, &st, 0) != 0) {
        result = ShellFileNotFound;
    } else if (snprintf(argument, sizeof argument, "%s%s", file[0] == '-' ? "./" : "", file) >=
               (int)sizeof argument) {
        result = ShellFileNotFound;
    } else {
        /* A name beginning with '-' would be read as an option of the opener. */
        result = spawnOpener(argument, directory);
    }
    if (base != AT_FDCWD)
        close(base);
    return result;
}
