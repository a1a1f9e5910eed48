/*
 * Checks how the switches from the INI text are put in order and how they become the command that
 * starts a Windows help compiler, with or without Wine.
 */
#include "core/helpgen/compiler/compilercommand.h"

#include <gtest/gtest.h>

namespace topicraft::helpgen {
namespace {

TEST(CompilerCommand, SwitchesAlwaysCarryCompileSwitch) {
    // One character over the limit: the text is cut to 47 characters first and " /C" is added
    // after the cut, so the switch survives however long the INI text is.
    const std::string long48(48, 'x');
    struct Case {
        std::string ini;
        std::string switches;
    } cases[] = {
        {"", "/C /R"},
        {"NONE", "/C /R"},
        {"none", "/C /R"},
        {"/x", "/X /C"},
        {"/c /x", "/C /X"},
        {"/R /C", "/R /C"},
        {std::string(47, 'a'), std::string(47, 'A') + " /C"},
        {long48, std::string(47, 'X') + " /C"},
        {std::string(49, 'y'), std::string(47, 'Y') + " /C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        EXPECT_EQ(CompilerCommand::switches(c.ini), c.switches);
    }
}

TEST(CompilerCommand, UnderWineTheProjectIsNamedOnTheRootDrive) {
    const std::filesystem::path hpj = "/home/ann/help files/GUIDE.HPJ";
    const CompilerCommand viaWine =
        CompilerCommand::forWindowsCompiler("HCW.EXE", "/C /R", hpj, "/usr/bin/wine");
    EXPECT_EQ(viaWine.request.program, "/usr/bin/wine");
    // The space in "help files" does not split the project path, which stays one argument.
    EXPECT_EQ(
        viaWine.request.arguments,
        (std::vector<std::string>{"HCW.EXE", "/C", "/R", "Z:\\home\\ann\\help files\\GUIDE.HPJ"}));
    // The text for display joins the parts with spaces and leaves out the Wine program.
    EXPECT_EQ(viaWine.shown, "HCW.EXE /C /R Z:\\home\\ann\\help files\\GUIDE.HPJ");

    // Two blanks between the switches must not yield an empty argument, and without Wine the path
    // keeps its POSIX form.
    const CompilerCommand direct =
        CompilerCommand::forWindowsCompiler("/opt/hcw", "/X  /C", hpj, std::nullopt);
    EXPECT_EQ(direct.request.program, "/opt/hcw");
    EXPECT_EQ(direct.request.arguments,
              (std::vector<std::string>{"/X", "/C", "/home/ann/help files/GUIDE.HPJ"}));
}

} // namespace
} // namespace topicraft::helpgen
