/*
 * Edits a print offset and scale for each printer and keeps them in a map that is saved as one
 * file. load() fills the map, showPrinter() picks the entry the boxes show, and an edit in a box
 * goes through boxesChanged() into the map, then to the file, then out as calibrationChanged. With
 * an empty printer key, shown under the PDF name, edits are ignored. Without a path they stay in
 * memory.
 */
#include "ui/PrinterCalibrationGroup.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"プリンタ補正"_s;
const QString kPrinterCaption = u"プリンタ: %1"_s;
const QString kOffsetX = u"左右(mm)"_s;
const QString kOffsetY = u"上下(mm)"_s;
const QString kScaleX = u"横倍率(‰)"_s;
const QString kScaleY = u"縦倍率(‰)"_s;
const QString kTip = u"このプリンタで印刷するときだけ、全体位置に加えて印刷位置をずらします"
                     "(プレビューには反映しません)。倍率 1000‰ は等倍です。"_s;

constexpr int kTenthsPerMm = 10;

// Rounds to whole tenths before scaling, so binary noise in the box's double does not reach the
// stored value: 0.30000000000000004 becomes 3 tenths exactly.
FixedMm fromBox(double value)
{
    return FixedMm::fromRaw(qRound64(value * kTenthsPerMm) * (FixedMm::Scale / kTenthsPerMm));
}

// The boxes have one decimal, so a stored value finer than 0.1 mm is shown rounded.
double toBox(FixedMm value)
{
    return double(value.raw()) / double(FixedMm::Scale);
}

} // namespace

PrinterCalibrationGroup::PrinterCalibrationGroup(QWidget *parent) : QGroupBox(kTitle, parent)
{
    setObjectName(u"printerCalibrationGroup"_s);
    setToolTip(kTip);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    m_printer = new QLabel(this);
    m_printer->setObjectName(u"calibrationPrinterLabel"_s);
    m_printer->setMaximumWidth(220);
    m_x = new QDoubleSpinBox(this);
    m_y = new QDoubleSpinBox(this);
    m_x->setObjectName(u"calibrationXBox"_s);
    m_y->setObjectName(u"calibrationYBox"_s);
    for (QDoubleSpinBox *box : {m_x, m_y}) {
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setRange(-double(PrinterCalibration::kMaxOffsetMm), double(PrinterCalibration::kMaxOffsetMm));
        box->setToolTip(kTip);
    }
    m_scaleX = new QSpinBox(this);
    m_scaleY = new QSpinBox(this);
    m_scaleX->setObjectName(u"calibrationScaleXBox"_s);
    m_scaleY->setObjectName(u"calibrationScaleYBox"_s);
    for (QSpinBox *box : {m_scaleX, m_scaleY}) {
        box->setRange(PrinterCalibration::kMinScalePermille, PrinterCalibration::kMaxScalePermille);
        // Set explicitly, because setRange() alone would leave the initial 0 moved into the range
        // instead of at no scaling.
        box->setValue(PrinterCalibration::kNoScale);
        box->setToolTip(kTip);
    }
    grid->addWidget(m_printer, 0, 0, 1, 4);
    grid->addWidget(new QLabel(kOffsetX, this), 1, 0);
    grid->addWidget(m_x, 1, 1);
    grid->addWidget(new QLabel(kScaleX, this), 1, 2);
    grid->addWidget(m_scaleX, 1, 3);
    grid->addWidget(new QLabel(kOffsetY, this), 2, 0);
    grid->addWidget(m_y, 2, 1);
    grid->addWidget(new QLabel(kScaleY, this), 2, 2);
    grid->addWidget(m_scaleY, 2, 3);

    // Connected last, so that setting ranges and start values above does not call boxesChanged().
    connect(m_x, &QDoubleSpinBox::valueChanged, this, &PrinterCalibrationGroup::boxesChanged);
    connect(m_y, &QDoubleSpinBox::valueChanged, this, &PrinterCalibrationGroup::boxesChanged);
    connect(m_scaleX, &QSpinBox::valueChanged, this, &PrinterCalibrationGroup::boxesChanged);
    connect(m_scaleY, &QSpinBox::valueChanged, this, &PrinterCalibrationGroup::boxesChanged);
}

// Shows the current printer again from the newly read map. The error text is returned, not
// displayed, so reporting it is up to the caller.
QString PrinterCalibrationGroup::load(const QString &path)
{
    m_path = path;
    QString error;
    PrinterCalibrationFile::read(path, &m_calibrations, &error);
    showPrinter(m_key);
    return error;
}

void PrinterCalibrationGroup::showPrinter(const QString &printerKey)
{
    m_key = printerKey;
    const QString name = printerKey.isEmpty() ? PrinterCalibrationFile::pdfKey() : printerKey;
    // Long names are cut in the middle, which keeps both ends readable; the tooltip has the full
    // name.
    m_printer->setText(m_printer->fontMetrics().elidedText(kPrinterCaption.arg(name), Qt::ElideMiddle,
                                                           m_printer->maximumWidth()));
    m_printer->setToolTip(kPrinterCaption.arg(name));
    const PrinterCalibration c = current();
    // Without the blockers the first setValue() would run boxesChanged() with the new printer's X
    // offset and the previous printer's other three values, and save that mixture under the new
    // key.
    const QSignalBlocker bx(m_x), by(m_y), bsx(m_scaleX), bsy(m_scaleY);
    m_x->setValue(toBox(c.offsetX));
    m_y->setValue(toBox(c.offsetY));
    m_scaleX->setValue(c.scaleXPermille);
    m_scaleY->setValue(c.scaleYPermille);
}

void PrinterCalibrationGroup::boxesChanged()
{
    if (m_key.isEmpty())
        return;
    PrinterCalibration c;
    c.offsetX = fromBox(m_x->value());
    c.offsetY = fromBox(m_y->value());
    c.scaleXPermille = m_scaleX->value();
    c.scaleYPermille = m_scaleY->value();
    // Nothing is written or announced when the boxes already match the stored entry.
    if (c == current())
        return;
    // An entry without any correction is removed, so the map holds only printers that need one.
    if (c.isNone())
        m_calibrations.remove(m_key);
    else
        m_calibrations.insert(m_key, c);
    if (!m_path.isEmpty()) {
        QString error;
        // Each step of a box writes the file, so a lasting failure would raise a message per
        // click. It is announced once, and again only after a write has succeeded in between.
        if (PrinterCalibrationFile::write(m_path, m_calibrations, &error)) {
            m_failureShown = false;
        } else if (!m_failureShown) {
            m_failureShown = true;
            emit saveFailed(error);
        }
    }
    // Sent even if the save failed, because the map already holds the new correction.
    emit calibrationChanged();
}
