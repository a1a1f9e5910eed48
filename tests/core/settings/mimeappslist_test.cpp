/*
 * Checks how MimeAppsList makes one desktop file the default for one MIME type in a mimeapps.list.
 * withDefault works on text and returns the new text, or nothing when the type already points to
 * us; setDefault does the same to a file and reports an Outcome. The file tests therefore take
 * their expected bytes from the ours helper, whose results the text tests pin. Other entries,
 * comments, line ends and the file mode have to come through, since other programs share the list.
 */
#include "core/settings/mimeappslist.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace topicraft::settings;
using topicraft::testing::readFileBytes;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kType = "application/x-topicraft-zestfolder";
constexpr std::string_view kOurs = "topicraft.desktop";

// An empty optional means that no change is needed, so callers test it before they use the text.
std::optional<std::string> ours(std::string_view text) {
    return MimeAppsList::withDefault(text, kType, kOurs);
}

// A new entry follows the last key of its group, ahead of trailing comments and blank lines. The
// first name in a value is the default, so other.desktop;topicraft.desktop; is rewritten and the
// rest of that list is dropped. If the text ends without a line break, so does the result: a last
// line text/html=ff.desktop gains a break, and the new entry becomes the unbroken last line.
TEST(MimeAppsListText, OnlyTheOneKeyChanges) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"empty file", "",
         "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n"},
        {"added as the last entry of the group, comments and other groups kept",
         "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "text/html=firefox.desktop\n# note\n\n[Removed Associations]\nimage/png=gimp.desktop;\n",
         "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "text/html=firefox.desktop\napplication/x-topicraft-zestfolder=topicraft.desktop\n"
         "# note\n\n[Removed Associations]\nimage/png=gimp.desktop;\n"},
        {"another program's default replaced in place",
         "[Default "
         "Applications]\napplication/x-topicraft-zestfolder=other.desktop;\nx/y=z.desktop\n",
         "[Default "
         "Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\nx/y=z.desktop\n"},
        {"the same key under another group is not the default",
         "[Added Associations]\napplication/x-topicraft-zestfolder=other.desktop;\n",
         "[Added Associations]\napplication/x-topicraft-zestfolder=other.desktop;\n\n"
         "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n"},
        {"ours second in the list is not the default",
         "[Default Applications]\napplication/x-topicraft-zestfolder = "
         "other.desktop;topicraft.desktop;\n",
         "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n"},
        {"CRLF lines keep CRLF", "[Default Applications]\r\ntext/html=ff.desktop\r\n",
         "[Default Applications]\r\ntext/html=ff.desktop\r\n"
         "application/x-topicraft-zestfolder=topicraft.desktop\r\n"},
        {"a missing final line break stays missing", "[Default Applications]\ntext/html=ff.desktop",
         "[Default Applications]\ntext/html=ff.desktop\n"
         "application/x-topicraft-zestfolder=topicraft.desktop"},
        {"inserted before later lines, whose missing break stays",
         "[Default Applications]\ntext/html=ff.desktop\n[Other]\nk=v",
         "[Default Applications]\ntext/html=ff.desktop\n"
         "application/x-topicraft-zestfolder=topicraft.desktop\n[Other]\nk=v"},
        {"new group after a last line without a break", "[Other]\nk=v",
         "[Other]\nk=v\n\n[Default "
         "Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop"},
        {"a carriage return at the very end ends a group header",
         "[Default Applications]\ntext/html=ff.desktop\n[a=b]\r",
         "[Default Applications]\ntext/html=ff.desktop\n"
         "application/x-topicraft-zestfolder=topicraft.desktop\n[a=b]\r"},
        {"new group after a last line ended by a carriage return", "[Other]\nk=v\r",
         "[Other]\nk=v\r\n\n[Default "
         "Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop"},
        {"every copy of a doubled key",
         "[Default Applications]\napplication/x-topicraft-zestfolder=a.desktop\n"
         "[Default Applications]\napplication/x-topicraft-zestfolder=b.desktop\n",
         "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n"
         "[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n"},
    };
    for (const auto& c : cases) {
        const auto out = ours(c.in);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(*out, c.out) << c.name;
        // A second pass must find nothing to do, otherwise the file would be rewritten at each
        // call.
        EXPECT_FALSE(ours(*out)) << c.name << ": the result names us already";
    }
}

// Blanks around key and value, CRLF and further programs behind ours don't matter, as long as ours
// comes first.
TEST(MimeAppsListText, NamingUsAlreadyLeavesTheFileAlone) {
    for (const char* text :
         {"[Default Applications]\napplication/x-topicraft-zestfolder=topicraft.desktop\n",
          "[Default Applications]\r\n  application/x-topicraft-zestfolder = "
          "topicraft.desktop;x.desktop;"})
        EXPECT_FALSE(ours(text)) << text;
    // A commented-out key does not count.
    EXPECT_TRUE(
        ours("[Default Applications]\n#application/x-topicraft-zestfolder=topicraft.desktop\n"));
}

class MimeAppsListFile : public ::testing::Test {
protected:
    // m_file is built from m_dir, so m_dir has to be declared first. GoogleTest makes a new
    // fixture object for each test, so files don't carry over from one test to the next.
    TempDir m_dir;
    fs::path m_file = m_dir / "config" / "mimeapps.list";
};

// The config directory isn't there yet, so setDefault has to make it as well as the file.
TEST_F(MimeAppsListFile, WritesAMissingFileThenLeavesItAlone) {
    EXPECT_EQ(MimeAppsList::setDefault(m_file, kType, kOurs), MimeAppsList::Outcome::Written);
    EXPECT_EQ(readFileBytes(m_file), *ours(""));
    struct stat before {};
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);
    EXPECT_EQ(MimeAppsList::setDefault(m_file, kType, kOurs),
              MimeAppsList::Outcome::AlreadyDefault);
    struct stat after {};
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    // Replacing the file by a rename would give this path another inode even with equal bytes,
    // which a comparison of the content would miss.
    EXPECT_EQ(before.st_ino, after.st_ino) << "not rewritten";
}

TEST_F(MimeAppsListFile, ReplacesAnotherProgramsDefaultKeepingTheFileMode) {
    const std::string text =
        "# kept\n[Default Applications]\napplication/x-topicraft-zestfolder=o.desktop\n";
    fs::create_directories(m_file.parent_path());
    writeFileBytes(m_file, text);
    // Mode 0640 differs from the usual 0644 or 0600 of a new file, so a replacement that did not
    // take over the mode would show.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(MimeAppsList::setDefault(m_file, kType, kOurs), MimeAppsList::Outcome::Written);
    EXPECT_EQ(readFileBytes(m_file), *ours(text));
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const auto& e : fs::directory_iterator(m_file.parent_path()))
        EXPECT_EQ(e.path().filename(), "mimeapps.list") << "no file left beside it";
}

// In contrast to IniFile, which writes through a link, setDefault refuses one and leaves both the
// link and its target as they are. Something at the path that can't be read as a file, here a
// directory, gives Unreadable; it must not pass for an empty list that may be filled.
TEST_F(MimeAppsListFile, ALinkOrSomethingUnreadableIsNeverWritten) {
    fs::create_directories(m_file.parent_path());
    const fs::path target = m_dir / "dotfiles" / "mimeapps.list";
    fs::create_directories(target.parent_path());
    writeFileBytes(target, "[Default Applications]\n");
    fs::create_symlink(target, m_file);
    EXPECT_EQ(MimeAppsList::setDefault(m_file, kType, kOurs), MimeAppsList::Outcome::RefusedLink);
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(readFileBytes(target), "[Default Applications]\n");

    fs::remove(m_file);
    fs::create_directory(m_file);
    EXPECT_EQ(MimeAppsList::setDefault(m_file, kType, kOurs), MimeAppsList::Outcome::Unreadable);
    EXPECT_TRUE(fs::is_directory(m_file));
}

} // namespace
