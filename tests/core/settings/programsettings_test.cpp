/*
 * Checks how settings are read from and written to TOPICRFT.INI, how PLMDEBUG.INI can switch long
 * file names off, and how the configuration directory is picked from the environment. The fixture
 * points TOPICRAFT_HOME at a temporary directory, the tests put INI text there, and the settings
 * code has to find it through that variable. The long-name decision is static state that outlives
 * a settings object, so it has to be forgotten between cases.
 */
#include "core/settings/configdirectory.h"
#include "core/settings/programsettings.h"
#include "scopedenv.h"
#include "tempdir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace topicraft::settings;
using topicraft::testing::readFileBytes;
using topicraft::testing::ScopedEnv;
using topicraft::testing::TempDir;
using topicraft::testing::writeFileBytes;

namespace {

// Every test gets its own configuration directory through TOPICRAFT_HOME.
class ProgramSettingsTest : public ::testing::Test {
protected:
    // Without this a test could inherit the long-name decision made from another test's directory.
    void SetUp() override { ProgramSettings::forgetLongFileNames(); }
    void TearDown() override { ProgramSettings::forgetLongFileNames(); }

    void writeProgramIni(std::string_view text) {
        writeFileBytes(m_dir / ConfigDirectory::kProgramIni, text);
    }

    // Declaration order matters: the directory must exist before m_home puts its path into the
    // environment, and the variable must be set before m_settings is built. Destruction runs the
    // other way round.
    TempDir m_dir;
    ScopedEnv m_home{"TOPICRAFT_HOME", m_dir.path().c_str()};
    ProgramSettings m_settings;
};

} // namespace

TEST_F(ProgramSettingsTest, MissingIniGivesEveryDefault) {
    EXPECT_EQ(m_settings.directory(), m_dir.path());
    for (const FlagSetting& flag : kAllFlags)
        EXPECT_EQ(m_settings.readFlag(flag), flag.defaultOn) << flag.key;
    // The loop compares with the flag table itself; this pins one default that is on, whatever the
    // table says.
    EXPECT_TRUE(m_settings.readFlag(kPrintJumpsVerbatim));
    EXPECT_EQ(m_settings.readString(kHcwCmdLineSwitches), "NONE");
    EXPECT_EQ(m_settings.readString(kLastTxtExtension), "*.TXT");
    // Reading by section and key passes no default, so a missing key gives an empty string.
    EXPECT_EQ(m_settings.readString(kSectionInit, "Anything"), "");
    EXPECT_EQ(m_settings.forceShortNames(), 0);
    EXPECT_TRUE(ProgramSettings::longFileNamesInUse());
}

TEST_F(ProgramSettingsTest, FlagIsOnOnlyWhenItsFirstCharacterIsY) {
    // The blank in "= Yes" is skipped and case is ignored, while 1 does not count as yes. For
    // HpjNoOemConvert the unpaired quote is the first character, so the flag is off.
    // PrintJumpsVerbatim is on by default, so its empty value shows that the default serves only a
    // missing key.
    writeProgramIni("[RareUsageFlags]\r\n"
                    "NoLimitOpenWins=yes\r\n"
                    "TryFix2=1\r\n"
                    "CheckBWCC=y\r\n"
                    "NoAskJumpRef= Yes\r\n"
                    "RunHpjCompile=no\r\n"
                    "PrintJumpsVerbatim=\r\n"
                    "NoRestoreFolder=\"Y\"\r\n"
                    "useWorkTempDir='yes'\r\n"
                    "TestHelpFromShell=\"N\"\r\n"
                    "HpjNoOemConvert=\"Y\r\n"
                    "[INIT]\r\n"
                    "InsertTimeOnly=Y\r\n");
    struct {
        FlagSetting flag;
        bool on;
    } cases[] = {
        {kNoLimitOpenWins, true},    {kTryFix2, false},
        {kCheckBWCC, true},          {kNoAskJumpRef, true},
        {kRunHpjCompile, false},     {kPrintJumpsVerbatim, false}, // present but empty: off
        {kInsertTimeOnly, false},                                  // only RareUsageFlags counts
        {kNoRestoreFolder, true},    {kUseWorkTempDir, true},      // quotes around the value go
        {kTestHelpFromShell, false}, {kHpjNoOemConvert, false},    // a lone quote stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_settings.readFlag(c.flag), c.on) << c.flag.key;
}

TEST_F(ProgramSettingsTest, WritesCreateThePrivateDirectory) {
    TempDir base;
    auto nested = base / "deeper" / "topicraft";
    ScopedEnv home("TOPICRAFT_HOME", nested.c_str());
    ProgramSettings settings;
    ASSERT_TRUE(settings.writeFlag(kSectionRareUsageFlags, kTestHelpFromShell.key, true));
    ASSERT_TRUE(settings.writeFlag(kSectionRareUsageFlags, kTryFix2.key, false));
    // The second write goes under the existing section header instead of adding another, and lines
    // end in CRLF.
    EXPECT_EQ(readFileBytes(nested / "TOPICRFT.INI"),
              "[RareUsageFlags]\r\nTestHelpFromShell=Y\r\nTryFix2=N\r\n");
    EXPECT_TRUE(settings.readFlag(kTestHelpFromShell));
    struct stat st {};
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProgramSettingsTest, StringsAreUpperCasedAndCut) {
    // The pattern has 2 + 45 = 47 characters and is cut to 39, that is "*." and 37 X. The switches
    // have their own limit: 60 characters become 49.
    const std::string longPattern = "*." + std::string(45, 'x');
    const std::string switches(60, 'r');
    writeProgramIni("[INIT]\nLastTxtExtension=" + longPattern + "\nHcwCmdLineSwitches=" + switches +
                    "\nVersionName=beta 2\nZestMenuFile=/home/Ann/Menus/MyMenu.qxn\n");
    EXPECT_EQ(m_settings.readString(kLastTxtExtension), "*." + std::string(37, 'X'));
    EXPECT_EQ(m_settings.readString(kHcwCmdLineSwitches), std::string(49, 'R'));
    EXPECT_EQ(m_settings.readString(kSectionInit, "VersionName"), "BETA 2");
    // Unlike readString(), readPath() keeps the case, since paths may differ by case alone.
    EXPECT_EQ(m_settings.readPath(kZestMenuFile), "/home/Ann/Menus/MyMenu.qxn");

    // The precision takes htm from htmlx, so *.htm is formatted and *.HTM is read back.
    ASSERT_TRUE(m_settings.writeFormatted(kSectionInit, kLastTxtExtension.key, "*.%.3s", "htmlx"));
    EXPECT_EQ(m_settings.readString(kLastTxtExtension), "*.HTM");
    ASSERT_TRUE(m_settings.removeKey(kSectionInit, kZestMenuFile.key));
    EXPECT_EQ(m_settings.readPath(kZestMenuFile), "NONE");
}

TEST_F(ProgramSettingsTest, PreferencesSectionIsDeletedAndTheRestKept) {
    const std::string rest = "; mine\r\n[INIT]\r\nVersionName=1\r\n";
    writeProgramIni(rest + "[Preferences]\r\nWindow=1 2 3 4\r\n");
    ASSERT_TRUE(m_settings.deletePreferencesSection());
    EXPECT_EQ(readFileBytes(m_dir / "TOPICRFT.INI"), rest);
}

TEST_F(ProgramSettingsTest, ForceShortNamesOneSwitchesLongNamesOffForTheRun) {
    struct {
        const char* debugIni;
        bool longNames;
    } cases[] = {
        {"[DEBUG]\r\nForceShortNames=1\r\n", false},
        {"[DEBUG]\r\nForceShortNames=2\r\n", true},
        {"[DEBUG]\r\nForceShortNames=0\r\n", true},
        {"[OTHER]\r\nForceShortNames=1\r\n", true},
    };
    for (const auto& c : cases) {
        writeFileBytes(m_dir / "PLMDEBUG.INI", c.debugIni);
        // Without this the first case would decide for the later ones.
        ProgramSettings::forgetLongFileNames();
        EXPECT_EQ(ProgramSettings::longFileNamesInUse(), c.longNames) << c.debugIni;
    }
    // Decided once: a later change of the file does not count in this run.
    writeFileBytes(m_dir / "PLMDEBUG.INI", "[DEBUG]\nForceShortNames=1\n");
    EXPECT_TRUE(ProgramSettings::longFileNamesInUse());
}

TEST(ConfigDirectory, ChoosesFromTheEnvironment) {
    // TOPICRAFT_HOME is used as it stands, while XDG_CONFIG_HOME gets /topicraft and HOME gets
    // /.config/topicraft appended. path() has to work this out anew on each call, or later rows
    // would get the first answer.
    struct {
        const char *own, *xdg, *home;
        std::string expected;
    } cases[] = {
        {"/srv/tc", "/x", "/h", "/srv/tc"},
        {nullptr, "/x/config", "/h", "/x/config/topicraft"},
        {"", "relative/config", "/h", "/h/.config/topicraft"}, // empty and relative ignored
        {nullptr, nullptr, "/home/ann", "/home/ann/.config/topicraft"},
    };
    for (const auto& c : cases) {
        ScopedEnv own("TOPICRAFT_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ConfigDirectory::path(), c.expected);
    }
}
