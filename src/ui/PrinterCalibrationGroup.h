#pragma once

#include "settings/PrinterCalibrationFile.h"

#include <QGroupBox>

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QSpinBox;

// "プリンタ補正": the calibration of the printer in use, shown and set beside the whole-form
// offset. Every printer keeps its own values (by name, PDF output as one more printer); a
// change is written to the calibration file at once. The preview never shows it: only
// printed pages are moved.
class PrinterCalibrationGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit PrinterCalibrationGroup(QWidget *parent = nullptr);

    // Reads the calibration file; an empty text, or one line in Japanese saying what was not
    // used (the rest applies).
    QString load(const QString &path);
    // Shows the values of the printer kept under this name (PrinterCalibrationFile::keyFor).
    void showPrinter(const QString &printerKey);
    QString printerKey() const { return m_key; }
    // The calibration of the printer shown.
    PrinterCalibration current() const { return m_calibrations.value(m_key); }
    const PrinterCalibrations &calibrations() const { return m_calibrations; }

    QDoubleSpinBox *offsetXBox() const { return m_x; }
    QDoubleSpinBox *offsetYBox() const { return m_y; }
    QSpinBox *scaleXBox() const { return m_scaleX; }
    QSpinBox *scaleYBox() const { return m_scaleY; }

signals:
    // The shown printer's values were changed in the boxes (and saved).
    void calibrationChanged();
    // The file could not be written: said once until a write succeeds again.
    void saveFailed(const QString &message);

private:
    void boxesChanged();

    QLabel *m_printer;
    QDoubleSpinBox *m_x, *m_y;
    QSpinBox *m_scaleX, *m_scaleY;
    QString m_path;
    QString m_key;
    PrinterCalibrations m_calibrations;
    bool m_failureShown = false;
};
