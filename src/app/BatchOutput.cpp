#include "app/BatchOutput.h"

#include "app/AppEnvironment.h"
#include "app/CommandLine.h"
#include "app/EditionProfile.h"
#include "app/OutputTarget.h"
#include "app/StartupSession.h"
#include "base/OutputFile.h"
#include "base/TextCleaning.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/PageImage.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/StyleRenderer.h"
#include "settings/MainOptions.h"
#include "settings/PrinterCalibrationFile.h"
#include "settings/PrinterSetup.h"
#include "slip/PdfFilePageSink.h"
#include "slip/SlipComposer.h"
#include "slip/SlipPrintRun.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseError.h"
#include "store/HistoryBatch.h"
#include "store/HistoryWriter.h"
#include "store/RecipientRepository.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The zoom the window starts with; the preview's resolution at it sets the line widths.
constexpr int kStartZoomPercent = 110;

// The window's state after its start-up, without the window: the shared start-up steps, where
// every problem ends the run.
class BatchSession : private StartupSession::Steps
{
public:
    BatchSession(AppEnvironment &env, QTextStream &warnings)
        : m_env(env), m_warnings(warnings), m_composer(env, m_sheet),
          m_startup(env, {m_printer, m_options, m_sheet, m_layout, m_composer})
    {
    }

    // layoutFile: a layout file of the style folder to use instead of the edition's own.
    bool start(QString *error, const QString &layoutFile = QString())
    {
        m_startup.useLayout(layoutFile);
        if (!m_env.prepareFolders(error) || !m_startup.run(*this, error))
            return false;
        m_metrics = printerRead(m_printer.pageLayout, m_printer.resolution, m_printer.resolution, 96, 96);
        m_geometry = previewSize(m_metrics, kStartZoomPercent);
        // PDF files take the calibration kept for PDF output; a value that cannot be used is
        // said once and left at its default, as with the other settings files.
        QString problem;
        if (!PrinterCalibrationFile::read(PrinterCalibrationFile::pathFor(m_env), &m_calibrations, &problem))
            m_warnings << OneLine(problem) << Qt::endl;
        return true;
    }

    // The calibration every page of a PDF file is printed with.
    PrinterCalibration calibration() const { return m_calibrations.value(PrinterCalibrationFile::pdfKey()); }

    SlipComposer &composer() { return m_composer; }
    // The page every PDF file of the run is made of, at its resolution.
    const PrinterSetup &printer() const { return m_printer; }
    const DeviceMetrics &metrics() const { return m_metrics; }
    const MainOptions &options() const { return m_options; }

    // The printer's render pass at the page's resolution.
    SlipPrintRun::Drawer printerDrawer()
    {
        return SlipPrintRun::rendererDrawer(m_renderer, [this] {
            return RenderOptions::forPrinter(m_metrics, m_geometry, m_layout, m_env.styleFolder(),
                                             calibration());
        });
    }

    // The data numbers of the values the last page drawn could not fit into their boxes.
    const QStringList &unfittedItems() const { return m_renderer.unfittedItems(); }

    // The alignment test page's render pass, as the printer "PDFファイル".
    SlipPrintRun::Drawer alignmentDrawer()
    {
        SlipPrintRun::AlignmentSource source;
        source.printerOptions = [this] {
            return RenderOptions::forPrinter(m_metrics, m_geometry, m_layout, m_env.styleFolder(),
                                             calibration());
        };
        source.paper = [this] { return AlignmentTestPage::Paper::of(m_printer.pageLayout); };
        source.printerName = [] { return PrinterCalibrationFile::pdfKey(); };
        source.sampleFor = [profile = EditionProfile::forEdition(m_env.editionCode())](int number) {
            return profile.sampleText(number);
        };
        return SlipPrintRun::alignmentDrawer(m_renderer, source);
    }

    // The preview's render pass into an image of the printable area.
    QString drawImage(QImage *image, int dpi)
    {
        PageImageRequest request;
        request.dpi = dpi;
        request.offsetInPreview = m_options.previewLocate;
        request.styleFolder = m_env.styleFolder();
        std::optional<LayoutError> failure;
        *image = renderPage(m_sheet, m_metrics, m_layout, request, &failure, &m_renderer);
        return failure ? failure->message() : QString();
    }

    // Every recipient id of the address book in the list's order.
    QStringList allRecipientIds() { return m_env.store().recipients().ids(); }

private:
    bool carryOn(StartupSession::Step step, QString &problem) override
    {
        // A settings file that cannot be used counts as missing, as in the window: said once on
        // stderr, and the run goes on with the defaults.
        if (step == StartupSession::Step::PrinterSettings || step == StartupSession::Step::Options) {
            m_warnings << OneLine(problem) << Qt::endl;
            return true;
        }
        if (step == StartupSession::Step::NoLayoutFile)
            problem += u"--layout で指定してください。"_s;
        return false;
    }

    void optionsRead() override
    {
        const bool yenMarkShown = !EditionProfile::forEdition(m_env.editionCode()).clearYenMark;
        m_composer.setControls(SlipControls::fromOptions(m_options, yenMarkShown));
        m_composer.setSequenceNumber(sequenceNumberOf(m_options.seqNumber).value_or(0));
    }

    AppEnvironment &m_env;
    QTextStream &m_warnings;
    StyleSheet m_sheet;
    LayoutControls m_layout;
    MainOptions m_options;
    // A PDF file's page: no printer (which would ask the print system for its default) is made
    // for files.
    PrinterSetup m_printer;
    SlipComposer m_composer;
    StartupSession m_startup;
    StyleRenderer m_renderer;
    DeviceMetrics m_metrics;
    PreviewGeometry m_geometry;
    PrinterCalibrations m_calibrations;
};

// A leading zero names the same recipient as the list shows it: "007" is "7".
QString normalisedId(const QString &id)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    return ok ? QString::number(number) : id;
}

// Ids of the list that the address book does not hold, in the list's order.
QStringList missingIds(const QStringList &wanted, const QStringList &existing)
{
    const QSet<QString> known(existing.cbegin(), existing.cend());
    QStringList missing;
    for (const QString &id : wanted) {
        if (!known.contains(id) && !missing.contains(id))
            missing.append(id);
    }
    return missing;
}

// An output name the run must not write to: its line on err and the exit code, else Success.
int refusedOutput(const AppEnvironment &env, const CommandLine &line, QTextStream &err)
{
    const QString refusal = OutputTarget::refusal(line.outputFile, env);
    if (refusal.isEmpty())
        return BatchOutput::Success;
    err << refusal << Qt::endl;
    return BatchOutput::BadArguments;
}

// The shared start-up of a run: Success, or its line on err and the exit code.
int startSession(BatchSession &session, const CommandLine &line, QTextStream &err)
{
    QString error;
    if (session.start(&error, line.layoutFile))
        return BatchOutput::Success;
    err << OneLine(error) << Qt::endl;
    return BatchOutput::StartupFailed;
}

QString placeholderSenderWarning(qsizetype slips, const QStringList &ids)
{
    QString text =
        u"注意: 送り主が「会社名1」などの仮の名前のまま、または登録されていない送り状が %1 枚あります"_s.arg(
            slips);
    // A few IDs are enough to find the cause; a whole book would bury the line.
    constexpr qsizetype kNamed = 20;
    if (!ids.isEmpty())
        text += u"(宛先ID %1%2)"_s.arg(ids.mid(0, kNamed).join(u','),
                                       ids.size() > kNamed ? u" ほか %1 件"_s.arg(ids.size() - kNamed)
                                                           : QString());
    return text + u"。そのまま出力します。"_s;
}

} // namespace

int BatchOutput::runPdf(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (const int refused = refusedOutput(env, line, err); refused != Success)
        return refused;
    try {
        BatchSession session(env, err);
        if (const int failed = startSession(session, line, err); failed != Success)
            return failed;
        SlipComposer &composer = session.composer();

        QStringList ids;
        const bool continuous = line.allRecipients || !line.recipientIds.isEmpty();
        if (continuous) {
            const QStringList all = session.allRecipientIds();
            if (line.allRecipients) {
                ids = all;
            } else {
                for (const QString &id : line.recipientIds)
                    ids.append(normalisedId(id));
                const QStringList missing = missingIds(ids, all);
                if (!missing.isEmpty()) {
                    err << u"宛先IDが見つかりません: %1"_s.arg(missing.join(u',')) << Qt::endl;
                    return UnknownRecipient;
                }
            }
            if (ids.isEmpty()) {
                err << u"印刷する宛先がありません(住所録が空です)。"_s << Qt::endl;
                return UnknownRecipient;
            }
        }

        // No question on the command line: the slips without a real sender are named on err and
        // printed as they are (the exit code stays).
        const QStringList withoutSender = continuous ? composer.slipsWithoutRealSender(ids) : QStringList();
        if (!withoutSender.isEmpty())
            err << placeholderSenderWarning(withoutSender.size(), withoutSender) << Qt::endl;

        // A malformed members file is not written into: the run stops before its first page.
        if (!line.noHistory) {
            const QString damaged = DatabaseCheck::quickCheck(env.store().membersPath());
            if (!damaged.isEmpty()) {
                err << OneLine(damaged) << u" PDFも履歴も作成していません。"_s << Qt::endl;
                return DatabaseFailed;
            }
        }

        const PrinterSetup &printer = session.printer();
        PdfFilePageSink sink(line.outputFile, printer.pageLayout, printer.resolution);
        // The history is committed first, its rows marked as waiting for the PDF, and the PDF
        // put in place right after (a rename): a run killed before the commit leaves neither,
        // one killed in the instant between the two leaves marked rows, which the next start
        // removes when the PDF is not there (PendingOutput).
        if (!line.noHistory)
            sink.deferPublish();
        // The files stay open for the whole run, and the history writes on the members
        // connection the slips are read from: each page's row goes into the run's one
        // transaction as the page completes, so nothing of a slip is kept beyond its page.
        const SlipComposer::DatabasesKeptOpen keptOpen(composer);
        std::optional<HistoryBatch> history;
        if (!line.noHistory) {
            const SlipControls &c = composer.controls();
            history.emplace(composer.store(), env.editionCode(),
                            HistoryWriter::sendingDate(c.printDate, c.datePrintingOff));
        }
        int pages = 0;
        int recorded = 0;
        QStringList refusals;
        // Set when the database refused a row: the run stops before its next slip and leaves
        // neither PDF nor history.
        QString historyFailure;
        const auto pageDone = [&](const SlipValues &values) {
            ++pages;
            if (!history || !historyFailure.isEmpty())
                return;
            const HistoryWriteResult write = history->write(values.texts());
            if (write.written) {
                ++recorded;
                return;
            }
            const QString where =
                u"%1ページ目 ID %2"_s.arg(QString::number(pages), values.value(SlipValues::RecipientId));
            if (write.databaseFailed)
                historyFailure = u"履歴に記録できませんでした(%1): %2 PDFも履歴も作成していません。"_s.arg(
                    where, OneLine(write.message));
            else
                refusals.append(u"履歴に記録できませんでした(%1): %2"_s.arg(where, OneLine(write.message)));
        };
        SlipPrintRun::Result result;
        // A value too long for its box even at the smallest size is printed so and named by its
        // item's caption after the run (the exit code stays that of the run).
        const SlipPrintRun::Drawer pageDrawer = session.printerDrawer();
        const EditionProfile profile = EditionProfile::forEdition(env.editionCode());
        QStringList overflows;
        const SlipPrintRun::Drawer drawer = [&](QPainter *painter, const StyleSheet &sheet, int dpiX,
                                                int dpiY) {
            const QString problem = pageDrawer(painter, sheet, dpiX, dpiY);
            if (painter && problem.isEmpty() && !session.unfittedItems().isEmpty()) {
                const QString id = composer.values().value(SlipValues::RecipientId);
                overflows.append(u"枠に収まらない値を最小の大きさで印刷しました(%1ページ目%2): %3"_s.arg(
                    QString::number(pages + 1), id.isEmpty() ? QString() : u" ID "_s + id,
                    profile.itemCaptions(session.unfittedItems())));
            }
            return problem;
        };
        if (continuous) {
            result = SlipPrintRun::printSelected(
                composer, ids, sink, drawer, [&](int, const SlipValues &values) { pageDone(values); },
                [&](int, int) { return historyFailure.isEmpty(); });
        } else {
            composer.controls().recipientPage = false;
            composer.compose(QString());
            // As in the window: a single-slip file that cannot be used is said, and the slip is
            // printed from empty values.
            if (!composer.singleSlipProblem().isEmpty())
                err << OneLine(composer.singleSlipProblem()) << Qt::endl;
            if (composer.composedWithoutRealSender())
                err << placeholderSenderWarning(1, {}) << Qt::endl;
            result = SlipPrintRun::printSlips(composer, sink, drawer, 1);
            if (result.ok)
                pageDone(composer.values());
        }
        if (!result.ok) {
            const QString where = continuous && result.jobStarted
                                      ? u"%1件目(ID %2)で失敗しました: "_s.arg(
                                            QString::number(result.failedIndex + 1), result.failedId)
                                      : QString();
            err << OneLine(where + result.error) << u" PDFは作成していません。"_s << Qt::endl;
            return OutputFailed;
        }
        if (!historyFailure.isEmpty()) {
            err << historyFailure << Qt::endl;
            return DatabaseFailed;
        }

        const int refused = int(refusals.size());
        for (const QString &refusal : std::as_const(refusals))
            err << refusal << Qt::endl;
        if (history) {
            QString error;
            QByteArray output = line.outputFile.bytes();
            if (!output.startsWith('/'))
                output = QFile::encodeName(QDir::currentPath()) + '/' + output;
            if (!history->markOutput(output, sink.fileIdentity(), &error) || !history->commit(&error)) {
                err << u"履歴に記録できませんでした: %1 PDFも履歴も作成していません。"_s.arg(OneLine(error))
                    << Qt::endl;
                return DatabaseFailed;
            }
            if (!sink.publish(&error)) {
                QString undoError;
                if (!history->undo(&undoError))
                    error += u" "_s + undoError;
                err << OneLine(error) << Qt::endl;
                return OutputFailed;
            }
            // A mark that stays is cleared by the next start, which finds this PDF in place.
            history->outputPlaced(&error);
        }
        for (const QString &overflow : std::as_const(overflows))
            err << overflow << Qt::endl;
        out << u"%1 に %2 ページを出力しました。"_s.arg(line.outputFile.shown(), QString::number(pages));
        if (!line.noHistory)
            out << u"履歴に %1 件記録しました。"_s.arg(recorded);
        out << Qt::endl;
        return refused > 0 ? HistoryIncomplete : Success;
    } catch (const DatabaseError &e) {
        // Start-up reports its own database errors; this one came later, in the run.
        err << OneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
}

int BatchOutput::runPng(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (const int refused = refusedOutput(env, line, err); refused != Success)
        return refused;
    try {
        BatchSession session(env, err);
        if (const int failed = startSession(session, line, err); failed != Success)
            return failed;
        SlipComposer &composer = session.composer();
        if (!line.recipientId.isEmpty()) {
            const QString id = normalisedId(line.recipientId);
            const qsizetype position = session.allRecipientIds().indexOf(id);
            if (position < 0) {
                err << u"宛先IDが見つかりません: %1"_s.arg(id) << Qt::endl;
                return UnknownRecipient;
            }
            // As a click on the row would: the sequence number is the row's position.
            composer.controls().recipientPage = true;
            composer.setSequenceNumber(int(position) + 1);
            composer.compose(id);
        } else {
            composer.controls().recipientPage = false;
            composer.compose(QString());
        }

        QImage image;
        const QString drawError = session.drawImage(&image, line.dpi);
        if (!drawError.isEmpty()) {
            err << OneLine(drawError) << Qt::endl;
            return OutputFailed;
        }
        OutputFile file(line.outputFile);
        QImageWriter writer(&file, "png");
        bool written = file.open(QIODevice::WriteOnly);
        QString reason = written ? QString() : file.errorString();
        if (written && !writer.write(image)) {
            written = false;
            reason = file.failed() ? file.errorString() : writer.errorString();
        }
        if (written && !file.commit()) {
            written = false;
            reason = file.errorString();
        }
        if (!written) {
            err << u"PNGファイル %1 に書き込めません(%2)。"_s.arg(line.outputFile.shown(), OneLine(reason))
                << Qt::endl;
            return OutputFailed;
        }
        out << u"%1 に伝票を出力しました(%2 x %3 ピクセル、%4 dpi)。"_s.arg(
                   line.outputFile.shown(), QString::number(image.width()), QString::number(image.height()),
                   QString::number(line.dpi))
            << Qt::endl;
        return Success;
    } catch (const DatabaseError &e) {
        // Start-up reports its own database errors; this one came later, in the run.
        err << OneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
}

int BatchOutput::runTestPage(AppEnvironment &env, const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (const int refused = refusedOutput(env, line, err); refused != Success)
        return refused;
    try {
        BatchSession session(env, err);
        if (const int failed = startSession(session, line, err); failed != Success)
            return failed;
        // The form's items with the single slip's values, samples where it has none.
        SlipComposer &composer = session.composer();
        composer.controls().recipientPage = false;
        composer.compose(QString());
        const PrinterSetup &printer = session.printer();
        PdfFilePageSink sink(line.outputFile, printer.pageLayout, printer.resolution);
        const SlipPrintRun::Result result =
            SlipPrintRun::printSlips(composer, sink, session.alignmentDrawer(), 1);
        if (!result.ok) {
            err << OneLine(result.error) << u" PDFは作成していません。"_s << Qt::endl;
            return OutputFailed;
        }
        const PrinterCalibration c = session.calibration();
        out << u"%1 に位置合わせテストページを出力しました(プリンタ補正 %2: 左右 %3 mm、上下 %4 mm、倍率 %5‰／%6‰)。"_s
                   .arg(line.outputFile.shown(), PrinterCalibrationFile::pdfKey(), c.offsetX.toText(),
                        c.offsetY.toText(), QString::number(c.scaleXPermille),
                        QString::number(c.scaleYPermille))
            << Qt::endl;
        return Success;
    } catch (const DatabaseError &e) {
        err << OneLine(e.message()) << Qt::endl;
        return DatabaseFailed;
    }
}
