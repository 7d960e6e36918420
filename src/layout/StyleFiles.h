#pragma once

#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"

#include <QString>

#include <functional>

class AppFolders;

// Layout files: loading, saving, resetting, the header line, the choice of file by paper kind
// and the restore of the factory files. Plain file work on a StyleSheet; the main window keeps
// the values of its controls in LayoutControls and redraws the preview afterwards.
namespace StyleFiles {

// The header a reset writes.
QString resetHeader();
// The layout file of a paper kind 0 to 3; empty for any other kind.
QString paperKindFile(int kind);
// The paper kind 0 to 3 of a layout file name; -1 for a file of no kind.
int paperKindOf(const QString &layoutFileName);
// The message after a successful restore of the style data.
QString restoredMessage();

// Work of other parts that runs inside these operations.
struct Hooks
{
    // After every load (the date items of the slip).
    std::function<void(StyleSheet &)> afterLoad;
    // After a paper-kind switch: the direct slip editor writes its texts into the new layout.
    std::function<void(StyleSheet &)> rewriteSlipTexts;
};

// The lines of a layout file's bytes as the sheet holds them: decoded, cut at the first empty
// line, a "Ver1.0" file converted.
QStringList parseLayout(const QByteArray &bytes);
// Reads a layout file into the sheet. A missing or empty file is first brought back from the
// installation's style folder (that file only). Lines end with CR LF, LF or CR; text that is
// valid UTF-8 but not code page 932 is read as UTF-8. Reading stops at the first empty line.
// Files with a "Ver1.0" header are converted in memory (extent fields inserted). False, with a
// message, when the file exists but cannot be read, is not a regular file or is too large; the
// sheet is then empty.
bool styleLoad(StyleSheet &sheet, const QString &path, const AppFolders &env, QString *error = nullptr);
// Makes the file the current layout: load, hooks.afterLoad, headerRead, current path. A file
// that cannot be found even after the factory copy leaves a lone reset header (nothing is
// saved over it) and returns false with a message; so does a header whose paper size is not a
// number (the rest of the layout is usable then). The style folder itself (an edition
// without a layout) gives a lone header without a path; any other folder is an error. The caller re-reads the
// printer metrics and redraws the preview.
bool styleOpen(StyleSheet &sheet, const QString &path, const AppFolders &env, LayoutControls &controls,
               const Hooks &hooks = {}, QString *error = nullptr);
// Resets the sheet to a lone "Ver1.1" header with no current path.
void styleNew(StyleSheet &sheet);
// Writes the sheet to its current path (code page 932, CR LF, temporary file and rename). A
// sheet without a path, an empty one or a lone header is never written: that is success.
bool styleSave(const StyleSheet &sheet, QString *error = nullptr);
// Rewrites line 0 as a "Ver1.2" header from the controls.
void headerWrite(StyleSheet &sheet, const LayoutControls &controls);
// Applies line 0 to the controls. Each offset that changes rewrites the header first (as the
// window's boxes do), so the header keeps the previous printer numbers until its next rewrite.
// False, with a message, when field 5 (paper size) is not a number: it is then left unchanged.
bool headerRead(StyleSheet &sheet, LayoutControls &controls, QString *error = nullptr);
// Switches to the layout of a paper kind: saves the current layout, resets, opens the kind's
// file from the style folder (layoutFileName is updated for kinds 0 to 3) and lets the direct
// slip editor write its texts again. A failed save stops the switch and keeps the old layout.
bool paperSelect(StyleSheet &sheet, int kind, QString &layoutFileName, const AppFolders &env,
                 LayoutControls &controls, const Hooks &hooks = {}, QString *error = nullptr);
// "スタイルデータの復旧": copies every factory layout file over the style folder and reopens
// the current layout from it. The caller deletes the saved printer settings first, redraws and
// shows restoredMessage().
bool restoreStyleData(StyleSheet &sheet, const QString &layoutFileName, const AppFolders &env,
                      LayoutControls &controls, const Hooks &hooks = {}, QString *error = nullptr);
// Converts the lines of a "Ver1.0" file: every "char"/"data" item gets its extent fields 8 and
// 9 (copies of 6 and 7) and the header becomes "Ver1.1". Other files are returned unchanged.
QStringList convertVer10(const QStringList &lines);

} // namespace StyleFiles
