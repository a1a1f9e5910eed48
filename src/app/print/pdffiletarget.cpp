/*
 * Paints a print job into memory through a QPdfWriter on a QBuffer and makes a file of the bytes
 * only in finish(). The painter on device() must have ended by then, because ending it writes the
 * tail of the PDF.
 */
#include "app/print/pdffiletarget.h"

#include "core/base/fileio.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"

#include <cerrno>

namespace topicraft::app {

PdfFileTarget::PdfFileTarget(std::filesystem::path file, const QPageLayout& layout,
                             const QString& creator)
    : m_file(std::move(file)) {
    // The writer needs a device that is already open for writing, so the buffer comes first.
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(kResolution);
    m_writer->setPageLayout(layout);
    m_writer->setCreator(creator);
}

QString PdfFileTarget::port() const {
    return QString::fromStdString(m_file.string());
}

QPageLayout PdfFileTarget::plainA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

bool PdfFileTarget::finish(bool printed) {
    // True here means only that the output step did not fail; the caller combines it with its own
    // `printed`.
    if (!printed)
        return true;
    const QByteArray& bytes = m_buffer.data();
    if (fileio::replaceGeneratedFile(m_file, std::string_view(bytes.constData(), bytes.size())))
        return true;
    const char* kind = stringRing().load(msg::PdfFileKind);
    if (fileio::notCreated(errno))
        messages().error(msg::CantOpenFileNamed, kind, m_file.string());
    else
        messages().error(msg::CantWriteFile, kind, m_file.string());
    return false;
}

} // namespace topicraft::app
