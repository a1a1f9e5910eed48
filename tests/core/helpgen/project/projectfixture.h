#pragma once
// A help build over a folder in memory, set up by hand the way the attribute
// analysis and the RTF macro loading would leave it, for the project,
// contents and batch file writers.

#include "core/base/bytesink.h"
#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/itopicopener.h"
#include "core/tcml/builtintexts.h"
#include "recordingopener.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace topicraft::testing {

class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "scratch");
        folder = std::make_unique<folder::Folder>(dir / "scratch");
        // Paths of a folder /help/HELP.QXN: the files' texts name them, so
        // the expected bytes stay readable. Tests that write files move them.
        build = std::make_unique<helpgen::HelpBuild>(
            *folder, helpgen::BuildMode::Help,
            helpgen::BuildPaths::forFolder("/help/HELP.QXN", false, "/help"));
        build->options.title = "My Help";
        build->topics.setContentsTopicName("Contents");
        addHelpTopic("Contents", "CONTENTS");
        ASSERT_TRUE(build->rtfMacros.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
        ASSERT_TRUE(build->inTextStatements.loadText(tcml::rtfMacrosSchema(), "Internal Execute"));
        build->setOpener(&opener);
    }

    // Paths inside the test's directory, for tests that write files.
    void onDisk() {
        build->paths = helpgen::BuildPaths::forFolder(dir / "HELP.QXN", false, dir.path());
    }

    helpgen::THelpDef& addHelpTopic(const std::string& name, const std::string& context) {
        helpgen::THelpDef def;
        def.title = name;
        def.contextString = context;
        def.hasHelpTopic = true;
        EXPECT_TRUE(build->topics.add(name, def));
        return *build->topics.find(name);
    }
    void topic(const std::string& name, const std::string& text) {
        ASSERT_NE(folder::addTopicWithText(*folder, name, text), nullptr) << name;
    }
    void defineWindows(const std::string& statements) {
        ASSERT_TRUE(build->rtfMacros.loadText(statements, "~RtfMacros")) << statements;
    }

    TempDir dir;
    ScriptedMessages messages;
    RecordingOpener opener;
    std::unique_ptr<folder::Folder> folder;
    std::unique_ptr<helpgen::HelpBuild> build;
};

} // namespace topicraft::testing
