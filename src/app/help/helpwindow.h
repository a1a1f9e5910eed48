#pragma once
// The help window: the program's own help pages in a browser with contents,
// back and forward, and "Search Help for..." over the pages' text. One window
// for the program; asking for another context shows it there.

#include "app/help/helppages.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace topicraft::app {

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(std::filesystem::path directory, QWidget* parent = nullptr);

    // Shows the page of `context` and brings the window forward.
    void showContext(int context);
    // The contents page with the search field ready for words.
    void startSearch();
    // Lists the pages that hold every word; the first one is shown.
    int search(const QString& words);

    const HelpPages& pages() const { return m_pages; }
    QTextBrowser* browser() const { return m_browser; }
    QListWidget* results() const { return m_results; }
    QLineEdit* searchField() const { return m_searchField; }
    // The file name of the page shown.
    QString currentPage() const;

private:
    void showPage(const QString& page);
    void present();

    HelpPages m_pages;
    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_searchField = nullptr;
    QListWidget* m_results = nullptr;
};

} // namespace topicraft::app
