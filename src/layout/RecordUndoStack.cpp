/*
 * Keeps a bounded list of line rewrites, each as a before and an after record, and puts them back
 * into a StyleSheet from the newest end. push only records and does not touch a sheet. undo
 * discards entries that no longer fit the sheet until one applies.
 */
#include "layout/RecordUndoStack.h"

#include "base/TextSplit.h"
#include "layout/LayoutFields.h"
#include "layout/StyleSheet.h"

namespace {
constexpr int kDataNumberField = LayoutField::DataNumber;
constexpr int kTextField = LayoutField::TextValue;
} // namespace

void RecordUndoStack::push(qsizetype line, const QString &before, const QString &after)
{
    if (before == after)
        return;
    m_entries.append({line, before, after});
    while (m_entries.size() > m_limit)
        m_entries.removeFirst();
}

qsizetype RecordUndoStack::undo(StyleSheet &sheet)
{
    while (!m_entries.isEmpty()) {
        const Entry entry = m_entries.takeLast();
        if (entry.line <= 0 || entry.line >= sheet.size())
            continue;
        const QString current = sheet.line(entry.line);
        if (SplitField(current, kDataNumberField) != SplitField(entry.before, kDataNumberField))
            continue;
        QString restored = entry.before;
        const QString text = SplitField(current, kTextField);
        // A field 20 that differs from the after record was written since. With "A" before and
        // after but "B" in the sheet now, "B" is carried into the restored record.
        if (text != SplitField(entry.after, kTextField)) {
            QStringList fields = restored.split(u';');
            if (fields.size() >= kTextField) {
                fields[kTextField - 1] = text;
                restored = fields.join(u';');
            }
        }
        sheet.setLine(entry.line, restored);
        return entry.line;
    }
    return -1;
}
