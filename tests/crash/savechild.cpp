// The process the crash-consistency test kills: opens a folder file, adds one
// topic and saves the folder under its own name. Its scratch directory lies
// in a directory the caller gives, so that what a killed run leaves behind is
// removed with the caller's temporary directory.
//
// With a socket as fifth argument it waits for one byte from the caller
// before it opens the folder, so the caller can start it ahead of time, and
// sends 'S' as the save starts and 'D' once it has returned, so the caller
// can aim its kill at the save itself.
#include "cli/stderrmessagesink.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/scratchdirectory.h"
#include "core/folder/topicoperations.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace topicraft;

namespace {

constexpr int kLostCaller = 4;

void tell(int caller, char c) {
    if (caller >= 0 && ::send(caller, &c, 1, MSG_NOSIGNAL) != 1)
        std::_Exit(kLostCaller);
}

void awaitGo(int caller) {
    char c;
    if (caller >= 0 && ::recv(caller, &c, 1, 0) != 1)
        std::_Exit(kLostCaller);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: savechild FOLDER.QXN SCRATCH-PARENT TOPIC-NAME TOPIC-TEXT "
                             "[SOCKET-FD]\n");
        return 2;
    }
    cli::StderrMessageSink sink(platform::ResultNo);
    messages().setSink(&sink);
    const int caller = argc == 6 ? std::atoi(argv[5]) : -1;

    auto scratch = folder::ScratchDirectory::create(argv[2]);
    if (!scratch)
        return 3;
    awaitGo(caller);
    folder::Folder f(scratch->path());
    if (!f.open(argv[1]) || !addTopicWithText(f, argv[3], argv[4]))
        return 1;
    tell(caller, 'S');
    if (!f.save(folder::Folder::SaveMode::IfModified))
        return 1;
    tell(caller, 'D');
    return 0;
}
