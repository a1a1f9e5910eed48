/*
 * Runs ShellRegistration against a temporary data home and checks when update() writes the desktop
 * entry and the MIME package, and when it leaves them alone. update() returns what it wrote, and
 * the tests compare that outcome with the bytes on disk. The entry is judged by the program it
 * starts and the type it claims, so a key added by the user does not make it outdated; an outdated
 * entry is replaced as a whole. Passing true to update() leaves the MIME package untouched but
 * still maintains the entry.
 */
#include "core/settings/shellregistration.h"
#include "tempdir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft::settings;
using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;
namespace fs = std::filesystem;

namespace {

class ShellRegistrationTest : public ::testing::Test {
protected:
    TempDir m_home;
    fs::path m_data = m_home / "data";
    // Built last because it needs m_data. That directory is not created here, so update() has to
    // do it.
    ShellRegistration m_here{"/opt/topicraft/bin/topicraft", m_data};
};

bool isPrivateDirectory(const fs::path& dir) {
    struct stat st {};
    // lstat() does not follow links, so a link to a private directory does not pass.
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700;
}

TEST_F(ShellRegistrationTest, WritesBothFilesIntoAFreshDataHomeThenLeavesThemAlone) {
    const auto first = m_here.update(false);
    EXPECT_TRUE(first.desktopEntryWritten);
    EXPECT_TRUE(first.mimePackageWritten);
    const std::string entry = readFileBytes(m_here.desktopEntryPath());
    // The line breaks at both ends pin the whole line, with %f outside the quotes.
    EXPECT_NE(entry.find("\nExec=\"/opt/topicraft/bin/topicraft\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-topicraft-zestfolder;\n"), std::string::npos);
    const std::string mime = readFileBytes(m_here.mimePackagePath());
    EXPECT_NE(mime.find("type=\"application/x-topicraft-zestfolder\""), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.qxn\"/>"), std::string::npos);
    for (const fs::path& dir :
         {m_data, m_data / "applications", m_data / "mime", m_data / "mime" / "packages"})
        EXPECT_TRUE(isPrivateDirectory(dir)) << dir;

    // Right already: nothing is written, and a key the user added survives.
    writeFileBytes(m_here.desktopEntryPath(), entry + "X-Mine=kept\n");
    // The added line makes the bytes differ from desktopEntryText(), so a plain text comparison
    // would rewrite the entry here and lose it.
    const auto second = m_here.update(false);
    EXPECT_FALSE(second.desktopEntryWritten);
    EXPECT_FALSE(second.mimePackageWritten);
    EXPECT_NE(readFileBytes(m_here.desktopEntryPath()).find("X-Mine=kept"), std::string::npos);
}

TEST_F(ShellRegistrationTest, RewritesEntriesThatDoNotStartThisProgram) {
    // These entries come from real updates for other paths. The second call has to replace the
    // first entry, or longer would equal moved.
    ShellRegistration(fs::path("/old/place/topicraft"), m_data).update(false);
    const std::string moved = readFileBytes(m_here.desktopEntryPath());
    // Same directory, longer name: a prefix of the text is not this program.
    ShellRegistration(fs::path("/opt/topicraft/bin/topicraft2"), m_data).update(false);
    const std::string longer = readFileBytes(m_here.desktopEntryPath());
    // Exec must name exactly this program and stand in the [Desktop Entry] group, and MimeType
    // must include the type. The right command in an action group does not count, nor does the
    // right Exec without the type.
    const struct {
        const char* name;
        std::string entry;
    } cases[] = {
        {"moved program", moved},
        {"other program with a longer name", longer},
        {"no Exec key", "[Desktop Entry]\nType=Application\nMimeType=application/"
                        "x-topicraft-zestfolder;\n"},
        {"Exec only in another group",
         "[Desktop Action x]\nExec=\"/opt/topicraft/bin/topicraft\" %f\n"
         "[Desktop Entry]\nMimeType=application/x-topicraft-zestfolder;\n"},
        {"type not claimed",
         "[Desktop Entry]\nExec=\"/opt/topicraft/bin/topicraft\" %f\nMimeType=text/plain;\n"},
    };
    for (const auto& c : cases) {
        writeFileBytes(m_here.desktopEntryPath(), c.entry);
        writeFileBytes(m_here.mimePackagePath(), "<mime-info/>\n");
        const auto outcome = m_here.update(false);
        EXPECT_TRUE(outcome.desktopEntryWritten) << c.name;
        EXPECT_TRUE(outcome.mimePackageWritten) << c.name;
        EXPECT_EQ(readFileBytes(m_here.desktopEntryPath()), m_here.desktopEntryText()) << c.name;
        EXPECT_EQ(readFileBytes(m_here.mimePackagePath()), ShellRegistration::mimePackageText());
    }
}

TEST_F(ShellRegistrationTest, DontGrabLeavesTheExtensionToItsOwnerButKeepsTheEntryCurrent) {
    // The foreign package must be in place before the first update, so its directory is made by
    // hand.
    fs::create_directories(m_here.mimePackagePath().parent_path());
    const std::string theirs = "<mime-info><!-- another program's --></mime-info>\n";
    writeFileBytes(m_here.mimePackagePath(), theirs);
    const auto outcome = m_here.update(true);
    EXPECT_FALSE(outcome.mimePackageWritten);
    EXPECT_EQ(readFileBytes(m_here.mimePackagePath()), theirs);
    EXPECT_TRUE(outcome.desktopEntryWritten);
    EXPECT_TRUE(m_here.desktopEntryIsCurrent());
    // No package at all stays none.
    fs::remove(m_here.mimePackagePath());
    m_here.update(true);
    EXPECT_FALSE(fs::exists(m_here.mimePackagePath()));
}

TEST_F(ShellRegistrationTest, ALinkUnderTheNameIsReplacedNotWrittenThrough) {
    const fs::path elsewhere = m_home / "elsewhere.txt";
    writeFileBytes(elsewhere, "not yours\n");
    for (const fs::path& target : {m_here.desktopEntryPath(), m_here.mimePackagePath()}) {
        fs::create_directories(target.parent_path());
        fs::create_symlink(elsewhere, target);
    }
    // Even a link to the right content is not taken as the program's file.
    const fs::path good = m_home / "good.xml";
    writeFileBytes(good, ShellRegistration::mimePackageText());
    // remove() takes away the link and not its target. The entry still links to elsewhere.txt,
    // while the package will link to good.xml.
    fs::remove(m_here.mimePackagePath());
    fs::create_symlink(good, m_here.mimePackagePath());

    const auto outcome = m_here.update(false);
    EXPECT_TRUE(outcome.desktopEntryWritten);
    EXPECT_TRUE(outcome.mimePackageWritten);
    EXPECT_EQ(readFileBytes(elsewhere), "not yours\n");
    for (const fs::path& target : {m_here.desktopEntryPath(), m_here.mimePackagePath()})
        EXPECT_FALSE(fs::is_symlink(target)) << target;
    EXPECT_TRUE(m_here.desktopEntryIsCurrent());
    EXPECT_TRUE(m_here.mimePackageIsCurrent());
}

TEST_F(ShellRegistrationTest, AStrangeProgramPathStaysOneQuotedArgumentOnOneLine) {
    const ShellRegistration odd(fs::path("/opt/a \"b\" $c `d` 100%\\e\nName=Evil/topicraft"),
                                m_data);
    odd.update(false);
    const std::string entry = readFileBytes(odd.desktopEntryPath());
    // Two layers of escaping apply. Quoting puts a backslash before a quote, dollar, backtick or
    // backslash, and the string rules of desktop files then double the backslashes: a quote ends
    // up with two in front, and the one backslash before e becomes four. The percent sign is
    // doubled so that it is not taken for a field code, and the line break becomes a backslash and
    // an n.
    EXPECT_NE(
        entry.find("\nExec=\"/opt/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` 100%%\\\\\\\\e\\nName=Evil/"
                   "topicraft\" %f\n"),
        std::string::npos)
        << entry;
    // A raw line break would end the Exec line and start a second Name key.
    EXPECT_EQ(entry.find("\nName=Evil"), std::string::npos);
    EXPECT_TRUE(odd.desktopEntryIsCurrent());
    EXPECT_FALSE(m_here.desktopEntryIsCurrent());
}

// The user's copies say what the installed ones say, but for the program's
// own path, so the two never give the type different names or icons.
TEST_F(ShellRegistrationTest, WrittenFilesMatchThePackagedOnes) {
    // Without this variable the test fails rather than skips, so whoever runs it has to set it.
    const char* source = std::getenv("TOPICRAFT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path packaging = fs::path(source) / "packaging";
    EXPECT_EQ(readFileBytes(packaging / ShellRegistration::kMimePackageName),
              ShellRegistration::mimePackageText());
    std::string entry = m_here.desktopEntryText();
    const std::string exec = "Exec=\"/opt/topicraft/bin/topicraft\" %f\n";
    // Checked first because replace() throws when the position is npos.
    ASSERT_NE(entry.find(exec), std::string::npos);
    entry.replace(entry.find(exec), exec.size(), "Exec=topicraft %f\n");
    EXPECT_EQ(readFileBytes(packaging / ShellRegistration::kDesktopFileName), entry);
}

TEST_F(ShellRegistrationTest, AReadOnlyEntryIsLeftAsTheUserMadeIt) {
    fs::create_directories(m_here.desktopEntryPath().parent_path());
    writeFileBytes(m_here.desktopEntryPath(), "[Desktop Entry]\nExec=other %f\n");
    // permissions() replaces the whole mode, leaving a file that can be read but not written. Its
    // Exec names another program, so update() would otherwise rewrite it.
    fs::permissions(m_here.desktopEntryPath(), fs::perms::owner_read);
    EXPECT_FALSE(m_here.update(false).desktopEntryWritten);
    EXPECT_EQ(readFileBytes(m_here.desktopEntryPath()), "[Desktop Entry]\nExec=other %f\n");
}

} // namespace
