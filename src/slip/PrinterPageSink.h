#pragma once

#include "slip/SlipPageSink.h"

#include <QPainter>

class QPrinter;

// Pages on a QPrinter: a real printer, or the PDF file it writes when its output format is PDF.
class PrinterPageSink : public SlipPageSink
{
public:
    explicit PrinterPageSink(QPrinter &printer);

    bool beginJob(QString *error) override;
    QPainter *painter() override { return &m_painter; }
    bool newPage(QString *error) override;
    bool endJob(QString *error) override;
    int dpiX() const override;
    int dpiY() const override;
    bool outputsToFile() const override;

private:
    QString failure() const;

    QPrinter &m_printer;
    QPainter m_painter;
};
