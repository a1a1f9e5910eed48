/*
 * Reads the help pages once, on construction, into maps from context number to file name and from
 * file name to title and lower-cased text. Lookups and searches then use these maps alone, so a
 * page changed on disk afterwards goes unnoticed by this object.
 */
#include "app/help/helppages.h"

#include "app/help/programdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

namespace topicraft::app {

namespace {

// Matches the raw HTML and expects name before content, both in double quotes. Without such a tag
// the result is empty and the page claims no context.
QString metaContexts(const QString& html) {
    static const QRegularExpression meta(
        QStringLiteral(R"re(<meta\s+name="topicraft-contexts"\s+content="([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(html);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

HelpPages::HelpPages(std::filesystem::path directory) : m_directory(std::move(directory)) {
    const QDir dir(QString::fromStdString(m_directory.string()));
    for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        QTextDocument doc;
        doc.setHtml(html);
        QString title = doc.metaInformation(QTextDocument::DocumentTitle);
        m_titles.insert(name, title.isEmpty() ? name : title);
        m_texts.insert(name, doc.toPlainText().toLower());
        // Parts that aren't numbers are skipped: "258 x 5106" enters 258 and 5106. When two pages
        // claim one context, the page later in name order replaces the earlier one.
        for (const QString& number :
             metaContexts(html).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int context = number.toInt(&ok);
            if (ok)
                m_contexts.insert(context, name);
        }
    }
}

std::filesystem::path HelpPages::defaultDirectory() {
    return ProgramData::helpDirectory();
}

QString HelpPages::pageFor(int context) const {
    return m_contexts.value(context, QString::fromLatin1(kContentsPage));
}

// Words match as parts of words, so "top" finds "Topic". A blank query returns early, since a test
// over no words would hold for every page.
std::vector<HelpPages::Hit> HelpPages::search(const QString& words) const {
    const QStringList wanted =
        words.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<Hit> hits;
    if (wanted.isEmpty())
        return hits;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QString& text = it.value();
        if (std::all_of(wanted.begin(), wanted.end(),
                        [&](const QString& w) { return text.contains(w); }))
            hits.push_back({it.key(), m_titles.value(it.key())});
    }
    const QString contents = QString::fromLatin1(kContentsPage);
    // If just one of the two is the contents page, the other goes first. Titles compare with case,
    // so "Zoom" comes before "about".
    std::sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        if ((a.page == contents) != (b.page == contents))
            return b.page == contents;
        return a.title < b.title;
    });
    return hits;
}

} // namespace topicraft::app
