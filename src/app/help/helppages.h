#pragma once
// The program's own help: HTML pages in one directory, each naming the help
// contexts it answers in <meta name="topicraft-contexts" content="258 5106">.
// The contents page (index.htm) answers context 0 and every context no page
// claims, so F1 on an item without a page of its own still lands in the help.

#include <QMap>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

namespace topicraft::app {

class HelpPages {
public:
    static constexpr int kContents = 0;
    static constexpr const char* kContentsPage = "index.htm";

    struct Hit {
        QString page;  // file name inside the directory
        QString title; // the page's <title>
    };

    // Reads the pages' titles, contexts and texts.
    explicit HelpPages(std::filesystem::path directory);

    // Where the pages are (ProgramData).
    static std::filesystem::path defaultDirectory();

    const std::filesystem::path& directory() const { return m_directory; }
    bool empty() const { return m_titles.isEmpty(); }
    // The page that answers `context` (file name), the contents page when none.
    QString pageFor(int context) const;
    bool hasOwnPage(int context) const { return m_contexts.contains(context); }
    QString title(const QString& page) const { return m_titles.value(page); }

    // Pages whose text holds every word of `words`, ignoring case; the
    // contents page last, others by title.
    std::vector<Hit> search(const QString& words) const;

private:
    std::filesystem::path m_directory;
    QMap<int, QString> m_contexts;
    QMap<QString, QString> m_titles;
    QMap<QString, QString> m_texts; // lower-cased plain text of each page
};

} // namespace topicraft::app
