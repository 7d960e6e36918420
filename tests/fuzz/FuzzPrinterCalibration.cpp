// The printer calibration file: the bytes are a <program>.cal file. What parses must encode to
// a file that parses to the same calibrations, each within its range.
#include "FuzzTarget.h"

#include "settings/PrinterCalibrationFile.h"

#include <cstdlib>

OMBARO_FUZZ_TARGET(printer_calibration)
{
    PrinterCalibrations calibrations;
    QString problems;
    PrinterCalibrationFile::parse(OMBARO_FUZZ_BYTES, &calibrations, &problems);
    for (const PrinterCalibration &c : calibrations) {
        if (!PrinterCalibration::offsetInRange(c.offsetX) || !PrinterCalibration::offsetInRange(c.offsetY) ||
            !PrinterCalibration::scaleInRange(c.scaleXPermille) ||
            !PrinterCalibration::scaleInRange(c.scaleYPermille))
            std::abort();
    }
    PrinterCalibrations again;
    PrinterCalibrationFile::parse(PrinterCalibrationFile::encode(calibrations), &again);
    for (auto it = calibrations.cbegin(); it != calibrations.cend(); ++it) {
        if (it.value().isNone() || it.key().contains(u'\n') || it.key().contains(u'\r'))
            continue;
        if (again.value(it.key()) != it.value())
            std::abort();
    }
    return 0;
}
