/*
 * Shows help pages in a text browser beside a search field and a list of hits. A context is turned
 * into a file name by HelpPages, while a hit carries its file name in its list item; both reach
 * the browser through showPage. Choosing a row is what shows a hit, so code that refills or resets
 * the list blocks the list's signals meanwhile. Back and Forward rely on the browser's own
 * history.
 */
#include "app/help/helpwindow.h"

#include "app/text/qtext.h"
#include "core/base/messageservice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace topicraft::app {

HelpWindow::HelpWindow(std::filesystem::path directory, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_pages(std::move(directory)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(qtext(
        MessageService::formatFromTable(msg::HelpWindowTitle, MessageService::programName())));
    // Closing only hides the window, so the pages read and the browser's history are still there
    // when it is presented again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setSearchPaths({QString::fromStdString(m_pages.directory().string())});
    // Pages of the help open here; addresses on the web go to the browser.
    m_browser->setOpenLinks(false);
    // The browser follows no link by itself now, so this handler has to load help pages too. The
    // "http" prefix covers https as well.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().startsWith(QLatin1String("http")) ||
            url.scheme() == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
        else
            m_browser->setSource(url);
    });

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("helpSearch"));
    m_searchField->setPlaceholderText(qtext(msg::HelpSearchPlaceholder));
    m_searchField->setClearButtonEnabled(true);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("helpResults"));
    connect(m_searchField, &QLineEdit::returnPressed, this,
            [this] { search(m_searchField->text()); });
    connect(m_results, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item; item() would then give null.
        if (row >= 0)
            showPage(m_results->item(row)->data(Qt::UserRole).toString());
    });

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(qtext(msg::HelpSearchLabel), side);
    label->setBuddy(m_searchField);
    sideLayout->addWidget(label);
    sideLayout->addWidget(m_searchField);
    sideLayout->addWidget(m_results);

    auto* split = new QSplitter(this);
    split->addWidget(side);
    split->addWidget(m_browser);
    // Extra width goes to the browser, while the search side keeps its size.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 520});
    setCentralWidget(split);

    QToolBar* bar = addToolBar(qtext(msg::HelpContentsButton));
    bar->setMovable(false);
    bar->addAction(qtext(msg::HelpContentsButton), this,
                   [this] { showContext(HelpPages::kContents); });
    QAction* back = bar->addAction(qtext(msg::HelpBackButton), m_browser, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(qtext(msg::HelpForwardButton), m_browser, &QTextBrowser::forward);
    // A new browser has no history, and its signals come only with a change, so both start
    // disabled here.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    resize(760, 560);
}

// Taken from the path of the source, which leaves out an anchor: "page.htm#part" gives "page.htm".
QString HelpWindow::currentPage() const {
    return QFileInfo(m_browser->source().path()).fileName();
}

void HelpWindow::showPage(const QString& page) {
    const QString path = QDir(QString::fromStdString(m_pages.directory().string())).filePath(page);
    m_browser->setSource(QUrl::fromLocalFile(path));
}

void HelpWindow::present() {
    show();
    raise();
    activateWindow();
}

void HelpWindow::showContext(int context) {
    if (m_pages.empty())
        messages().error(msg::CantOpenFile, StringTable::text(msg::HelpFileKind),
                         m_pages.directory().string());
    // A page asked for by context is no longer one of the search's hits.
    m_results->blockSignals(true);
    // Without this, clicking the hit that was current before would change no row and so would not
    // bring its page back.
    m_results->setCurrentRow(-1);
    m_results->blockSignals(false);
    showPage(m_pages.pageFor(context));
    present();
}

void HelpWindow::startSearch() {
    showContext(HelpPages::kContents);
    // Focus is set after showContext has presented the window; with the old words selected, typing
    // replaces them.
    m_searchField->setFocus();
    m_searchField->selectAll();
}

// Setting the field's text does not trigger returnPressed, so a search started from code shows its
// words without running twice. The count returned leaves out the line saying nothing was found.
int HelpWindow::search(const QString& words) {
    m_searchField->setText(words);
    const std::vector<HelpPages::Hit> hits = m_pages.search(words);
    m_results->blockSignals(true);
    m_results->clear();
    for (const HelpPages::Hit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, m_results);
        item->setData(Qt::UserRole, hit.page);
    }
    if (hits.empty())
        m_results->addItem(qtext(msg::HelpNothingFound));
    m_results->blockSignals(false);
    if (!hits.empty()) {
        // Signals are on again by now, so this shows the first hit through the row handler. It has
        // to precede find(), which looks in the page then loaded and moves to the first word only:
        // for "print folder" it looks for "print".
        m_results->setCurrentRow(0);
        m_browser->find(words.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
    }
    present();
    return static_cast<int>(hits.size());
}

} // namespace topicraft::app
