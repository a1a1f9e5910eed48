// Start-up: the notice, the settings, the work directory, the socket, then
// the command line or the desktop of the last run.
#include "app/editors/qzmdichild.h"
#include "app/help/programdata.h"
#include "app/shell/aboutbox.h"
#include "app/shell/commandline.h"
#include "app/shell/ddeserver.h"
#include "app/shell/frameplacement.h"
#include "app/shell/helpcontext.h"
#include "app/shell/torganizerframe.h"
#include "app/text/qtext.h"
#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/folder/scratchdirectory.h"
#include "core/folder/tdskfile.h"
#include "core/folder/topicnormalize.h"
#include "core/helpgen/compiler/defaultassociations.h"
#include "core/platform/posix/posixprocessrunner.h"
#include "core/settings/configdirectory.h"
#include "core/settings/mimeappslist.h"
#include "core/settings/shellregistration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtGlobal>

namespace topicraft::app {

namespace {

// The program's own entry for the spelling checker in its INI file.
std::string spellerEntry() {
    return (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
            "topicraft-speller")
        .string();
}

// The desktop entry names its icon; a program that was not installed (one
// run from its build tree) puts it into the user's hicolor theme, where the
// desktop looks for it. A write failure leaves the entry without a picture.
void installUserIcon(const std::filesystem::path& dataHome) {
    if (dataHome.empty())
        return;
    QFile resource(QStringLiteral(":/icons/topicraft.svg"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = resource.readAll();
    const std::filesystem::path icon =
        dataHome / "icons" / "hicolor" / "scalable" / "apps" / "topicraft.svg";
    const std::string_view wanted(bytes.constData(), static_cast<size_t>(bytes.size()));
    std::string present;
    std::error_code ec;
    if (std::filesystem::is_regular_file(icon, ec) && fileio::readWholeFile(icon, present) &&
        present == wanted)
        return;
    std::filesystem::create_directories(icon.parent_path(), ec);
    fileio::replaceGeneratedFile(icon, wanted);
}

// Makes `.qxn` files open in this copy of the program from the desktop. The
// desktop reads a new mime package only once its database is rebuilt; the
// tools are optional, so a missing one is ignored like a failed write.
void registerFileTypes(bool dontGrabExtension) {
    const settings::ShellRegistration registration(
        QCoreApplication::applicationFilePath().toStdString(),
        settings::ShellRegistration::dataHome());
    const auto outcome = registration.update(dontGrabExtension);
    installUserIcon(settings::ShellRegistration::dataHome());
    if (outcome.mimePackageWritten)
        QProcess::startDetached(QStringLiteral("update-mime-database"),
                                {QString::fromStdString(registration.mimeDirectory().string())});
    if (outcome.desktopEntryWritten)
        QProcess::startDetached(
            QStringLiteral("update-desktop-database"),
            {QString::fromStdString(registration.desktopEntryPath().parent_path().string())});
    if (dontGrabExtension)
        return;
    // Our type alone does not make us the program that opens it: the user's
    // list of default applications may name another one.
    const std::filesystem::path list = settings::MimeAppsList::userPath();
    if (list.empty())
        return;
    const auto result =
        settings::MimeAppsList::setDefault(list, settings::ShellRegistration::kMimeType,
                                           settings::ShellRegistration::kDesktopFileName);
    // Like every file-type failure this leaves the program working, so it
    // is noted for whoever reads the log rather than asked in a box.
    if (result == settings::MimeAppsList::Outcome::RefusedLink)
        qWarning("topicraft: %s is a symbolic link; it is left alone, so the default "
                 "application for ZestFolders is not changed.",
                 list.c_str());
}

} // namespace

bool TOrganizerFrame::startUp(const QStringList& arguments) {
    // Ended from outside before start-up came to run.
    if (m_closed || m_endingFromOutside)
        return false;
    m_starting = true;
    messages().setBusy(true);
    struct EndStart {
        TOrganizerFrame* frame;
        ~EndStart() {
            frame->m_starting = false;
            messages().setBusy(false);
        }
    } endStart{this};

    if (m_options.startupNotice) {
        AboutBox notice(AboutBox::Mode::StartupNotice, this);
        if (notice.exec() == platform::ResultCancel) {
            abandonStartUp();
            return false;
        }
    }
    bool firstStart = false;
    if (!prepareSettings(firstStart)) {
        abandonStartUp();
        return false;
    }
    applyPreferences();

    m_workDirectory = folder::ScratchDirectory::workDirectory();
    if (!m_workDirectory) {
        messages().error(msg::CantCreateTempFile,
                         folder::ScratchDirectory::workDirectoryPath().string());
        abandonStartUp();
        return false;
    }

    m_tryFix2 = m_settings.readFlag(settings::kTryFix2);
    m_noSwitchEditRightClick = m_settings.readFlag(settings::kNoSwitchEditRightClick);
    m_noRestoreFolder = m_settings.readFlag(settings::kNoRestoreFolder);
    if (m_tryFix2)
        messages().information(MessageService::programName(), msg::IntellipointFix);

    registerFileTypes(m_settings.readFlag(settings::kDontGrabQXNExtension));
    if (!m_options.socketPath.isEmpty()) {
        m_dde = new DdeServer([this] { return busy(); },
                              [this](const DdeCommand& command) { executeDde(command); }, this);
        // Without the socket the program still works, only alone.
        m_dde->start(m_options.socketPath);
    }

    if (firstStart) {
        welcomeNewVersion();
    } else if (!arguments.isEmpty() && !arguments.front().isEmpty()) {
        handleCommandLine(arguments.join(QLatin1Char(' ')));
    } else {
        restoreDesktop();
    }
    startRecovery();
    m_started = true;
    return true;
}

void TOrganizerFrame::abandonStartUp() {
    // The frame closes at once: nothing is running that could refuse.
    m_starting = false;
    messages().setBusy(false);
    close();
}

bool TOrganizerFrame::prepareSettings(bool& firstStart) {
    const std::string version = m_settings.readString(settings::kVersionName);
    firstStart = version != kVersionName;
    if (firstStart &&
        !m_settings.writeString(settings::kSectionInit, settings::kVersionName.key, kVersionName)) {
        messages().error(
            msg::CantWriteIni,
            (m_settings.directory() / settings::ConfigDirectory::kProgramIni).string());
        return false;
    }
    m_settings.deletePreferencesSection();
    // The note on special topic names comes once per user, as on the command line.
    folder::rememberSpecialNameWarningIn(&m_settings);
    const std::string speller = spellerEntry();
    if (m_settings.spellerIni().readString(settings::kSectionLocations, settings::kLastUsedProg,
                                           "") != speller)
        m_settings.spellerIni().writeString(settings::kSectionLocations, settings::kLastUsedProg,
                                            speller);
    // Our own compiler (and Wine's viewer) where nothing is named yet; the
    // DOS compiler's name only where topicraft-hc cannot be found.
    helpgen::installDefaultAssociations(m_settings,
                                        QCoreApplication::applicationDirPath().toStdString(),
                                        platform::PosixProcessRunner());
    if (m_settings.mainIni()
            .readString(settings::kSectionExtensions, settings::kHpjExtension, "")
            .empty())
        m_settings.mainIni().writeString(settings::kSectionExtensions, settings::kHpjExtension,
                                         settings::kDefaultHpjAssociation);
    m_preferences = m_settings.loadPreferences();
    m_preferencesLoaded = true;
    // The last run's search is offered by the first Find or Replace dialog.
    m_editorServices.search.record() =
        editing::SearchRecord::fromBytes(m_preferences.searchRecord.data());
    m_recent = RecentFileList(m_preferences.recentFiles);
    rebuildRecentFiles();
    return true;
}

void TOrganizerFrame::applyPreferences() {
    const auto& general = m_preferences.general;
    layOutBars();
    applyAlwaysOnTop(general.alwaysOnTop);
    const Rect16& r = m_preferences.frameRect;
    if (r.recorded()) {
        // The screen may be smaller than the one the frame was last on.
        const QRect rect(r.x, r.y, r.width, r.height);
        const QScreen* screen = QGuiApplication::screenAt(rect.center());
        if (!screen)
            screen = QApplication::primaryScreen();
        FramePlacement p{r.x, r.y, r.width, r.height};
        if (screen) {
            const QRect area = screen->availableGeometry();
            p = FramePlacement::fitted(p, {area.x(), area.y(), area.width(), area.height()});
        }
        setGeometry(p.x, p.y, p.width, p.height);
    } else {
        const QScreen* screen = QApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(800, 600);
        const FramePlacement p = FramePlacement::forScreen(size.width(), size.height());
        setGeometry(p.x, p.y, p.width, p.height);
    }
    if (m_preferences.frameMaximized)
        showMaximized();
    else
        showNormal();
}

void TOrganizerFrame::handleCommandLine(const QString& argument) {
    DocumentRequest request = CommandLine::parse(utf8(argument));
    request.externalAllowed = true;
    if (!openExistingDocument(request))
        return;
    const auto& desktop = m_preferences.desktop;
    bool worthAsking = desktop.size() > 1;
    if (desktop.size() == 1)
        worthAsking = !findDocument(desktop.front().path, ChildKind::None);
    if (!worthAsking || messages().question(MessageService::programName(),
                                            msg::RestoreDesktopQuestion) != platform::ResultYes)
        return;
    restoreDesktop();
}

void TOrganizerFrame::restoreDesktop() {
    const auto& desktop = m_preferences.desktop;
    if (desktop.empty())
        return;
    messages().longOperationOn(StringTable::text(msg::RestoringDesktop), true);
    QMdiSubWindow* active = nullptr;
    for (size_t i = 0; i < desktop.size(); ++i) {
        const auto& entry = desktop[i];
        std::error_code ec;
        if (!std::filesystem::exists(entry.path, ec))
            continue;
        if (!openDocument({.path = entry.path}))
            break;
        QzMDIChild* child = findDocument(entry.path, ChildKind::None);
        if (!child)
            continue;
        if (entry.rect.recorded())
            child->setGeometry(entry.rect.x, entry.rect.y, entry.rect.width, entry.rect.height);
        if (entry.showState == settings::DesktopEntry::Minimized)
            child->showMinimized();
        else if (entry.showState == settings::DesktopEntry::Maximized)
            child->showMaximized();
        if (i == m_preferences.activeDesktopEntry)
            active = child;
    }
    messages().longOperationOff();
    if (active)
        m_mdi->setActiveSubWindow(active);
}

namespace {

// An installed sample stands in a directory its users cannot write, and a
// folder opens for writing: each user works on an own copy in the
// configuration directory, made once and kept from then on, so that what the
// user changed in it survives the next version. Without a copy the installed
// file is opened, which then reports why it cannot be.
std::filesystem::path ownSampleCopy(const std::filesystem::path& installed) {
    const std::filesystem::path config = settings::ConfigDirectory::path();
    const std::filesystem::path own = config / "samples" / installed.filename();
    std::error_code ec;
    if (std::filesystem::exists(own, ec))
        return own;
    std::string bytes;
    if (fileio::readRegularFile(installed, std::size_t{256} << 20, bytes) !=
        fileio::ReadRefusal::None)
        return installed;
    if (!settings::ConfigDirectory::ensureExists(config) ||
        !fileio::makePrivateDirectory(own.parent_path()) || !fileio::replaceFile(own, bytes))
        return installed;
    return own;
}

} // namespace

void TOrganizerFrame::welcomeNewVersion() {
    std::filesystem::path sample = ProgramData::sampleFolder();
    std::error_code ec;
    if (ProgramData::installed() && std::filesystem::exists(sample, ec))
        sample = ownSampleCopy(sample);
    if (std::filesystem::exists(sample, ec)) {
        // A new version shows its sample without the desktop of an older one.
        std::filesystem::remove(folder::TDskFile::nameFor(sample), ec);
        openDocument({.path = sample.string()});
    }
    openProgramHelp(HelpContext::kQuickStart, "demo");
}

} // namespace topicraft::app
