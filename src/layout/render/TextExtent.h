#pragma once

#include "base/FixedMm.h"

#include <QString>

// The extent of a text item as the adjustment panel stores it in fields 8 and 9: measured on
// the preview's font resolution, in millimetres.
struct TextExtentInput
{
    QString face;
    QString sizeText;     // the size box; 12 when it does not hold a number
    int previewDpiX = 96; // the font resolution last used for the preview
    int screenDpiX = 96;
    int screenDpiY = 96;
    FixedMm zoom = FixedMm::fromInt(1);
    FixedMm x;
    FixedMm y;
    FixedMm pitch;
    bool vertical = false;
    QString text;
};

struct TextExtent
{
    FixedMm right;
    FixedMm bottom;
};

TextExtent extentCalc(const TextExtentInput &input);
