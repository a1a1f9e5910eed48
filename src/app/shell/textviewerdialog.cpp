/*
 * Shows a read-only text in a modal dialog and prints it through an installed function. view()
 * takes the caller's text or, when that is empty, reads the file; it then builds the dialog, gives
 * it the results callbacks and runs it until it closes. The printer is shared by all viewers and
 * has to be installed before a viewer is built for its Print button to be enabled.
 */
#include "app/shell/textviewerdialog.h"

#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <fstream>

namespace topicraft::app {

namespace {

// Converts dialog units to pixels: four horizontal units make one average character width, eight
// vertical units one font height. With a font of 6 by 13 pixels, 228 by 152 units give 342 by 247
// pixels.
QSize dialogUnits(const QWidget* w, int x, int y) {
    QFontMetrics fm(w->font());
    return {x * fm.averageCharWidth() / 4, y * fm.height() / 8};
}

} // namespace

std::optional<QString> TextViewerDialog::readFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A file that does not open, a failed size query, an empty file and one above the limit share
    // one message; 32766 bytes still pass, 32767 do not.
    if (!in || ec || size < 1 || size > kMaxFileSize) {
        messages().error(msg::FileTooLarge, name);
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    try {
        in.read(bytes.data(), static_cast<std::streamsize>(size));
    } catch (const std::bad_alloc&) {
        messages().memoryShortage();
        return std::nullopt;
    }
    // A file that shrank after its size was taken gives fewer bytes and is refused, not shown with
    // zeros at its end.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        messages().error(msg::FileTooLarge, name);
        return std::nullopt;
    }
    QString text = QString::fromStdString(ansi::toUtf8(bytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

int TextViewerDialog::view(QWidget* owner, std::string_view caption,
                           const std::filesystem::path& file, std::string_view text) {
    return view(owner, caption, file, text, {});
}

int TextViewerDialog::view(QWidget* owner, std::string_view caption,
                           const std::filesystem::path& file, std::string_view text,
                           Results results) {
    QString shown;
    if (!text.empty()) {
        shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    } else {
        auto read = readFile(file);
        if (!read)
            return 2;
        shown = std::move(*read);
    }
    TextViewerDialog dialog(owner, caption, shown);
    dialog.setResults(std::move(results));
    // However the viewer is closed, the caller goes on as after OK.
    dialog.exec();
    return 1;
}

namespace {
// The local static is built at the first call, so it exists whenever setPrinter() or a viewer asks
// for it.
TextViewerDialog::Printer& printer() {
    static TextViewerDialog::Printer installed;
    return installed;
}
} // namespace

void TextViewerDialog::setPrinter(Printer print) {
    printer() = std::move(print);
}

TextViewerDialog::TextViewerDialog(QWidget* owner, std::string_view caption, const QString& text)
    : QDialog(owner) {
    setObjectName(QString::number(kDialog));
    QFont dialogFont(QStringLiteral("Arial"), 8);
    // Set before the first dialogUnits() call, since the sizes below are measured in this font.
    setFont(dialogFont);
    setWindowTitle(qtext(caption.substr(0, kMaxCaption)));
    m_text = new MarkedTextEdit(this);
    m_text->setObjectName(QString::number(kTextControl));
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::Start);
    m_text->setMinimumSize(dialogUnits(this, 228, 152));
    // A text edit gets its mouse events through its viewport, so the filter has to watch that and
    // not the control.
    m_text->viewport()->installEventFilter(this);

    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // The unit size is only a minimum: a longer translated label widens the button.
    ok->setFixedSize(dialogUnits(this, 32, 20).expandedTo(ok->sizeHint()));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_print = new QPushButton(tr("Print..."), this);
    m_print->setObjectName(QString::number(kPrintButton));
    m_print->setFixedSize(dialogUnits(this, 32, 20).expandedTo(m_print->sizeHint()));
    m_print->setEnabled(static_cast<bool>(printer()));
    connect(m_print, &QPushButton::clicked, this, [this] {
        const Printer& print = printer();
        // Asked again, because the printer may have been withdrawn since the button was enabled.
        if (!print)
            return;
        // The viewer waits, disabled, while its text prints.
        setEnabled(false);
        print(this, windowTitle(), m_text->toPlainText());
        setEnabled(true);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addSpacing(dialogUnits(this, 36, 0).width());
    buttons->addWidget(m_print);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(dialogUnits(this, 238, 189).expandedTo(sizeHint()));
}

void TextViewerDialog::setResults(Results results) {
    m_results = std::move(results);
    m_text->setMarker(m_results.markOf);
}

void TextViewerDialog::followLineAt(const QPoint& position) {
    if (!m_results.follow)
        return;
    // The block is the whole line of the text, so a click on any wrapped part of it hands over all
    // of it. The byte array has to live until follow() returns, as the view points into it.
    const QByteArray line = m_text->cursorForPosition(position).block().text().toUtf8();
    if (m_results.follow(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))))
        accept();
}

bool TextViewerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        m_results.follow) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            followLineAt(mouse->position().toPoint());
            // Consumed, so the text control does not select the word under the mouse as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace topicraft::app
