/*
 * Checks the text of the help project file, from its sections and window lines to the file on
 * disk. Most tests let writeProjectSections write into a string and compare it exactly. The file
 * tests run writeProjectFile, whose callback is asked, once the file exists, whether the compiler
 * is a Windows one; the answer decides on DEFFONT and on the ERRORLOG entry that setErrorLogEntry
 * otherwise keeps in place. A custom project file takes the place of the generated sections, and a
 * refused build has to leave the previous file as it was. windowFactor and expandLz are also
 * tested on their own.
 */
#include "core/base/fileio.h"
#include "core/base/oemtext.h"
#include "core/helpgen/project/lzexpand.h"
#include "core/helpgen/project/projectfile.h"
#include "core/helpgen/project/windowlines.h"
#include "literalszdd.h"
#include "projectfixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace topicraft::testing {
namespace {

using helpgen::writeProjectSections;

class ProjectFileTest : public ProjectFixture {
protected:
    // Besides returning the text, this checks that the messages a test announced have been shown,
    // so an expected warning must be announced before the call.
    std::string sections(bool windowsCompiler = false) {
        std::string out;
        MemoryByteSink sink(out);
        EXPECT_TRUE(writeProjectSections(*build, sink, windowsCompiler));
        EXPECT_TRUE(messages.allMet());
        return out;
    }
    // For builds that must be refused; the caller looks at the recorded message itself.
    bool sectionsFail() {
        std::string out;
        MemoryByteSink sink(out);
        return !writeProjectSections(*build, sink, false);
    }
    // The WINDOWS section's lines, up to the next section.
    std::string windowsSection() {
        const std::string all = sections();
        const std::size_t start = all.find("[WINDOWS]\r\n");
        EXPECT_NE(start, std::string::npos);
        // 11 is the length of "[WINDOWS]" with its line break. The cut at the first blank line
        // also takes away the break of the last window line, so expected texts end without one.
        const std::string rest = all.substr(start + 11);
        return rest.substr(0, rest.find("\r\n\r\n"));
    }
};

// Stops after the last generated option, without the blank lines that end the section, so that a
// test can append the lines an add-to topic brings.
const std::string kOptionsStart = "[OPTIONS]\r\n"
                                  "TITLE=My Help\r\n"
                                  "CITATION=Help created with Topicraft Pro\r\n"
                                  "COMPRESS=0\r\n"
                                  "OLDKEYPHRASE=NO\r\n"
                                  "CONTENTS=CONTENTS\r\n";

// Two blank lines stand before each further section header. The order is fixed: OPTIONS, FILES,
// WINDOWS, CONFIG, with MAP between FILES and WINDOWS when there is something to map.
TEST_F(ProjectFileTest, AFolderWithoutSpecialTopicsGetsTheGeneratedSections) {
    EXPECT_EQ(sections(), kOptionsStart + "\r\n\r\n[FILES]\r\n"
                                          "HELP.RTF\r\n"
                                          "\r\n\r\n[WINDOWS]\r\n"
                                          "main=,,0,,\r\n"
                                          "\r\n\r\n[CONFIG]\r\n"
                                          "BrowseButtons()\r\n"
                                          "\r\n");
}

TEST_F(ProjectFileTest, OptionsOfTheDialogShowInOptionsMapAndConfig) {
    build->options.copyright = "Me";
    build->options.compress = true;
    build->options.optimizeCdRom = true;
    build->options.generateInc = true;
    // Without the browse buttons CONFIG has no line left, so the whole section is missing from the
    // text below.
    build->options.removeBrowse = true;
    EXPECT_EQ(sections(), "[OPTIONS]\r\n"
                          "TITLE=My Help\r\n"
                          "COPYRIGHT=Me\r\n"
                          "CITATION=Help created with Topicraft Pro\r\n"
                          "COMPRESS=1\r\n"
                          "OLDKEYPHRASE=NO\r\n"
                          "OPTCDROM=YES\r\n"
                          "CONTENTS=CONTENTS\r\n"
                          "\r\n\r\n[FILES]\r\n"
                          "HELP.RTF\r\n"
                          "\r\n\r\n[MAP]\r\n"
                          "#include <HELP.INC>\r\n"
                          "\r\n\r\n[WINDOWS]\r\n"
                          "main=,,0,,\r\n"
                          "\r\n");
}

TEST_F(ProjectFileTest, AWindowsCompilerGetsTheDefaultFontOfTheFontChoice) {
    // Set together with the true passed to sections(); the last check passes false with the same
    // font settings and must find no DEFFONT.
    build->noOem = true;
    EXPECT_NE(
        sections(true).find("CONTENTS=CONTENTS\r\nDEFFONT=MS Sans Serif,8,0\r\n\r\n\r\n[FILES]"),
        std::string::npos);
    // With the standard font turned off the face name comes from the folder header, where it takes
    // the 32 bytes that start 18 bytes after TopicFont.
    build->options.fontStandard = false;
    folder->header().setFixedString(folder::FolderHeader::TopicFont + 18, 32, "Arial");
    EXPECT_NE(sections(true).find("DEFFONT=Arial,8,0\r\n"), std::string::npos);
    // No face of its own: the program's standard text font.
    folder->header().setFixedString(folder::FolderHeader::TopicFont + 18, 32, "");
    EXPECT_NE(sections(true).find("DEFFONT=Courier New,8,0\r\n"), std::string::npos);
    EXPECT_EQ(sections(false).find("DEFFONT"), std::string::npos);
}

TEST_F(ProjectFileTest, SectionTopicsReplaceAddToAndCreateSections) {
    // A replacing topic wins over an add-to topic for the same section, so never.rtf must not
    // appear. Section names match without regard to case, as "options" shows.
    topic("~HpjReplaceSection FILES", "a.rtf\r\nb.rtf\r\n");
    topic("~HpjAddToSection FILES", "never.rtf\r\n");
    topic("~HpjAddToSection options", "WARNING=3\r\n");
    // BAGGAGE is not among the generated sections, so it is created behind them, while MAP below
    // takes its usual place before WINDOWS. The add-to topic EMPTY has no text and creates
    // nothing.
    topic("~HpjAddToSection BAGGAGE", "bag.bmp\r\n");
    topic("~HpjAddToSection MAP", "IDH_X 5\r\n");
    topic("~HpjReplaceSection CONFIG", ""); // empty: as if absent
    topic("~HpjAddToSection EMPTY", "");
    // Startup macros come after BrowseButtons() and before the lines added to CONFIG, although the
    // add-to topic could as well have been made first.
    topic("~StartupHelpMacros 1", "RR(\"x.dll\")\r\n");
    topic("~StartupHelpMacros 2", "CB(\"b\")\r\n");
    topic("~HpjAddToSection CONFIG", "; last\r\n");
    EXPECT_EQ(sections(), kOptionsStart + "WARNING=3\r\n"
                                          "\r\n\r\n[FILES]\r\n"
                                          "a.rtf\r\nb.rtf\r\n"
                                          "\r\n\r\n[MAP]\r\n"
                                          "IDH_X 5\r\n"
                                          "\r\n\r\n[WINDOWS]\r\n"
                                          "main=,,0,,\r\n"
                                          "\r\n\r\n[CONFIG]\r\n"
                                          "BrowseButtons()\r\n"
                                          "RR(\"x.dll\")\r\n"
                                          "CB(\"b\")\r\n"
                                          "; last\r\n"
                                          "\r\n\r\n[BAGGAGE]\r\n"
                                          "bag.bmp\r\n"
                                          "\r\n");
}

// A replaced section is taken as it stands: neither CONTENTS and the other generated options nor
// the add-to line LOST=1 may join it.
TEST_F(ProjectFileTest, ReplacedOptionsLeaveOutEverythingGenerated) {
    topic("~HpjReplaceSection OPTIONS", "TITLE=Own\r\n");
    topic("~HpjAddToSection OPTIONS", "LOST=1\r\n");
    const std::string out = sections();
    EXPECT_EQ(out.substr(0, out.find("[FILES]")), "[OPTIONS]\r\nTITLE=Own\r\n\r\n\r\n");
}

TEST_F(ProjectFileTest, StartupMacrosAloneMakeTheConfigSectionWithoutBrowseButtons) {
    build->options.removeBrowse = true;
    topic("~StartupHelpMacros", "CB(\"b\")\r\n");
    const std::string out = sections();
    EXPECT_NE(out.find("[CONFIG]\r\nCB(\"b\")\r\n\r\n"), std::string::npos);
    EXPECT_EQ(out.find("BrowseButtons"), std::string::npos);
}

TEST_F(ProjectFileTest, AnAddToTopicWithoutSectionNameFailsTheBuild) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"~HpjAddToSection", "~HpjAddToSection"},
        // The section name is written as a header line of its own.
        {"~HpjAddToSection EXTRA]\r\n[OPTIONS", "~HpjAddToSection EXTRA]??[OPTIONS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new folder for each case, or the bad topic of the first case would still be there in
        // the second. The build refers to the folder it was made from, so it has to be made anew
        // as well.
        folder = std::make_unique<folder::Folder>(dir / "scratch");
        build = std::make_unique<helpgen::HelpBuild>(
            *folder, helpgen::BuildMode::Help,
            helpgen::BuildPaths::forFolder(folder->path(), folder->untitled(),
                                           folder->scratchDirectory()));
        topic(c.name, "x\r\n");
        messages.expect(msg::InvalidHpjSectionTopic);
        EXPECT_TRUE(sectionsFail());
        // The line break in the second name appears in the message as two question marks, one for
        // CR and one for LF.
        EXPECT_EQ(messages.recorded().back().text,
                  std::string("Invalid topic name '") + c.shown +
                      "'! Please see online help for '~HpjReplaceSection' and "
                      "'~HpjAddToSection'.");
    }
}

TEST_F(ProjectFileTest, CopyrightSignAndAccentsGoIntoTheDosCharacterSet) {
    build->options.copyright = "\xA9 1996 Ren\xE9";
    topic("~HpjAddToSection OPTIONS", "NOTE=caf\xE9\r\n");
    topic("~StartupHelpMacros", "SetTitle(\"caf\xE9\")\r\n");
    std::string out = sections();
    EXPECT_NE(out.find("COPYRIGHT=\xB8 1996 Ren\x82\r\n"), std::string::npos);
    EXPECT_NE(out.find("NOTE=caf\x82\r\n"), std::string::npos);
    // Startup macros keep their Windows bytes even when the options around them are converted.
    EXPECT_NE(out.find("SetTitle(\"caf\xE9\")"), std::string::npos);

    build->iniFlags.hpjNoOemConvert = true;
    out = sections();
    EXPECT_NE(out.find("COPYRIGHT=\xA9 1996 Ren\xE9\r\n"), std::string::npos);
    EXPECT_NE(out.find("NOTE=caf\xE9\r\n"), std::string::npos);
}

// Taken as 1024ths without the fraction, 0.5 gives 512 and 0.999 gives 1022 (from 1022.98). A full
// 1 would give 1024 but is held at 1023. Empty text counts as 0 and blanks around the number are
// allowed, while a negative value, one above 1 or trailing characters give no value at all.
TEST(WindowFactor, FactorsBecomeUnitsOfOneInOneThousandTwentyFour) {
    struct Case {
        const char* text;
        std::optional<int> units;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"0.5", 512},
        {"1.0", 1023},
        {"1", 1023},
        {"0.999", 1022},
        {" 0.25 ", 256},
        {"-0.1", std::nullopt},
        {"1.01", std::nullopt},
        {"half", std::nullopt},
        {"0.5x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(helpgen::windowFactor(c.text), c.units);
    }
}

// The line break and default main line that follow a window when the statements define no main
// window. It is a macro because the table joins it to string literals at compile time.
#define kDefaultMain "\r\nmain=,,0,,"

// A line holds title, position and size, a number for state and buttons, two colors and the flags
// at the end. There alwaysOnTop gives 1 and autoSize f2, and both together f3. Maximize adds 1 to
// the number: 8708 for browse and print becomes 8709. Window names are written in lower case.
// Without size values (653,102,360,600) is used; defaultSize or an empty directSizeVals leaves the
// field empty. A title given for main is not written.
TEST_F(ProjectFileTest, DefineWinStatementsBecomeWindowLines) {
    struct Case {
        const char* statement;
        const char* line;
    } cases[] = {
        {"DefineWin W1 { title = \"T\", posXFactor = \"0\", posYFactor = \"0.5\", "
         "widthFactor = \"1.0\", heightFactor = \"1\" }",
         "w1=\"T\",(0,512,1023,1023),0,," kDefaultMain},
        {"DefineWin w2 { title = \"Two\", defaultSize = \"yes\", alwaysOnTop = \"Y\" }",
         "w2=\"Two\",,0,,,1" kDefaultMain},
        {"DefineWin w3 { clientRGB = \"(192,192,192)\", autoSize = \"yes\" }",
         "w3=\"\",(653,102,360,600),0,(192,192,192),,f2" kDefaultMain},
        {"DefineWin w4 { directSizeVals = \"\", autoSize = \"yes\", alwaysOnTop = \"yes\", "
         "buttons = \"index find\" }",
         "w4=\"\",,34816,,,f3" kDefaultMain},
        {"DefineWin Main { buttons = \"browse and print\" }", "main=,(653,102,360,600),8708,,"},
        {"DefineWin MAIN { buttons = \"Browse;Print\", maximize = \"yes\", title = \"x\" }",
         "main=,(653,102,360,600),8709,,"},
        {"DefineWin main { maximize = \"yes\" }", "main=,(653,102,360,600),1,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // The statements of the previous case must go first, or their windows would show up in
        // this one. The type is selected before counting, because instanceCount() is not told
        // which type is meant.
        build->rtfMacros.selectType("DefineWin");
        while (build->rtfMacros.instanceCount() > 0)
            build->rtfMacros.removeInstance("DefineWin", 0);
        defineWindows(c.statement);
        // Only a defined main window replaces the default main line.
        EXPECT_EQ(windowsSection(), c.line);
    }
}

// The windows keep the order of their statements, b before a, and the default main line comes
// last.
TEST_F(ProjectFileTest, WindowLinesFollowTheTableOrder) {
    defineWindows("DefineWin b { defaultSize = \"yes\" } DefineWin a { defaultSize = \"yes\" }");
    EXPECT_EQ(windowsSection(), "b=\"\",,0,,\r\na=\"\",,0,,\r\nmain=,,0,,");
}

// Each statement has one fault that must stop the build. Where the expected text is null, another
// case already pins the wording and the message number is enough. The range is checked for the
// height as well as for the position, and the control characters are tried in a title, a color and
// a direct size.
TEST_F(ProjectFileTest, InvalidWindowValuesFailWithTheirMessage) {
    struct Case {
        const char* statement;
        int message;
        const char* text;
    } cases[] = {
        {"DefineWin w { posXFactor = \"-0.1\" }", msg::DefineWinInvalidFactor,
         "DEFINEWIN 'w': Invalid value for 'posXFactor': '-0.1'!\nSpecify a sensible value in "
         "decimal that represents a factor of the total screen dimension in that "
         "direction.\nExample: '0.5' for half screen position."},
        {"DefineWin w { posXFactor = \"0\", heightFactor = \"1.01\" }", msg::DefineWinInvalidFactor,
         nullptr},
        {"DefineWin w { nonScrollRGB = \"192,0,0\" }", msg::DefineWinInvalidRgb,
         "DEFINEWIN 'w': Invalid 'nonScrollRGB' value: '192,0,0'! Specify a proper (R,G,B) "
         "value, example: \"(192,192,192)\". Or, else leave it \"\" for default."},
        {"DefineWin main { autoSize = \"yes\" }", msg::DefineWinNotMain,
         "DEFINEWIN 'main': 'autoSize' can not be used with main window."},
        {"DefineWin w { autoSize = \"yes\", maximize = \"yes\" }", msg::DefineWinExclusive,
         "DEFINEWIN 'w': 'autoSize' can not be used with 'maximize'. They are mutually "
         "exclusive options."},
        {"DefineWin w { title = \"Side\r\n[OPTIONS]\r\nERRORLOG=HELP.QXN\" }",
         msg::DefineWinControlChar,
         "DEFINEWIN 'w': Invalid 'title' value: a line break or another control character can "
         "not be written into the project file."},
        {"DefineWin w { clientRGB = \"(1,2,3)\nx\" }", msg::DefineWinControlChar, nullptr},
        {"DefineWin w { directSizeVals = \"(1,2,3,4)\x01\" }", msg::DefineWinControlChar, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        build->rtfMacros.selectType("DefineWin");
        while (build->rtfMacros.instanceCount() > 0)
            build->rtfMacros.removeInstance("DefineWin", 0);
        defineWindows(std::string("  ") + c.statement);
        messages.expect(c.message);
        EXPECT_TRUE(sectionsFail());
        if (c.text) {
            // The expected texts hold plain \n, so they go through the same conversion for the
            // message box before they are compared.
            EXPECT_EQ(messages.recorded().back().text, MessageService::toBoxText(c.text));
        }
    }
    // Only the invalid factors and the control characters show the
    // statement in its topic.
    ASSERT_EQ(opener.opened.size(), 5u);
    for (const auto& shown : opener.opened)
        EXPECT_EQ(shown.topic, "~RtfMacros");
}

class ProjectFileOnDiskTest : public ProjectFileTest {
protected:
    // The base set-up must come first, since onDisk() works on the build it has made.
    void SetUp() override {
        ProjectFileTest::SetUp();
        onDisk();
    }
    std::string hpj() const { return readFileBytes(build->paths.hpj); }
};

TEST_F(ProjectFileOnDiskTest, TheFileHoldsTheSectionsAndTheProbeSeesItExist) {
    bool existed = false;
    // The callback looks for the file by its name, which proves that the project file is already
    // there when the compiler is probed. Its true stands for a Windows compiler.
    ASSERT_TRUE(helpgen::writeProjectFile(*build, [&](const helpgen::HelpBuild& b) {
        existed = fileio::nameExists(b.paths.hpj);
        return true;
    }));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(build->noOemMode());
    std::string expected;
    MemoryByteSink sink(expected);
    // Rendered after the write, when the build has taken over the mode that the probe's answer
    // brought; rendered earlier, the text could differ from the file.
    ASSERT_TRUE(writeProjectSections(*build, sink, true));
    EXPECT_EQ(hpj(), expected);
    EXPECT_NE(expected.find("DEFFONT="), std::string::npos);
}

// Added by a second write, the entry would leave a project file between the
// two that no build meant; a kill there would keep it.
TEST_F(ProjectFileOnDiskTest, ForADosCompilerTheFileIsWrittenOnceWithItsErrorLog) {
    // An answer of false stands for a DOS compiler, which needs the ERRORLOG entry.
    ASSERT_TRUE(helpgen::writeProjectFile(*build, [](const helpgen::HelpBuild&) { return false; }));
    const std::string written = hpj();
    EXPECT_NE(written.find("[OPTIONS]\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nERRORLOG=HELP.HPO\r\n"), std::string::npos) << written;
    // The word struct is needed here, because stat is also the name of the function called below.
    struct stat before {};
    ASSERT_EQ(::stat(build->paths.hpj.c_str(), &before), 0);
    ASSERT_TRUE(helpgen::setErrorLogEntry(*build));
    struct stat after {};
    ASSERT_EQ(::stat(build->paths.hpj.c_str(), &after), 0);
    EXPECT_EQ(hpj(), written);
    // Equal bytes would not reveal a second write. A file written beside the old one and renamed
    // over it has another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the compiler step wrote the file again";
    // A Windows compiler keeps no results file of ours.
    ASSERT_TRUE(helpgen::writeProjectFile(*build, [](const helpgen::HelpBuild&) { return true; }));
    EXPECT_EQ(hpj().find("ERRORLOG"), std::string::npos);
}

TEST_F(ProjectFileOnDiskTest, DontOverwriteKeepsAnExistingFile) {
    // The existing text is not a complete project, which shows that it is neither checked nor
    // completed but left alone.
    build->options.keepHpj = true;
    writeFileBytes(build->paths.hpj, "[OPTIONS]\r\nmine\r\n");
    ASSERT_TRUE(helpgen::writeProjectFile(*build));
    EXPECT_EQ(hpj(), "[OPTIONS]\r\nmine\r\n");
    // Without a file there is nothing to keep.
    std::filesystem::remove(build->paths.hpj);
    ASSERT_TRUE(helpgen::writeProjectFile(*build));
    EXPECT_EQ(hpj().substr(0, 11), "[OPTIONS]\r\n");
}

TEST_F(ProjectFileOnDiskTest, ACustomProjectFileIsCopiedAndExpanded) {
    const std::string text = "[OPTIONS]\r\nTITLE=Custom one\r\n[FILES]\r\nx.rtf\r\n";
    struct Case {
        // The plain and the packed file hold the same text, so both must lead to the same project
        // file.
        const char* name;
        std::string bytes;
    } cases[] = {{"PLAIN.HPJ", text}, {"PACKED.HP_", literalSzdd(text)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(dir / c.name, c.bytes);
        // Written as an author would, with a drive and backslashes.
        build->globals.customHpjFile = "C:" + (dir / c.name).string();
        std::replace(build->globals.customHpjFile.begin(), build->globals.customHpjFile.end(), '/',
                     '\\');
        ASSERT_TRUE(helpgen::writeProjectFile(*build));
        EXPECT_EQ(hpj(), text);
    }
}

TEST_F(ProjectFileOnDiskTest, AMissingOrDamagedCustomFileFailsTheBuild) {
    // The first 14 bytes are the header of the packed format. The flag byte 01 behind it announces
    // a literal, but the data ends there, so the expansion runs out of input.
    writeFileBytes(dir / "BAD.HP_", literalSzdd("[OPTIONS]\r\n").substr(0, 14) + "\x01");
    for (const char* name : {"MISSING.HPJ", "BAD.HP_"}) {
        SCOPED_TRACE(name);
        build->globals.customHpjFile = name; // relative to the folder's directory
        messages.expect(msg::CantCopyCustomHpj);
        EXPECT_FALSE(helpgen::writeProjectFile(*build));
        EXPECT_NE(messages.recorded().back().text.find(std::string("Can not copy custom ") + name),
                  std::string::npos);
    }
}

// An SZDD file of a few hundred KB that expands to `size` blanks: every
// token a match of 18 from the dictionary, which starts out as blanks.
std::string lzBomb(std::size_t size) {
    // The literal is split before "A_" because A is a hex digit: written in one piece, \x33A would
    // be read as a single escape.
    std::string data("SZDD\x88\xF0\x27\x33"
                     "A_",
                     10);
    // The expanded size goes in with its lowest byte first: 5 MB, 0x500000, becomes 00 00 50 00.
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>((size >> (8 * i)) & 0xFF);
    // A round adds 17 bytes, one flag byte and eight pairs, and stands for 8 * 18 = 144 blanks.
    // For 5 MB that makes 36409 rounds and a file of about 619,000 bytes. The matches of the last
    // round may go past the size in the header.
    for (std::size_t done = 0; done < size; done += 8 * 18) {
        data += '\x00'; // eight matches
        for (int m = 0; m < 8; ++m)
            data += std::string("\x00\x0F", 2); // offset 0, length 3 + 15
    }
    return data;
}

// What a device or a pipe gives, or a file too big for a project, is never
// copied over the project file: the build fails with a message naming it.
TEST_F(ProjectFileOnDiskTest, ACustomProjectFileMustBeARegularFileOfBoundedSize) {
    // Nobody writes into this pipe, so an ordinary blocking open for reading would wait forever
    // and hang the test.
    ASSERT_EQ(::mkfifo((dir / "PIPE.HPJ").c_str(), 0600), 0);
    {
        const int fd = ::open((dir / "HUGE.HPJ").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Sets the length to 5 MB without writing any data.
        ASSERT_EQ(::ftruncate(fd, 5 << 20), 0);
        ::close(fd);
    }
    const std::string bomb = lzBomb(std::size_t{5} << 20);
    // The packed file itself stays below 1 MB, so it is the expanded size that has to lead to the
    // refusal.
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    writeFileBytes(dir / "BOMB.HP_", bomb);
    struct Case {
        std::string name;
        int message;
    } cases[] = {
        {"/dev/zero", msg::CustomHpjNotRegular},
        {(dir / "PIPE.HPJ").string(), msg::CustomHpjNotRegular},
        {(dir / "HUGE.HPJ").string(), msg::CustomHpjTooLarge},
        {(dir / "BOMB.HP_").string(), msg::CustomHpjTooLarge},
    };
    // Bytes from an earlier build, compared after each refusal to show that the project file has
    // not been touched.
    writeFileBytes(build->paths.hpj, "[OPTIONS]\r\nthe last one\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build->globals.customHpjFile = c.name;
        messages.expect(c.message);
        EXPECT_FALSE(helpgen::writeProjectFile(*build));
        EXPECT_NE(messages.recorded().back().text.find("'" + c.name + "'"), std::string::npos)
            << messages.recorded().back().text;
        EXPECT_EQ(hpj(), "[OPTIONS]\r\nthe last one\r\n");
    }
    // Within the limit the same expansion goes through.
    writeFileBytes(dir / "BLANKS.HP_", lzBomb(std::size_t{1} << 20));
    // 1 MB of blanks is accepted. The content is not checked for sections, so the project file
    // simply begins with blanks.
    build->globals.customHpjFile = (dir / "BLANKS.HP_").string();
    ASSERT_TRUE(helpgen::writeProjectFile(*build));
    EXPECT_EQ(hpj().substr(0, 4), "    ");
}

// A text the build puts into a line of the project file must stay in it: a
// line break would add an option (ERRORLOG over the folder) or a section.
TEST_F(ProjectFileTest, ControlCharactersInTitleAndCopyrightBecomeBlanks) {
    struct Case {
        std::string title, copyright;
        std::string lines;
    } cases[] = {
        {"Evil\r\nERRORLOG=HELP.QXN", "",
         "TITLE=Evil  ERRORLOG=HELP.QXN\r\nCITATION=Help created with Topicraft Pro\r\n"},
        {"Tab\tand\x7f", "(c)\n[FILES]\nX.RTF",
         "TITLE=Tab and \r\nCOPYRIGHT=(c) [FILES] X.RTF\r\nCITATION="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        build->options.title = c.title;
        build->options.copyright = c.copyright;
        const std::string out = sections();
        // The comparison starts after "[OPTIONS]" and its line break, 11 characters. Each control
        // character becomes one blank, so CR and LF leave two, and 7F counts as a control
        // character too.
        EXPECT_EQ(out.substr(11, c.lines.size()), c.lines);
        EXPECT_EQ(out.find("\r\nERRORLOG"), std::string::npos);
        EXPECT_EQ(out.find("\n[FILES]\r\nX.RTF"), std::string::npos);
    }
}

// A path with a line break cannot be named in a line, nor replaced by
// another: the build is refused and the project file keeps its old bytes.
TEST_F(ProjectFileOnDiskTest, PathsWithControlCharactersAreRefused) {
    // A line break is a valid character in a Unix file name, so such a directory can really be
    // made.
    const std::filesystem::path odd = dir / "odd\ndir";
    std::filesystem::create_directory(odd);
    build->paths = helpgen::BuildPaths::forFolder(odd / "HELP.QXN", false, odd);
    struct Case {
        const char* what;
        bool replaceFiles;
    } cases[] = {{"the RTF file in [FILES]", false}, {"the INC file in [MAP]", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case already fails at the RTF file. With FILES replaced by a text of the
        // author that path is no longer written, and the build gets as far as the INC file in MAP.
        if (c.replaceFiles) {
            topic("~HpjReplaceSection FILES", "MINE.RTF\r\n");
            build->options.generateInc = true;
        }
        // Written again for each case, so that the comparison below does not depend on the case
        // before.
        writeFileBytes(build->paths.hpj, "[OPTIONS]\r\nold\r\n");
        messages.expect(msg::ControlCharInPath);
        EXPECT_FALSE(helpgen::writeProjectFile(*build));
        // The message shows the line break in the path as a question mark.
        EXPECT_NE(messages.recorded().back().text.find("odd?dir"), std::string::npos)
            << messages.recorded().back().text;
        EXPECT_EQ(hpj(), "[OPTIONS]\r\nold\r\n");
    }
    // The error log entry is not set either (the batch file redirects).
    EXPECT_FALSE(helpgen::setErrorLogEntry(*build));
    EXPECT_EQ(hpj(), "[OPTIONS]\r\nold\r\n");
    EXPECT_TRUE(messages.allMet());
}

// The compilers look for a name without a directory in the project's own
// directory, so files beside the project file are named by their names: no
// code page has to hold the directory's name, whatever it holds.
TEST_F(ProjectFileOnDiskTest, FilesBesideTheProjectAreNamedWithoutTheirDirectory) {
    build->options.generateInc = true;
    // The names hold a euro sign, Cyrillic and Japanese letters in UTF-8, and a backslash, which
    // is an ordinary character here but separates directories in a DOS path.
    for (const char* name : {"\xE2\x82\xACuro", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
                             "\xE6\x97\xA5\xE6\x9C\xAC", "a\\b", "plain"}) {
        for (const bool noOem : {false, true}) {
            SCOPED_TRACE(std::string(name) + (noOem ? " ANSI" : " OEM"));
            const std::filesystem::path sub = dir / name;
            // The second round meets the directory made by the first; create_directories does not
            // treat that as an error.
            std::filesystem::create_directories(sub);
            build->paths = helpgen::BuildPaths::forFolder(sub / "HELP.QXN", false, sub);
            build->iniFlags.hpjNoOemConvert = noOem;
            ASSERT_TRUE(
                helpgen::writeProjectFile(*build, [](const helpgen::HelpBuild&) { return false; }));
            // The entry was already written for the DOS compiler. The second step must come to the
            // same bare name, or it would change the line.
            ASSERT_TRUE(helpgen::setErrorLogEntry(*build));
            const std::string text = hpj();
            EXPECT_NE(text.find("\r\nERRORLOG=HELP.HPO\r\n"), std::string::npos) << text;
            EXPECT_NE(text.find("[FILES]\r\nHELP.RTF\r\n"), std::string::npos) << text;
            EXPECT_NE(text.find("[MAP]\r\n#include <HELP.INC>\r\n"), std::string::npos) << text;
            // Z: is the drive that full paths get, so its absence shows that no line fell back to
            // one.
            EXPECT_EQ(text.find("Z:"), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(messages.allMet());
}

TEST_F(ProjectFileTest, FilesElsewhereKeepTheirFullDosPath) {
    build->options.generateInc = true;
    build->paths.rtf = "/elsewhere/HELP.RTF";
    // One level below the project's directory is not beside it: a compiler looking for the bare
    // name HELP.INC would not find it there, so the full path is written.
    build->paths.inc = "/help/sub/HELP.INC";
    const std::string out = sections();
    EXPECT_NE(out.find("[FILES]\r\nZ:\\elsewhere\\HELP.RTF\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#include <Z:\\help\\sub\\HELP.INC>\r\n"), std::string::npos) << out;
}

// Our compiler reads the file in the set it was written in: a file written
// without the conversion ends with the line that says so, and only such a file.
TEST_F(ProjectFileTest, AFileWrittenWithoutTheConversionEndsWithItsMark) {
    const std::string mark = std::string(topicraft::kAnsiProjectMark) + "\r\n";
    const std::string oem = sections();
    EXPECT_EQ(oem.find(topicraft::kAnsiProjectMark), std::string::npos) << oem;
    build->iniFlags.hpjNoOemConvert = true;
    const std::string ansi = sections();
    ASSERT_GE(ansi.size(), mark.size());
    EXPECT_EQ(ansi.substr(ansi.size() - mark.size()), mark);
    // The generated text is plain ASCII in this test, so apart from the mark the two character
    // sets must give the same bytes.
    EXPECT_EQ(ansi.substr(0, ansi.size() - mark.size()), oem);
}

TEST(LzExpand, ExpandsBackReferences) {
    // "abcabcabc": three literals, then a match of six from window position
    // 0xFF0 + 0 (the dictionary starts at 4096 - 16).
    std::string data("SZDD\x88\xF0\x27\x33"
                     "A_\x09\x00\x00\x00",
                     14);
    // The flag bits are read from the lowest up, 1 for a literal and 0 for a match, so 07 means
    // three literals and then a match.
    data += '\x07'; // literal, literal, literal, match
    data += "abc";
    // The first byte holds the low eight bits of the offset. In the second, F3, the upper half F
    // completes it to FF0 and the lower half 3 is the length less 3, so the match is six long.
    // Three bytes have been written at that point, so the match must go on to read its own output:
    // "abc" is copied and then copied again.
    data += '\xF0';
    data += '\xF3'; // offset 0xFF0, length 3 + 3
    std::string out;
    ASSERT_TRUE(helpgen::expandLz(data, out));
    EXPECT_EQ(out, "abcabcabc");
}

TEST_F(ProjectFileOnDiskTest, TheErrorLogEntryIsAddedOrReplacedInOptions) {
    // Without an entry the line goes behind the last option, in front of the blank lines that end
    // the section, and FILES is left where it is.
    writeFileBytes(build->paths.hpj, "[OPTIONS]\r\nTITLE=x\r\n\r\n\r\n[FILES]\r\na.rtf\r\n");
    ASSERT_TRUE(helpgen::setErrorLogEntry(*build));
    const std::string expectedLog = "ERRORLOG=HELP.HPO";
    std::string text = hpj();
    EXPECT_EQ(text.substr(0, text.find("[FILES]")),
              "[OPTIONS]\r\nTITLE=x\r\n" + expectedLog + "\r\n\r\n\r\n");
    // An existing entry is replaced where it stands; adding a second line would leave two log
    // names in the section.
    writeFileBytes(build->paths.hpj, "[OPTIONS]\r\nERRORLOG=old.log\r\n");
    ASSERT_TRUE(helpgen::setErrorLogEntry(*build));
    EXPECT_EQ(hpj(), "[OPTIONS]\r\n" + expectedLog + "\r\n");
}

} // namespace
} // namespace topicraft::testing
