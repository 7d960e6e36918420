#pragma once

#include <QString>

// A fault of a layout file met while drawing it: which file, which line (1-based, as an editor
// shows it) and which ';'-field. The pass ends at the faulty item; the caller reports the
// error once per load or change, not on every repaint.
struct LayoutError
{
    enum class Kind { NotANumber, OutOfRange, UnreadableImage };

    Kind kind = Kind::NotANumber;
    QString fileName; // file part of the layout path; empty for a sheet that has no file
    int lineNumber = 0;
    int field = 0;
    QString value; // the field's text, or the image path

    // The message shown to the user, in Japanese.
    QString message() const;

    bool operator==(const LayoutError &other) const
    {
        return kind == other.kind && fileName == other.fileName && lineNumber == other.lineNumber &&
               field == other.field && value == other.value;
    }
    bool operator!=(const LayoutError &other) const { return !(*this == other); }
};
