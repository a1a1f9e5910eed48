/*
 * Writes a large folder to a scratch directory under the system's temporary path and pictures two
 * windows of a help build made from it. `takeHelpGenShots` stores options in the folder, shows the
 * options dialog, then runs a build session with changed options while a timer watches the
 * session's progress window. Both pictures go through `saveShot`, which reports its outcome on
 * standard output. The result is true only if both pictures were saved and the build finished.
 */
#include "helpgenshots.h"

#include "app/helpgen/helpbuildsession.h"
#include "app/helpgen/helpgendialog.h"
#include "app/helpgen/helpprogresswindow.h"
#include "app/helpgen/qtprocessrunner.h"
#include "app/shell/torganizerframe.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "folderbytes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace topicraft::testing {

namespace {

constexpr int kTopics = 3000;

bool saveShot(QWidget* w, const QString& dir, const char* name) {
    // Pending events run first so that a window just shown is laid out before it is grabbed.
    // Handling events here also means that timers can fire during this call.
    QApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
    return ok;
}

// A folder file of `kTopics` topics of a few lines each.
bool writeLargeFolder(const std::filesystem::path& file) {
    std::vector<TopicBytes> topics;
    for (int i = 0; i < kTopics; ++i) {
        const std::string n = std::to_string(i + 1);
        topics.push_back({"Topic " + n,
                          "This is topic " + n + ".\r\nIt tells of the " + n +
                              "th thing of the manual, with a second line.\r\n",
                          newRecord36(false, false, static_cast<std::uint16_t>(i))});
    }
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = folderBytes(9049, 1, topics, newHeader834());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The build's closing box ("files are successfully created") is answered
// unseen: the pictures are of the dialog and the progress window.
class AnsweringSink : public platform::IMessageSink {
public:
    // The sink in place before is kept and put back by the destructor, so sinks of this kind must
    // be destroyed in the reverse order of their making.
    AnsweringSink() : m_previous(messages().sink()) { messages().setSink(this); }
    ~AnsweringSink() override { messages().setSink(m_previous); }
    int showBox(platform::BoxKind, int, std::string_view, std::string_view) override {
        return platform::ResultOk;
    }

private:
    platform::IMessageSink* m_previous;
};

} // namespace

bool takeHelpGenShots(app::TOrganizerFrame& frame, const QString& dir) {
    const std::filesystem::path work =
        std::filesystem::path(QDir::tempPath().toStdString()) / "topicraft-helpgen-shots";
    // Leftovers of an earlier run go first, as creating the directories would keep any files
    // already in them.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "scratch");
    const std::filesystem::path file = work / "MANUAL.QXN";
    if (!writeLargeFolder(file))
        return false;
    folder::Folder folder(work / "scratch");
    if (!folder.open(file))
        return false;

    helpgen::HelpGenOptions o;
    o.title = "Sample Help";
    o.copyright = "Copyright (c) 2026 The Sample Authors";
    o.smartBuild = true;
    o.generateInc = true;
    o.tagList = "BETA;PRINT;";
    // The dialog below is given the folder and not `o`, so the options must be stored there before
    // it is built.
    helpgen::storeHelpGenOptions(folder, o);
    app::QtProcessRunner runner;
    app::HelpGenEnvironment environment;
    environment.settings = &frame.programSettings();
    environment.runner = &runner;
    AnsweringSink answers;
    bool ok = true;
    {
        app::HelpGenDialog dialog(folder, environment, &frame);
        dialog.show();
        ok &= saveShot(&dialog, dir, "helpgen-options.png");
    }

    // The real build, caught once it has written a third of its topics.
    o.smartBuild = false;
    o.justRtf = true;
    app::HelpBuildSession session(folder, o, environment, &frame);
    bool caught = false;
    QTimer poll;
    // `run()` blocks, so this fires only while the build handles events. A detail line such as
    // "Topic 1000 ..." yields 1000 as its second word, which reaches 3000 / 3 and lets the picture
    // be taken; 999 is still too early.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        app::HelpProgressWindow* p = session.progressWindow();
        if (caught || !p || p->framesShown() < 3 ||
            !p->detailLine()->text().startsWith(QStringLiteral("Topic ")) ||
            p->detailLine()->text().section(QLatin1Char(' '), 1, 1).toInt() < kTopics / 3)
            return;
        // Set before the picture is taken, because `saveShot` handles events and the timer could
        // enter this function again.
        caught = true;
        ok &= saveShot(p, dir, "helpgen-progress.png");
    });
    poll.start(1);
    const bool built = session.run() == app::HelpBuildSession::Result::Finished;
    if (!caught)
        std::printf("FAILED %s/helpgen-progress.png (the build ended first)\n",
                    dir.toUtf8().constData());
    std::filesystem::remove_all(work);
    return ok && caught && built;
}

} // namespace topicraft::testing
