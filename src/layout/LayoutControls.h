#pragma once

// The values the main window keeps in its controls and that layout files carry in their
// header: the window reads them into its boxes and writes them back before a header rewrite.
struct LayoutControls
{
    int offsetXMm = 0;       // ofxbox: whole-form X offset, -300 to 300
    int offsetYMm = 0;       // ofybox
    int paperSize = 0;       // printer paper size code (device-mode numbering)
    int landscape = 0;       // 1 landscape, 0 portrait
    int paperSource = 0;     // printer paper source code
    int leftPaneWidth = 401; // splitter position in pixels
    int zoomPercent = 110;   // preview zoom
};
