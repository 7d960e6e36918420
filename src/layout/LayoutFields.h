#pragma once

// Field numbers of layout records. A record is one line of ';'-separated fields, numbered from
// 1; field 5 names the kind of record and the kind decides what the other fields mean.
namespace LayoutField {

// Fields every item record shares.
enum Common : int {
    Frame = 1,      // "fillrect" and "image": 1 draws a frame
    DataNumber = 2, // "data" and "char": the number composition addresses the item by
    Kind = 5,       // "header" (first line), "char", "data", "line", "rect", "rrect", ...
};

// The first line: "header;Ver1.2;x;y;paper;landscape;pane;zoom;source;0;;".
enum Header : int {
    HeaderKind = 1, // "header"
    Version = 2,
    OffsetX = 3, // whole-form offset, millimetres
    OffsetY = 4,
    PaperSize = 5,
    Landscape = 6,
    LeftPaneWidth = 7,
    ZoomPercent = 8,
    PaperSource = 9,
};

// "char" (fixed lettering) and "data" (composed values).
enum Text : int {
    TextX = 6,
    TextY = 7,
    TextRight = 8,
    TextBottom = 9,
    ShadowX = 10,
    ShadowY = 11,
    Angle = 12,
    ShadowColour = 13,
    Face = 14,
    Size = 15,
    StyleName = 16,
    Mode = 17, // 0 horizontal, otherwise vertical and outline modes
    Pitch = 18,
    TextColour = 19,
    TextValue = 20,
    TextPreviewOnly = 21,
    MaxLength = 22,
    MainMaxLength = 23,
    // Optional: the width in millimetres the value is fitted into (missing or empty: none).
    FitWidth = 24,
};

// Shapes: the corners of the bounding box, in millimetres.
enum Box : int {
    Left = 6,
    Top = 7,
    Right = 8,
    Bottom = 9,
};

// "line", and "rect", whose fields 6 to 13 are those of a line.
enum Line : int {
    LineWidth = 10,
    LineStyle = 11,
    LineColour = 12,
    LinePreviewOnly = 13,
};

// "rrect": corner ellipse size, then pen and brush.
enum RoundRect : int {
    CornerWidth = 10,
    CornerHeight = 11,
    RoundRectWidth = 12,
    RoundRectStyle = 13,
    RoundRectColour = 14,
    RoundRectBrush = 15,
    RoundRectBrushColour = 16,
    RoundRectPreviewOnly = 17,
};

// "Ellipse".
enum Ellipse : int {
    EllipseWidth = 10,
    EllipseStyle = 11,
    EllipseColour = 12,
    EllipseBrush = 13,
    EllipseBrushColour = 14,
    EllipsePreviewOnly = 15,
};

// "Arc" and "Chord": start point in millimetres, end point in device pixels.
enum Arc : int {
    StartX = 10,
    StartY = 11,
    EndX = 12,
    EndY = 13,
    ArcWidth = 14,
    ArcStyle = 15,
    ArcColour = 16,
    ArcBrush = 17,
    ArcBrushColour = 18,
    ArcPreviewOnly = 19,
};

// "fillrect".
enum FillRect : int {
    FillBrush = 10,
    FillFrameColour = 11,
    FillPreviewOnly = 13,
};

// "image".
enum Image : int {
    ImageFit = 10,
    ImageFile = 13,
    ImagePreviewOnly = 14,
};

} // namespace LayoutField
