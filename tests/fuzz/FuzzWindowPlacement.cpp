// The window placement file: the bytes are a <program>.xml file.
#include "FuzzTarget.h"

#include "settings/WindowPlacementFile.h"

OMBARO_FUZZ_TARGET(window_placement)
{
    WindowPlacement placement;
    QString error;
    WindowPlacementFile::parse(OMBARO_FUZZ_BYTES, &placement, &error);
    return 0;
}
