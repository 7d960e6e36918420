/*
 * Paints a job's pages into a PDF through a chain of painter, writer and output file. beginJob
 * builds the chain from the file up, and endJob and endFailedJob take it down in the opposite
 * order. A finished job is committed in endJob, or later by publish when that was deferred.
 */
#include "slip/PdfFilePageSink.h"

#include <QPdfWriter>

using namespace Qt::StringLiterals;

PdfFilePageSink::PdfFilePageSink(const SystemPath &path, const QPageLayout &layout, int dpi)
    : m_path(path), m_layout(layout), m_dpi(dpi), m_file(path)
{
}

PdfFilePageSink::~PdfFilePageSink()
{
    if (m_painter.isActive())
        m_painter.end();
    // Without a commit the unfinished file goes away with the OutputFile.
}

QString PdfFilePageSink::failure(const QString &reason) const
{
    return u"PDFファイル %1 に書き込めません(%2)。"_s.arg(m_path.shown(), reason);
}

bool PdfFilePageSink::beginJob(QString *error)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = failure(m_file.errorString());
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setCreator(u"ombaro"_s);
    m_writer->setResolution(m_dpi);
    m_writer->setPageLayout(m_layout);
    if (!m_painter.begin(m_writer.get())) {
        m_file.cancelWriting();
        if (error)
            *error = failure(m_file.errorString());
        return false;
    }
    return true;
}

bool PdfFilePageSink::newPage(QString *error)
{
    // The file is asked as well, so a write that failed on an earlier page stops the job here.
    if (m_writer->newPage() && !m_file.failed())
        return true;
    if (error)
        *error = failure(m_file.errorString());
    return false;
}

bool PdfFilePageSink::endJob(QString *error)
{
    // The painter ends first because that completes the PDF, and the writer goes next because it
    // writes to m_file. With publishing deferred the file is synced but left uncommitted for
    // publish().
    const bool painted = m_painter.end();
    m_writer.reset();
    if (painted && m_file.sync() && (m_deferPublish || m_file.commit()))
        return true;
    m_file.cancelWriting();
    if (error)
        *error = failure(m_file.errorString());
    return false;
}

bool PdfFilePageSink::publish(QString *error)
{
    if (m_file.commit())
        return true;
    if (error)
        *error = failure(m_file.errorString());
    return false;
}

void PdfFilePageSink::endFailedJob()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_file.cancelWriting();
}
