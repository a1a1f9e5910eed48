#pragma once
// Opens a document or web address with the desktop's own application
// (xdg-open), answering in the codes the rest of the program knows from the
// Windows shell: above 32 started, 31 no application for it, 2 not found.
// The program is started with an argument list, never through a shell, so a
// file name can not become a command.

#include <QString>

namespace topicraft::app {

class ShellOpener {
public:
    static constexpr int kStarted = 33;
    static constexpr int kNoAssociation = 31;
    static constexpr int kNotFound = 2;

    // `workingDirectory` empty: the program's own (web addresses).
    static int open(const QString& target, const QString& workingDirectory);
};

} // namespace topicraft::app
