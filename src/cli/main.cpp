// topicraft-cli: the folder store driven from the command line, for scripts
// and CI. Exit status 0 success, 1 failure (its message is on stderr), 2 usage.
#include "cli/stderrmessagesink.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/termination.h"
#include "core/folder/folder.h"
#include "core/folder/scratchdirectory.h"
#include "core/folder/tmemofile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace topicraft;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: topicraft-cli [--yes|--no] COMMAND ...\n"
    "  info FOLDER            folder facts as key: value lines\n"
    "  list FOLDER            topic names in list order (UTF-8)\n"
    "  show FOLDER NAME       a topic's text as stored (ANSI); --utf8 converts\n"
    "  upgrade FOLDER         save the folder in the current format\n"
    "Questions are answered No unless --yes is given.\n";

int usage() {
    std::fputs(kUsageText, stderr);
    return kUsage;
}

struct OpenFolder {
    std::optional<folder::ScratchDirectory> scratch;
    std::unique_ptr<folder::Folder> folder;
};

// Opens the folder in a scratch directory of its own; false after the message.
bool openFolder(const char* path, OpenFolder& out) {
    auto work = folder::ScratchDirectory::workDirectory();
    if (work)
        out.scratch = folder::ScratchDirectory::create(*work);
    if (!out.scratch) {
        std::fprintf(stderr, "topicraft-cli: cannot create a scratch directory\n");
        return false;
    }
    out.folder = std::make_unique<folder::Folder>(out.scratch->path());
    return out.folder->open(path);
}

const char* yesNo(bool b) {
    return b ? "yes" : "no";
}

int info(const char* path) {
    OpenFolder o;
    if (!openFolder(path, o))
        return kFailed;
    const folder::Folder& f = *o.folder;
    const folder::FolderHeader& h = f.header();
    std::printf("version: %d\n", f.formatVersion());
    std::printf("save-counter: %u\n", f.saveCounter());
    std::printf("topics: %zu\n", f.index().count());
    std::printf("modified: %s\n", yesNo(f.modified()));
    std::printf("user-order: %s\n", yesNo(h.userOrder()));
    std::printf("title: %s\n", ansi::toUtf8(h.title()).c_str());
    std::printf("print-title: %s\n", ansi::toUtf8(h.printTitle()).c_str());
    std::printf("restore-desktop: %u\n", h.restoreDesktop());
    std::printf("list-font-size: %u\n", h.listFontSize());
    return kOk;
}

int list(const char* path) {
    OpenFolder o;
    if (!openFolder(path, o))
        return kFailed;
    std::string out;
    for (int row = 0; row < o.folder->list().count(); ++row) {
        out += ansi::toUtf8(o.folder->list().at(row)->text());
        out += '\n';
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? kOk : kFailed;
}

int show(const char* path, const char* utf8Name, bool utf8) {
    std::string name, bad;
    if (!ansi::fromUtf8(utf8Name, name, &bad)) {
        std::fprintf(stderr,
                     "topicraft-cli: the topic name holds '%s', which no topic name can hold\n",
                     bad.c_str());
        return kUsage;
    }
    OpenFolder o;
    if (!openFolder(path, o))
        return kFailed;
    const folder::QzAssociation* topic = o.folder->index().find(ansi::trimBlanks(name));
    if (!topic) {
        std::fprintf(stderr, "topicraft-cli: no topic '%s' in %s\n", utf8Name, path);
        return kFailed;
    }
    auto reader = o.folder->openContent(*topic);
    std::string text;
    if (!reader || !reader->readAll(text) || reader->readError())
        return kFailed;
    if (utf8)
        text = ansi::toUtf8(text);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? kOk : kFailed;
}

int upgrade(const char* path) {
    OpenFolder o;
    if (!openFolder(path, o))
        return kFailed;
    // Versions that convert silently do not mark the folder: the command
    // writes the file in any case.
    return o.folder->save(folder::Folder::SaveMode::Always) ? kOk : kFailed;
}

} // namespace

int main(int argc, char** argv) {
    int answer = platform::ResultNo;
    bool utf8 = false;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--yes"))
            answer = platform::ResultYes;
        else if (!std::strcmp(argv[i], "--no"))
            answer = platform::ResultNo;
        else if (!std::strcmp(argv[i], "--utf8"))
            utf8 = true;
        else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsageText, stdout);
            return kOk;
        } else if (argv[i][0] == '-' && argv[i][1] == '-')
            return usage();
        else
            args.push_back(argv[i]);
    }
    installTerminationHandlers();
    cli::StderrMessageSink sink(answer);
    messages().setSink(&sink);
    if (args.empty())
        return usage();
    std::string command = args[0];
    if (utf8 && command != "show")
        return usage();
    if (command == "info" && args.size() == 2)
        return info(args[1]);
    if (command == "list" && args.size() == 2)
        return list(args[1]);
    if (command == "show" && args.size() == 3)
        return show(args[1], args[2], utf8);
    if (command == "upgrade" && args.size() == 2)
        return upgrade(args[1]);
    return usage();
}
