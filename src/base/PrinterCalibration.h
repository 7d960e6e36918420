#pragma once

#include "base/FixedMm.h"

// How one printer feeds a form differently from the form's own position: an offset on the 0.1 mm
// grid and a scale in per mille for each axis. Applied on paper only, on top of the layout's
// whole-form offset; the preview never shows it.
struct PrinterCalibration
{
    // Beyond these a value is a mistake, not a printer's feed.
    static constexpr qint64 kMaxOffsetMm = 50;
    static constexpr int kMinScalePermille = 900;
    static constexpr int kMaxScalePermille = 1100;
    static constexpr int kNoScale = 1000;

    FixedMm offsetX;
    FixedMm offsetY;
    int scaleXPermille = kNoScale;
    int scaleYPermille = kNoScale;

    bool isNone() const
    {
        return offsetX.isZero() && offsetY.isZero() && scaleXPermille == kNoScale &&
               scaleYPermille == kNoScale;
    }
    bool operator==(const PrinterCalibration &other) const
    {
        return offsetX == other.offsetX && offsetY == other.offsetY &&
               scaleXPermille == other.scaleXPermille && scaleYPermille == other.scaleYPermille;
    }
    bool operator!=(const PrinterCalibration &other) const { return !(*this == other); }
    static bool offsetInRange(FixedMm offset)
    {
        return offset <= FixedMm::fromInt(kMaxOffsetMm) && offset >= FixedMm::fromInt(-kMaxOffsetMm);
    }
    static bool scaleInRange(qint64 permille)
    {
        return permille >= kMinScalePermille && permille <= kMaxScalePermille;
    }
};
