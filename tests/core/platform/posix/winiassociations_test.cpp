/*
 * Checks how WinIniAssociations turns a document into a command: commandOf builds it from one
 * entry, and commandFor first picks that entry from the [Extensions] section by the document's
 * extension. Without a usable entry a fallback IAssociations object is asked, if one was given.
 */
#include "core/platform/iprocessrunner.h"
#include "core/platform/posix/winiassociations.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace topicraft::platform {
namespace {

using testing::TempDir;
using testing::writeFileBytes;
using Words = std::vector<std::string>;

TEST(WinIniAssociations, TheDocumentTakesTheMarkersPlaceAsOneArgument) {
    const std::filesystem::path doc = "/help dir/My Folder.HPJ";
    // The caret stands for the document path without its extension: ^.txt gives /help dir/My
    // Folder.txt, while ^.hpj keeps the document's own .HPJ. An entry without a caret gets the
    // document appended as last argument, and one without a program name gives an empty command.
    struct Case {
        const char* entry;
        Words command;
    } cases[] = {
        // The entry's own spelling of the extension names the same file.
        {"HC31.EXE ^.HPJ", {"HC31.EXE", "/help dir/My Folder.HPJ"}},
        {"/opt/hc/hc31 ^.hpj", {"/opt/hc/hc31", "/help dir/My Folder.HPJ"}},
        {"hc ^.txt", {"hc", "/help dir/My Folder.txt"}},
        {"hc -o ^.hlp ^.hpj", {"hc", "-o", "/help dir/My Folder.hlp", "/help dir/My Folder.HPJ"}},
        {"\"/opt/my tools/hc\"   /x", {"/opt/my tools/hc", "/x", "/help dir/My Folder.HPJ"}},
        {"viewer", {"viewer", "/help dir/My Folder.HPJ"}},
        {"", {}},
        {"   ", {}},
        {"\"\" ^.hpj", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(WinIniAssociations::commandOf(c.entry, doc), c.command);
    }
}

// Fallback that succeeds for whatever document it gets, so a command of xdg-open shows that
// WIN.INI had no usable entry.
class FixedAssociations : public IAssociations {
public:
    AssociationResult commandFor(const std::filesystem::path& document) const override {
        return {kStartSucceeded, {"xdg-open", document.string()}};
    }
};

TEST(WinIniAssociations, WinIniFirstThenTheDesktopElseNoAssociation) {
    TempDir dir;
    // The hpj line under [windows] must be ignored, and the empty bat entry counts as no
    // association.
    writeFileBytes(dir / "WIN.INI", "[windows]\nhpj=wrong section\n[Extensions]\n"
                                    "hpj=HC31.EXE ^.HPJ\r\nbat=\n");
    for (const char* name : {"A.HPJ", "a.hpj", "B.BAT", "C.HLP", "NOEXT"})
        writeFileBytes(dir / name, "\n");
    const WinIniAssociations alone(dir / "WIN.INI");
    const FixedAssociations desktop;
    const WinIniAssociations withDesktop(dir / "WIN.INI", &desktop);

    EXPECT_EQ(alone.commandFor(dir / "A.HPJ").command,
              (Words{"HC31.EXE", (dir / "A.HPJ").string()}));
    EXPECT_EQ(alone.commandFor(dir / "a.hpj").command,
              (Words{"HC31.EXE", (dir / "a.hpj").string()}));
    for (const char* name : {"B.BAT", "C.HLP", "NOEXT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(alone.commandFor(dir / name).code, kNoAssociation);
        EXPECT_EQ(withDesktop.commandFor(dir / name).command,
                  (Words{"xdg-open", (dir / name).string()}));
    }
    // The missing file is reported although an hpj entry and a fallback exist, so neither can hide
    // it.
    EXPECT_EQ(withDesktop.commandFor(dir / "missing.hpj").code, kFileNotFound);
    EXPECT_EQ(WinIniAssociations(dir / "NO-WIN.INI").commandFor(dir / "A.HPJ").code,
              kNoAssociation);
}

} // namespace
} // namespace topicraft::platform
