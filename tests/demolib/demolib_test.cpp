// The sample library's functions in their Linux form: the results follow the
// shell's and the message box's codes, the message box gets its arguments in
// order, and a document is handed to xdg-open as one argument, never to a
// shell.
#include "demolib/demolib.h"
#include "demolib/demorules.h"
#include "tempdir.h"
#include "testprograms.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace topicraft::testing;
namespace fs = std::filesystem;

namespace {

// Rows 32 and 33 pin the boundary: ShellExecute reports success with a value above 32, so 32 still
// gives 0 and 33 gives 1. The -1 row guards the sign, since read as unsigned it would be a huge
// number and count as success.
TEST(DemoLib, ResultsFollowTheShellAndMessageBoxCodes) {
    const struct {
        intptr_t shell;
        DemoResult opened;
    } shell[] = {{0, 0},  {2, 0},  {3, 0},          {31, 0}, {32, 0},
                 {33, 1}, {42, 1}, {0x7fff0000, 1}, {-1, 0}};
    for (const auto& c : shell)
        EXPECT_EQ(demoOpenDocResult(c.shell), c.opened) << "shell result " << c.shell;

    // One button code feeds both conversions. The yes column is 1 for code 6 alone, so No and a
    // box that did not appear both give 0, while the shown column passes the code through
    // unchanged.
    const struct {
        int button;
        DemoResult yes, shown;
    } buttons[] = {
        {0, 0, 0}, // the box did not appear
        {1, 0, 1}, // OK
        {2, 0, 2}, // Cancel
        {6, 1, 6}, // Yes
        {7, 0, 7}, // No
    };
    for (const auto& c : buttons) {
        EXPECT_EQ(demoAskYesNoResult(c.button), c.yes) << "button " << c.button;
        EXPECT_EQ(demoShowMessageResult(c.button), c.shown) << "button " << c.button;
    }
}

// What the message box hook saw, and what it answers.
struct Box {
    DemoWindow window = nullptr;
    std::string text, caption;
    // Starts at a value that no case expects, so a box that was not shown cannot be mistaken for
    // one with SHOWMESSAGE's style 0.
    unsigned style = 99;
    int calls = 0;
};
// The hook's signature has no context argument, so the recorder and the test share these two
// globals. A test has to reset g_box and set g_answer before it calls the library.
Box g_box;
int g_answer = 0;

// Null strings are recorded as "(null)" because a std::string must not be built from a null
// pointer.
int recordingBox(DemoWindow window, const char* text, const char* caption, unsigned style) {
    ++g_box.calls;
    g_box.window = window;
    g_box.text = text ? text : "(null)";
    g_box.caption = caption ? caption : "(null)";
    g_box.style = style;
    return g_answer;
}

// For tests in which no box may appear. ADD_FAILURE records the failure without leaving the
// function, and the answer 1 (OK) lets the library call run to its end.
int forbiddenBox(DemoWindow, const char* text, const char*, unsigned) {
    ADD_FAILURE() << "a message box was shown: " << text;
    return 1;
}

// DemoSetMessageBox hands back the hook it replaces, and the destructor reinstates that one, also
// when an ASSERT leaves the test early. Nested hooks must therefore end in reverse order, as
// scopes do.
class MessageBoxHook {
public:
    explicit MessageBoxHook(DemoMessageBoxHook hook) : m_old(DemoSetMessageBox(hook)) {}
    ~MessageBoxHook() { DemoSetMessageBox(m_old); }

private:
    DemoMessageBoxHook m_old;
};

TEST(DemoLib, MessageBoxesGetTheirArgumentsInOrderAndGiveTheirResults) {
    MessageBoxHook hook(recordingBox);
    int owner = 0;
    // The address of a local serves as the window handle: the recording box only stores and
    // compares it, so a distinct non-null pointer is enough.
    DemoWindow window = &owner;
    using Function = DemoResult (*)(DemoWindow, const char*, const char*);
    const struct {
        const char* name;
        Function function;
        int button;
        unsigned style;
        DemoResult result;
    } cases[] = {
        {"ASKYESNO Yes", ASKYESNO, 6, 4, 1},
        {"ASKYESNO No", ASKYESNO, 7, 4, 0},
        {"ASKYESNO box failed", ASKYESNO, 0, 4, 0},
        {"SHOWMESSAGE OK", SHOWMESSAGE, 1, 0, 1},
        {"SHOWMESSAGE box failed", SHOWMESSAGE, 0, 0, 0},
        {"SHOWMESSAGE other button", SHOWMESSAGE, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, otherwise the call count would add up over the table and the strings of
        // an earlier case could satisfy a later one. In the first case the hook then answers 6,
        // records style 4, and ASKYESNO turns the 6 into 1.
        g_box = {};
        g_answer = c.button;
        EXPECT_EQ(c.function(window, "Save the changes?", "Sample Help"), c.result);
        EXPECT_EQ(g_box.calls, 1);
        EXPECT_EQ(g_box.window, window);
        EXPECT_EQ(g_box.text, "Save the changes?");
        EXPECT_EQ(g_box.caption, "Sample Help");
        EXPECT_EQ(g_box.style, c.style);
    }
}

TEST(DemoLib, ABoxThatCannotBeShownGivesZero) {
    // With a null hook both functions must give the same result as for button code 0.
    MessageBoxHook none(nullptr);
    EXPECT_EQ(SHOWMESSAGE(nullptr, "text", "caption"), 0);
    EXPECT_EQ(ASKYESNO(nullptr, "text", "caption"), 0);
}

// A stand-in xdg-open first on PATH: it writes its working directory and
// each argument to `record` and exits with the status in `status`.
class FakeOpener {
public:
    FakeOpener() : m_path((m_dir / "bin").string()) {}

    // The script's first line truncates the record and the later ones append: working directory,
    // argument count, then one bracketed line per argument. The count tells one argument with
    // spaces from several, and the brackets make spaces at its ends visible. The record's path
    // stands in single quotes, so it must not contain one itself.
    void install(int status) {
        fs::create_directories(m_dir / "bin");
        writeScript(m_dir / "bin" / "xdg-open",
                    "pwd -P > '" + record().string() + "'\n" + "echo $# >> '" + record().string() +
                        "'\n" + "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" +
                        record().string() + "'; done\n" + "exit " + std::to_string(status) + "\n");
    }
    fs::path record() const { return m_dir / "record"; }
    // The record's existence is the only sign of a run, so a test that calls OPENDOC twice with
    // one opener has to remove the record in between.
    bool ran() const { return fs::exists(record()); }
    std::string seen() const { return ran() ? readFileBytes(record()) : "(not run)"; }
    fs::path docs() const { return m_dir.path(); }

private:
    // Must stay declared before m_path: members are initialised in this order, and m_path is built
    // from a path inside this directory.
    TempDir m_dir;
    ScopedPath m_path;
};

// The result follows the opener's exit status, so OPENDOC has to wait for the opener to end. That
// also means the record is complete when it is read. Status 127 is what a shell gives for a
// command it cannot find.
TEST(DemoLib, OpenDocIsOneOnlyWhenTheOpenerTookTheFile) {
    const struct {
        int status;
        DemoResult result;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {127, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("xdg-open status " + std::to_string(c.status));
        FakeOpener opener;
        opener.install(c.status);
        MessageBoxHook hook(forbiddenBox);
        writeFileBytes(opener.docs() / "README.TXT", "text");
        EXPECT_EQ(OPENDOC(nullptr, "README.TXT", opener.docs().c_str()), c.result);
        // The script prints its directory with `pwd -P`, which resolves symbolic links, so the
        // expected path has to be canonical too.
        EXPECT_EQ(opener.seen(), fs::canonical(opener.docs()).string() + "\n1\n[README.TXT]\n");
    }
}

TEST(DemoLib, OpenDocHandsTheNameOverAsOneArgumentInTheDirectory) {
    // The first name would run `touch PWNED` if it ever reached a shell. Names that begin with a
    // dash get "./" in front, so that xdg-open does not take them for options, and the addresses
    // pass through unchanged.
    const struct {
        const char* file;     // created in the directory, unless an address
        const char* argument; // what xdg-open gets
    } cases[] = {
        {"a b;$(touch PWNED) `touch PWNED` 'q\" & | > x.txt",
         "a b;$(touch PWNED) `touch PWNED` 'q\" & | > x.txt"},
        {"sub dir/notes.txt", "sub dir/notes.txt"},
        {"--help", "./--help"},
        {"-x.txt", "./-x.txt"},
        {"http://example.com/a b?c=$(d)", "http://example.com/a b?c=$(d)"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FakeOpener opener;
        opener.install(0);
        const std::string file = c.file;
        // A colon marks the rows that are addresses, for which no file is made. A new row with a
        // colon in a real file name would need another test here.
        if (file.find(':') == std::string::npos) {
            fs::create_directories((opener.docs() / file).parent_path());
            writeFileBytes(opener.docs() / file, "text");
        }
        EXPECT_EQ(OPENDOC(nullptr, c.file, opener.docs().c_str()), 1);
        EXPECT_EQ(opener.seen(), fs::canonical(opener.docs()).string() + "\n1\n[" +
                                     std::string(c.argument) + "]\n");
        // Looks in the opener's working directory and in the test's own, since a shell could have
        // been started in either.
        EXPECT_FALSE(fs::exists(opener.docs() / "PWNED"));
        EXPECT_FALSE(fs::exists("PWNED"));
    }
}

TEST(DemoLib, OpenDocFindsAnAbsoluteOrRelativeNameWithoutADirectory) {
    FakeOpener opener;
    opener.install(0);
    writeFileBytes(opener.docs() / "GUIDE.TXT", "text");
    const std::string absolute = (opener.docs() / "GUIDE.TXT").string();
    // The cast gives both list elements the type const char*; a bare nullptr beside "" would leave
    // the loop's list without a single element type.
    for (const char* directory : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(directory ? "empty directory" : "no directory");
        // Without this the second pass could read the record of the first. On the first pass there
        // is nothing to remove, which is not an error.
        fs::remove(opener.record());
        EXPECT_EQ(OPENDOC(nullptr, absolute.c_str(), directory), 1);
        // With a null or empty directory the opener runs in the test's current directory.
        EXPECT_EQ(opener.seen(), fs::current_path().string() + "\n1\n[" + absolute + "]\n");
    }
    // Another directory than the document's: the absolute name still holds.
    TempDir elsewhere;
    fs::remove(opener.record());
    EXPECT_EQ(OPENDOC(nullptr, absolute.c_str(), elsewhere.path().c_str()), 1);
    EXPECT_EQ(opener.seen(),
              fs::canonical(elsewhere.path()).string() + "\n1\n[" + absolute + "]\n");
}

TEST(DemoLib, OpenDocFailsWithoutShowingAnythingOrStartingTheOpener) {
    FakeOpener opener;
    opener.install(0);
    MessageBoxHook hook(forbiddenBox);
    writeFileBytes(opener.docs() / "THERE.TXT", "text");
    // These strings are kept as locals because the table below stores only their c_str() pointers,
    // which have to stay valid through the loop.
    const std::string docs = opener.docs().string();
    const std::string missingDir = (opener.docs() / "gone").string();
    const std::string aFile = (opener.docs() / "THERE.TXT").string();
    // THERE.TXT exists in docs, so its rows fail because of the directory: with none given, the
    // name is looked up from the current directory. An empty name joined to docs would name the
    // directory itself, which exists, and still has to give 0.
    const struct {
        const char* what;
        const char* file;
        const char* directory;
    } cases[] = {
        {"missing file", "MISSING.TXT", docs.c_str()},
        {"file of another directory", "THERE.TXT", nullptr},
        {"missing directory", "THERE.TXT", missingDir.c_str()},
        {"directory that is a file", "x", aFile.c_str()},
        {"empty name", "", docs.c_str()},
        {"no name", nullptr, docs.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OPENDOC(nullptr, c.file, c.directory), 0);
        EXPECT_FALSE(opener.ran()) << opener.seen();
    }
}

TEST(DemoLib, OpenDocIsZeroWhenNoOpenerIsInstalled) {
    TempDir docs;
    // PATH names a directory that is not created, while the document itself exists, so the 0 comes
    // from the missing opener and not from a missing file.
    ScopedPath nothing((docs / "empty").string());
    MessageBoxHook hook(forbiddenBox);
    writeFileBytes(docs / "README.TXT", "text");
    EXPECT_EQ(OPENDOC(nullptr, "README.TXT", docs.path().c_str()), 0);
}

TEST(DemoLib, TheSharedObjectExportsTheFunctionsByNameAndNothingOfItsPlatform) {
    Dl_info info{};
    // dladdr names the file that holds OPENDOC, and RTLD_NOLOAD then gives a handle only if that
    // file is already loaded. The lookups below thus examine the library this test runs with, not
    // a second copy.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&OPENDOC), &info), 0);
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << info.dli_fname;
    for (const char* name : {"WEP", "OPENDOC", "ASKYESNO", "SHOWMESSAGE", "DemoSetMessageBox"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // The platform layer's functions must stay hidden: dlsym finds dynamic symbols only, so a null
    // here shows that they are not exported.
    for (const char* name : {"demoShellOpen", "demoMessageBox"})
        EXPECT_EQ(dlsym(library, name), nullptr) << name;
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(WEP(-1), 1);
    // Even with RTLD_NOLOAD, dlopen adds a reference, which is given back here.
    dlclose(library);
}

} // namespace
