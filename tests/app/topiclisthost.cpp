/*
 * Builds small real windows in which tests can drag topics: a FolderPane with a folder on disk and
 * a live list view, an EditorPane, and a PaneHost that lines them up. The list asks its pane for
 * settings, which come from plain members a test can set, and the pane stores the list's signals
 * in other members for the test to read. Panes are added first and showAt comes after them;
 * rowPoint gives useful points only once the window is laid out.
 */
#include "topiclisthost.h"

#include "app/editors/topiclistitemmodel.h"
#include "core/folder/qzassociation.h"
#include "core/folder/topicoperations.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace topicraft::testing {

// The order matters: the directory exists before the folder uses it, the user order is set before
// topics are added, and the view comes last because it keeps working on the folder and on this
// pane as its context.
FolderPane::FolderPane(const std::vector<std::string>& names, bool userOrder, QWidget* parent)
    : QWidget(parent) {
    std::filesystem::create_directories(m_scratch.path());
    m_folder = std::make_unique<folder::Folder>(m_scratch.path());
    m_folder->header().setUserOrder(userOrder);
    m_folder->list().setUserOrder(userOrder);
    // A topic that can't be added is reported with its name, and the constructor goes on with the
    // others.
    for (const std::string& name : names)
        EXPECT_NE(folder::addTopicWithText(*m_folder, name, "text of " + name), nullptr) << name;
    // As a folder read in user order has them.
    if (userOrder)
        m_folder->list().renumberFrom(0);
    m_list = new app::TopicListView(*m_folder, *this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    // The part of the folder window below the list (where the buttons and
    // the count label would be).
    layout->addSpacing(60);
    connect(m_list, &app::TopicListView::openRequested, this, [this] { ++m_openRequests; });
    connect(m_list, &app::TopicListView::topicsDroppedHere, this,
            [this](const app::TopicDrop& drop) { m_drops.push_back(drop); });
    connect(m_list, &app::TopicListView::contextMenuRequested, this,
            [this](QPoint at, bool fromList) { m_menus.emplace_back(at, fromList); });
}

FolderPane::~FolderPane() {
    // Left to QWidget, the list would be deleted after m_folder, which it refers to, is already
    // gone.
    delete m_list;
}

// Goes by topic name alone; no editor exists behind it, a test just puts names into m_openEditors.
bool FolderPane::editorOpen(const folder::QzAssociation& topic) const {
    return m_openEditors.count(topic.name()) != 0;
}

// Reads the folder's list and not the view, so tests see the order that the data really has.
std::vector<std::string> FolderPane::names() const {
    std::vector<std::string> out;
    for (int row = 0; row < m_folder->list().count(); ++row)
        out.push_back(m_folder->list().at(row)->text());
    return out;
}

std::vector<std::string> FolderPane::selectedNames() const {
    std::vector<std::string> out;
    for (int row : m_folder->list().selectedRows())
        out.push_back(m_folder->list().at(row)->text());
    return out;
}

QPoint FolderPane::rowPoint(int row) const {
    // For a row scrolled out of sight the point lies outside the viewport, so scroll to the row
    // first.
    return m_list->visualRect(m_list->items().index(row)).center();
}

EditorPane::EditorPane(QWidget* parent) : QWidget(parent), m_text(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
}

PaneHost::PaneHost() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
}

FolderPane& PaneHost::addPane(const std::vector<std::string>& names, bool userOrder) {
    // The host is the parent and deletes the pane, so the returned reference is good for as long
    // as the host lives.
    auto* pane = new FolderPane(names, userOrder, this);
    layout()->addWidget(pane);
    m_panes.push_back(pane);
    return *pane;
}

EditorPane& PaneHost::addEditor() {
    auto* pane = new EditorPane(this);
    layout()->addWidget(pane);
    m_panes.push_back(pane);
    return *pane;
}

void PaneHost::showAt(QRect geometry) {
    setGeometry(geometry);
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
}

std::vector<std::string> numberedNames(int count) {
    std::vector<std::string> out;
    // The width is that of the highest number: 10 names end at 9 and need one digit, 11 names end
    // at 10 and become T00 to T10. The max keeps a count of 0 from measuring "-1".
    const size_t width = std::to_string(std::max(count - 1, 0)).size();
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        out.push_back("T" + std::string(width - number.size(), '0') + number);
    }
    return out;
}

} // namespace topicraft::testing
