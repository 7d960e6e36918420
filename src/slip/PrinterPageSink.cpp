/*
 * Paints a job's pages on a QPrinter owned by the caller, which must outlive this sink because
 * only a reference is kept. Failures are worded by where the output goes: the PDF file, the named
 * printer, or a printer without a name.
 */
#include "slip/PrinterPageSink.h"

#include <QDir>
#include <QPrinter>

using namespace Qt::StringLiterals;

PrinterPageSink::PrinterPageSink(QPrinter &printer) : m_printer(printer) {}

QString PrinterPageSink::failure() const
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return u"PDFファイル %1 に書き込めません。"_s.arg(
            QDir::toNativeSeparators(m_printer.outputFileName()));
    const QString name = m_printer.printerName();
    return name.isEmpty() ? u"プリンターに印刷できません。"_s
                          : u"プリンター %1 に印刷できません。"_s.arg(name);
}

bool PrinterPageSink::beginJob(QString *error)
{
    if (m_painter.begin(&m_printer))
        return true;
    if (error)
        *error = failure();
    return false;
}

bool PrinterPageSink::newPage(QString *error)
{
    // The printer's state is checked too, since an error state fails the job even when newPage
    // itself succeeded.
    if (m_printer.newPage() && m_printer.printerState() != QPrinter::Error)
        return true;
    if (error)
        *error = failure();
    return false;
}

bool PrinterPageSink::endJob(QString *error)
{
    const bool ended = m_painter.end() && m_printer.printerState() != QPrinter::Error;
    if (!ended && error)
        *error = failure();
    return ended;
}

int PrinterPageSink::dpiX() const
{
    return m_printer.logicalDpiX();
}

int PrinterPageSink::dpiY() const
{
    return m_printer.logicalDpiY();
}

bool PrinterPageSink::outputsToFile() const
{
    // A printer in native format also counts as file output once it has a file name.
    return m_printer.outputFormat() == QPrinter::PdfFormat || !m_printer.outputFileName().isEmpty();
}
