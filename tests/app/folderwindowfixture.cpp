/*
 * Scripted dialog answers and helpers for tests that work through folder windows. A test queues
 * its answers, each dialog takes the next one of its kind, and answers left over are reported when
 * the prompts are destroyed. The frame is given plain pointers to the factory and the prompts,
 * both owned by the fixture, so it has to close before they go. The helpers find windows through
 * the frame's document list and read rows and selection from the view, so tests compare what is
 * shown.
 */
#include "folderwindowfixture.h"

#include "app/editors/topiceditor.h"
#include "core/folder/folderheader.h"
#include "folderbytes.h"
#include "resources/commandids.h"
#include "tempdir.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>

namespace topicraft::testing {

// The prompts are a member of the fixture, so this runs after the fixture's destructor has closed
// the frame, and dialogs shown while closing still use up answers.
ScriptedPrompts::~ScriptedPrompts() {
    EXPECT_TRUE(m_save.empty()) << "a save dialog was announced and never shown";
    EXPECT_TRUE(m_open.empty()) << "an open dialog was announced and never shown";
    EXPECT_TRUE(m_input.empty()) << "an input dialog was announced and never shown";
}

template <class T>
std::optional<T> ScriptedPrompts::take(std::deque<std::optional<T>>& answers,
                                       const std::string& title) {
    // Recorded before the check, so an unannounced dialog is listed too. It then gets the same
    // empty answer as a Cancel, and the program can carry on.
    titles.push_back(title);
    if (answers.empty()) {
        ADD_FAILURE() << "unannounced dialog: " << title;
        return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::filesystem::path>
ScriptedPrompts::saveFileName(const platform::SaveFileRequest& r) {
    return take(m_save, r.title);
}

std::optional<std::filesystem::path>
ScriptedPrompts::openFileName(const platform::OpenFileRequest& r) {
    return take(m_open, r.title);
}

std::optional<std::string> ScriptedPrompts::inputLine(const platform::InputLineRequest& r) {
    return take(m_input, r.title);
}

FolderWindowFixture::~FolderWindowFixture() {
    // The windows go before the factory that holds their registries. A
    // frame that refuses has failed its test; its windows still point into
    // the registries, which must then outlive them.
    if (m_factory && hasFrame() && !closeFrame()) {
        ADD_FAILURE() << "the frame refused to close";
        (void)m_factory.release();
    }
}

// A second call destroys the earlier factory, so the windows of an earlier frame must be gone by
// then.
void FolderWindowFixture::prepareFrame(app::TOrganizerFrame& frame) {
    m_factory = std::make_unique<app::FolderWindowFactory>(frame);
    frame.setFolderWindowFactory(m_factory.get());
    frame.setPrompts(&m_prompts);
}

std::filesystem::path FolderWindowFixture::sampleFolder(std::string_view name) {
    return file(name, readFileBytes(TOPICRAFT_SAMPLE_FOLDER));
}

std::filesystem::path
FolderWindowFixture::folderFile(std::string_view name,
                                const std::vector<std::pair<std::string, std::string>>& topics,
                                bool userOrder) {
    std::vector<TopicBytes> records;
    // Records are numbered 0, 1, 2 in the order given, whether or not the header byte asks for
    // user order.
    std::uint16_t order = 0;
    for (const auto& [topic, text] : topics)
        records.push_back({topic, text, newRecord36(false, false, order++)});
    std::string header = newHeader834();
    header[folder::FolderHeader::UserOrder] = userOrder ? 1 : 0;
    return file(name, folderBytes(9049, 1, records, header));
}

app::FolderWindow* FolderWindowFixture::open(const std::filesystem::path& path) {
    if (!frame().openDocument({.path = path.string()}))
        return nullptr;
    // Set-up (and a desktop played back) runs once the window is shown.
    QApplication::processEvents();
    // Compared as files and not as text, so another spelling of the same path still finds its
    // window.
    for (app::FolderWindow* w : folderWindows())
        if (std::filesystem::equivalent(w->documentPath(), path))
            return w;
    return nullptr;
}

QList<app::TopicEditor*> FolderWindowFixture::topicEditors() {
    QList<app::TopicEditor*> out;
    for (app::QzMDIChild* c : frame().documentWindows(app::ChildKind::TopicEditor))
        out.append(static_cast<app::TopicEditor*>(c));
    return out;
}

void FolderWindowFixture::settle() {
    QApplication::processEvents();
    // processEvents leaves deferred deletions pending, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

app::FolderWindow* FolderWindowFixture::newFolder() {
    const auto before = folderWindows().size();
    frame().runCommand(cmd::NewFolder);
    QApplication::processEvents();
    auto after = folderWindows();
    // Null unless the command added exactly one window, which is taken to be the last in the list.
    return after.size() == before + 1 ? after.back() : nullptr;
}

QList<app::FolderWindow*> FolderWindowFixture::folderWindows() {
    QList<app::FolderWindow*> out;
    for (app::QzMDIChild* child : frame().documentWindows(app::ChildKind::FolderWindow))
        if (auto* w = qobject_cast<app::FolderWindow*>(child))
            out.append(w);
    return out;
}

std::vector<std::string> FolderWindowFixture::shownRows(app::FolderWindow* window) {
    std::vector<std::string> rows;
    QAbstractItemModel* model = window->listView()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows.push_back(model->index(r, 0).data().toString().toStdString());
    return rows;
}

std::vector<int> FolderWindowFixture::shownSelection(app::FolderWindow* window) {
    std::vector<int> rows;
    for (const QModelIndex& i : window->listView()->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // The selection model gives rows in no promised order; sorting lets tests compare with a plain
    // list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace topicraft::testing
