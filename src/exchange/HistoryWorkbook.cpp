#include "exchange/HistoryWorkbook.h"

#include "base/EditionTraits.h"
#include "base/OutputFile.h"
#include "base/TextCleaning.h"
#include "store/DataStore.h"
#include "store/HistoryColumns.h"
#include "store/HistoryRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Limits of the file format: characters in a cell, rows of a sheet, width of a column.
constexpr int kMaxCellCharacters = 32767;
constexpr qint64 kMaxRows = 1048576;
constexpr double kMaxColumnWidth = 255.0;
// Room beside the widest text, as a spreadsheet's own fitting leaves it.
constexpr double kColumnPadding = 1.5;
constexpr int kProgressStep = 2000;
constexpr int kTitleRow = 0;
constexpr int kHeaderRow = 1;
constexpr int kFirstDataRow = 2;

// A record's ten cells as UTF-8, each followed by a NUL (what the writer takes).
using Cells = std::array<QByteArrayView, HistoryWorkbook::kColumns>;

// A record's cells for the sheet: the list's columns, with the edition's own column made as the
// list makes it. The views stay valid during the call that receives them.
class SheetCells
{
public:
    const Cells &of(const HistoryRepository::WorkbookRow &row, EditionCode editionCode)
    {
        const QByteArrayView first[] = {row.id,       row.senderdate, row.namae1, row.address1,
                                        row.address2, row.address3,   row.tel};
        for (size_t column = 0; column < 7; ++column)
            m_cells[column] = first[column];
        // The column the list shows for this edition, not always uriage (empty outside
        // edition 10).
        m_editionColumn =
            HistoryColumns::editionText(editionCode, QString::fromUtf8(row.arrivedate),
                                        QString::fromUtf8(row.uriage), QString::fromUtf8(row.daibiki))
                .toUtf8();
        m_cells[7] = m_editionColumn;
        m_cells[8] = row.number;
        m_cells[9] = row.itemname1;
        return m_cells;
    }

private:
    Cells m_cells;
    QByteArray m_editionColumn;
};

// A workbook given up on is freed without being written.
struct WorkbookFree
{
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// The bytes of a finished temporary file into the opened target.
bool copyInto(const QString &source, OutputFile &out, QString *reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *reason = in.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            *reason = in.errorString();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            *reason = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *reason = out.errorString();
        return false;
    }
    return true;
}

} // namespace

QString HistoryWorkbook::title()
{
    return u"送付履歴"_s;
}

QStringList HistoryWorkbook::headers(EditionCode editionCode)
{
    const EditionTraits &traits = editionTraits(editionCode);
    return {u"No"_s,
            u"送付日"_s,
            u"お名前"_s,
            u"市区町村"_s,
            u"番地"_s,
            u"マンション・ビル等"_s,
            u"電話番号"_s,
            traits.historyColumn6Caption,
            traits.historyNumberShown ? u"伝票番号"_s : QString(),
            traits.historyGoodsCaption};
}

QString HistoryWorkbook::defaultFileName(const QDate &date)
{
    return u"送付履歴_"_s + date.toString(u"yyyyMMdd"_s) + u".xlsx"_s;
}

int HistoryWorkbook::displayWidth(const QString &text)
{
    return displayWidth(QByteArrayView(text.toUtf8()));
}

int HistoryWorkbook::displayWidth(QByteArrayView utf8)
{
    int widest = 0;
    int width = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++i;
        } else if (lead == '\r') {
            ++i;
        } else if (lead < 0x80) {
            width += 1;
            ++i;
        } else if (lead < 0xE0) {
            // Two bytes: up to U+07FF; Latin-1 (up to U+00FF, lead 0xC2 or 0xC3) is half width.
            width += lead <= 0xC3 ? 1 : 2;
            i += 2;
        } else if (lead < 0xF0) {
            // Three bytes: half-width katakana U+FF61..U+FF9F are EF BD A1..EF BE 9F.
            const unsigned second = i + 1 < size ? bytes[i + 1] : 0;
            const unsigned third = i + 2 < size ? bytes[i + 2] : 0;
            const bool halfWidthKana =
                lead == 0xEF && ((second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F));
            width += halfWidthKana ? 1 : 2;
            i += 3;
        } else {
            width += 2;
            i += 4;
        }
    }
    return std::max(widest, width);
}

ExportResult HistoryWorkbook::write(const DataStore &store, EditionCode editionCode,
                                    const QVector<qint64> &recordIds, const SystemPath &file,
                                    const Progress &progress)
{
    ExportResult result;
    const QString target = file.shown();
    if (recordIds.size() > kMaxRows - kFirstDataRow) {
        result.message = u"送付履歴が多すぎて1枚のシートに入りません(%1 件)。"_s.arg(recordIds.size());
        return result;
    }
    // Opened before the work: a target that cannot be written is found at once.
    OutputFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        result.message = u"ファイルに書き込めません。\n%1\n(%2)"_s.arg(target, out.errorString());
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.message = u"一時フォルダーを作成できません。\n(%1)"_s.arg(work.errorString());
        return result;
    }
    const qint64 total = 2 * qint64(recordIds.size());
    qint64 done = 0;
    auto report = [&] {
        ++done;
        return !progress || done % kProgressStep != 0 || progress(done, total);
    };

    const QString temporary = work.filePath(u"history.xlsx"_s);
    try {
        // Read-only; both passes read one snapshot, so the widths fit the rows written.
        HistoryRepository::InOrder history(store, recordIds);
        SheetCells sheetCells;

        const QStringList headings = headers(editionCode);
        std::array<int, kColumns> widths{};
        widths[0] = displayWidth(title());
        for (int column = 0; column < kColumns; ++column)
            widths[size_t(column)] = std::max(widths[size_t(column)], displayWidth(headings.at(column)));
        const bool measured = history.read([&](const HistoryRepository::WorkbookRow &record) {
            const Cells &cells = sheetCells.of(record, editionCode);
            for (size_t column = 0; column < cells.size(); ++column)
                widths[column] = std::max(widths[column], displayWidth(cells[column]));
            return report();
        });
        if (!measured) {
            result.cancelled = true;
            return result;
        }

        QByteArray tmpdir = QFile::encodeName(work.path());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir.data();
        std::unique_ptr<lxw_workbook, WorkbookFree> workbook(
            workbook_new_opt(QFile::encodeName(temporary).constData(), &options));
        if (!workbook) {
            result.message = u"ファイルを作成できません。\n%1"_s.arg(target);
            return result;
        }
        lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), title().toUtf8().constData());
        // Text format: what the user types into these columns later stays text as well.
        lxw_format *text = workbook_add_format(workbook.get());
        format_set_num_format(text, "@");
        lxw_format *bold = workbook_add_format(workbook.get());
        format_set_num_format(bold, "@");
        format_set_bold(bold);
        for (int column = 0; column < kColumns; ++column) {
            const double width = std::min(kMaxColumnWidth, widths[size_t(column)] + kColumnPadding);
            worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, text);
        }

        lxw_error error = worksheet_write_string(sheet, kTitleRow, 0, title().toUtf8().constData(), bold);
        for (int column = 0; column < kColumns && error == LXW_NO_ERROR; ++column)
            error = worksheet_write_string(sheet, kHeaderRow, lxw_col_t(column),
                                           headings.at(column).toUtf8().constData(), bold);
        lxw_row_t row = kFirstDataRow;
        const bool written = history.read([&](const HistoryRepository::WorkbookRow &record) {
            const Cells &cells = sheetCells.of(record, editionCode);
            for (size_t column = 0; column < cells.size() && error == LXW_NO_ERROR; ++column) {
                QByteArrayView cell = cells[column];
                if (cell.isEmpty())
                    continue;
                // A character XML cannot hold (it can come in through an import) would make the
                // sheet unreadable: it is left out of the cell.
                QByteArray cleaned;
                if (!IsXmlSafeUtf8(cell)) {
                    cleaned = XmlCharactersOnly(QString::fromUtf8(cell)).toUtf8();
                    cell = cleaned;
                    if (cell.isEmpty())
                        continue;
                }
                // A cell holds at most so many characters: a longer text is cut, not refused.
                if (cell.size() > kMaxCellCharacters) {
                    const QByteArray cut = QString::fromUtf8(cell).left(kMaxCellCharacters).toUtf8();
                    error = worksheet_write_string(sheet, row, lxw_col_t(column), cut.constData(), nullptr);
                } else {
                    error = worksheet_write_string(sheet, row, lxw_col_t(column), cell.data(), nullptr);
                }
            }
            ++row;
            ++result.records;
            return error == LXW_NO_ERROR && report();
        });
        if (error != LXW_NO_ERROR) {
            result.message = u"ファイルに書き込めません。\n%1\n(%2)"_s.arg(target, libraryError(error));
            return result;
        }
        if (!written) {
            result.cancelled = true;
            result.records = 0;
            return result;
        }
        error = workbook_close(workbook.release());
        if (error != LXW_NO_ERROR) {
            result.message = u"ファイルに書き込めません。\n%1\n(%2)"_s.arg(target, libraryError(error));
            result.records = 0;
            return result;
        }
    } catch (const DatabaseError &e) {
        result.databaseFailed = true;
        result.message = e.message();
        result.records = 0;
        return result;
    }

    QString reason;
    if (!copyInto(temporary, out, &reason)) {
        result.message = u"ファイルに書き込めません。\n%1\n(%2)"_s.arg(target, reason);
        result.records = 0;
        return result;
    }
    result.ok = true;
    return result;
}
