// DEMOLIB.DLL as a help viewer meets it: its export table holds the four
// functions by name and ordinal and it needs no DLL beyond the system's; under
// Wine, LoadLibrary finds every export both ways and the functions answer.
#include "tempdir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

const std::string kDll = DEMOLIB_DLL;
const std::string kProbe = DEMOLIB_WINEPROBE;
const std::string kObjdump = DEMOLIB_OBJDUMP;

struct ProgramRun {
    int status = -1; // exit status; -1 for a signal or a timeout
    std::string out;
};

// Starts `argv` with `env` added to ours, stdout into a file of `dir`, and
// kills it after `limit`.
ProgramRun runProgram(const TempDir& dir, const std::vector<std::string>& argv,
                      const std::vector<std::string>& env, std::chrono::seconds limit) {
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& s) {
            return s.substr(0, s.find('=')) == name;
        });
        if (!replaced)
            environment.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const fs::path out = dir / "stdout";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (failed) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(failed);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << argv[0] << " did not end within " << limit.count() << " s";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = readFileBytes(out);
    return run;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((fs::path(d) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

TEST(DemoLibDll, ExportsTheFourFunctionsByNameAndOrdinalAndImportsOnlyTheSystem) {
    if (kDll.empty() || kObjdump.empty())
        GTEST_SKIP() << "no mingw-w64 cross compiler: DEMOLIB.DLL was not built "
                        "(scripts/deps.sh installs gcc-mingw-w64-x86-64)";
    TempDir dir;
    const ProgramRun dump = runProgram(dir, {kObjdump, "-p", kDll}, {}, std::chrono::seconds(30));
    ASSERT_EQ(dump.status, 0);

    // "Export Address Table -- Ordinal Base 1", then under
    // "[Ordinal/Name Pointer] Table" one "[   2] ASKYESNO" a name, the number
    // counted from the base.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump.out, m, std::regex(R"(Ordinal Base (\d+))")));
    const int base = std::stoi(m[1]);
    const std::size_t table = dump.out.find("[Ordinal/Name Pointer] Table");
    ASSERT_NE(table, std::string::npos) << dump.out;
    std::map<std::string, int> exports;
    std::istringstream lines(dump.out.substr(table));
    std::string line;
    std::getline(lines, line);
    const std::regex entry(R"(^\s*\[\s*(\d+)\]\s+(\S+)\s*$)");
    while (std::getline(lines, line) && std::regex_match(line, m, entry))
        exports[m[2]] = std::stoi(m[1]) + base;
    const std::map<std::string, int> expected = {
        {"WEP", 1}, {"OPENDOC", 2}, {"ASKYESNO", 3}, {"SHOWMESSAGE", 4}};
    EXPECT_EQ(exports, expected) << dump.out;

    EXPECT_TRUE(std::regex_search(
        dump.out, std::regex(R"(\nName\s+[0-9a-f]+ DEMOLIB\.dll\n)", std::regex::icase)))
        << dump.out;

    // A help viewer brings no mingw runtime with it.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "shell32.dll",
                                          "msvcrt.dll"};
    std::set<std::string> imported;
    const std::regex dllName(R"(DLL Name: (\S+))");
    for (auto it = std::sregex_iterator(dump.out.begin(), dump.out.end(), dllName);
         it != std::sregex_iterator(); ++it)
        imported.insert(lower((*it)[1]));
    EXPECT_TRUE(imported.count("shell32.dll") && imported.count("user32.dll")) << dump.out;
    for (const std::string& dll : imported)
        EXPECT_TRUE(system.count(dll)) << "imports " << dll;
}

// A Windows name for a path on the Linux side: Wine's Z: is the root.
std::string windowsPath(const fs::path& path) {
    std::string name = "Z:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

TEST(DemoLibDll, LoadsUnderWineAndAnswers) {
    if (kDll.empty() || kProbe.empty())
        GTEST_SKIP() << "no mingw-w64 cross compiler: DEMOLIB.DLL was not built "
                        "(scripts/deps.sh installs gcc-mingw-w64-x86-64)";
    if (!onPath("wine"))
        GTEST_SKIP() << "wine is not on the PATH (scripts/deps.sh installs it)";
    TempDir dir;
    // A prefix of its own, without a display and without the .NET and HTML
    // engines a new prefix would offer to install.
    const std::vector<std::string> env = {"WINEPREFIX=" + (dir / "prefix").string(),
                                          "WINEDEBUG=-all",
                                          "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY="};
    // Wine itself now and then fails to start (its address space collides
    // at load) before our probe runs and says anything: such a start is
    // tried again.
    ProgramRun probe;
    for (int attempt = 0; attempt < 3; ++attempt) {
        probe = runProgram(dir,
                           {"wine", kProbe, windowsPath(kDll), windowsPath(dir / "MISSING.TXT"),
                            windowsPath(dir.path())},
                           env, std::chrono::seconds(120));
        if (!probe.out.empty())
            break;
    }
    // The prefix is removed with the directory: its server must be gone first.
    runProgram(dir, {"wineserver", "-w"}, env, std::chrono::seconds(60));
    EXPECT_EQ(probe.status, 0) << probe.out;
    // A console program's text mode ends its lines with CR LF.
    std::string out = probe.out;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(out, "WEP @1 found\n"
                   "OPENDOC @2 found\n"
                   "ASKYESNO @3 found\n"
                   "SHOWMESSAGE @4 found\n"
                   "WEP(0) = 1\n"
                   "OPENDOC(missing) = 0\n");
}

} // namespace
