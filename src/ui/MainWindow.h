#pragma once

#include "app/AppEnvironment.h"
#include "app/EditionProfile.h"
#include "app/PrintSelection.h"
#include "layout/LayoutControls.h"
#include "layout/StyleSheet.h"
#include "layout/render/DeviceMetrics.h"
#include "layout/render/StyleRenderer.h"
#include "settings/MainOptions.h"
#include "settings/PrinterCalibrationFile.h"
#include "slip/PrinterSetupApply.h"
#include "slip/SlipControls.h"
#include "slip/SlipPrintRun.h"
#include "ui/MainWindowForm.h"
#include "ui/RecipientLists.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>

#include <functional>
#include <memory>

class EditorCommands;
class FileFormatCommands;
class SingleSlipCommands;
class DataExchangeCommands;
class HistoryView;
class MainCommands;
class PreviewAdjustment;
class PrintCommands;
class SlipComposer;
class QAction;
class QLabel;
class QTableView;
class AboutDialog;
class CsvImportCommand;
class WindowKeys;

// The main window: every command of the program runs inside its lifetime. It holds the layout
// in use, the print selection and the two lists; the controls are the form's.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const AppEnvironment &environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Creation: folders and seeding, then the edition profile. False with a message in Japanese
    // when the program cannot run (a data folder that cannot be created or written).
    bool prepare(QString *error);
    // First showing, in its fixed order. False when the databases are unusable.
    bool start(QString *error);
    // Applies the edition profile to the controls (once, from prepare).
    void applyEditionProfile(EditionCode code);

    const AppEnvironment &environment() const { return m_env; }
    const EditionProfile &profile() const { return m_profile; }
    MainCommands *commands() const { return m_commands.get(); }
    DataExchangeCommands *dataCommands() const { return m_exchange.get(); }
    MainWindowForm &form() { return m_form; }
    StyleSheet &layoutSheet() { return m_sheet; }
    const PrintSelection &printSelection() const { return m_lists->printSelection(); }
    RecordListModel *recipientModel() const { return m_lists->recipientModel(); }
    RecordListModel *senderModel() const { return m_lists->senderModel(); }
    int recipientSortState() const { return m_lists->recipientSortState(); }
    int senderSortState() const { return m_lists->senderSortState(); }
    // The sequence number the next composition prints.
    qint64 sequenceNumber() const { return m_lists->sequenceNumber(); }
    SlipComposer &composer() { return *m_composer; }
    // The printer every print command of the window uses, as the window created it.
    QPrinter &printer() { return m_printer; }
    PrintCommands &printCommands() { return *m_print; }
    // How the printer in use is named for its calibration (calibrationKeyOf;
    // tests give PDF printers names of their own).
    void setPrinterKey(std::function<QString(const QPrinter &)> keyOf);
    HistoryView *historyView() const { return m_history; }
    EditorCommands *editors() const { return m_editors.get(); }
    SingleSlipCommands *singleSlip() const { return m_singleSlip.get(); }
    // The controls composition and printing read, as they stand.
    SlipControls slipControls() const;
    // Until the user chooses a print date, the picker (and every slip) follows today.
    void followToday();
    bool printDateChosen() const { return m_printDateChosen; }
    // Where "today" comes from (tests move it).
    void setClock(std::function<QDate()> today);
    // The options file's values, as the controls stand.
    MainOptions mainOptions() const;
    // 0: put the prefecture into an address converted from a postal code; 1: do not.
    int zipConversion() const { return m_zipConversion; }
    bool previewReady() const { return m_previewReady; }
    // Set while the CSV import tool runs: closing is refused meanwhile.
    void setToolRunning(bool running) { m_toolRunning = running; }
    bool toolRunning() const { return m_toolRunning; }
    CsvImportCommand *csvImport() const { return m_csvImport; }
    // The File menu's file formats, order files dropped on the window, the carriers' files.
    FileFormatCommands *fileFormats() const { return m_formats.get(); }

    // The lists (RecipientLists does the work).
    void readRecipients() { m_lists->readRecipients(); }
    void readSenders() { m_lists->readSenders(); }
    void syncCheckMarks() { m_lists->syncCheckMarks(); }
    void composeSelectedRecipient() { m_lists->composeSelectedRecipient(); }
    void selectSender(int senderId) { m_lists->selectSender(senderId); }
    void selectAll() { m_lists->selectAll(); }
    void selectCancel() { m_lists->selectCancel(); }
    void deleteChecked() { m_lists->deleteChecked(); }
    // After a restore: the selection names recipients of the data that was replaced.
    void clearPrintSelection() { m_lists->clearPrintSelection(); }
    void senderFilter() { m_lists->senderFilter(); }
    // Selects a recipient row (-1: none) without composing twice.
    void selectRecipientRow(int row) { m_lists->selectRecipientRow(row); }
    int selectedRecipientRow() const { return m_lists->selectedRecipientRow(); }
    int selectedSenderRow() const { return m_lists->selectedSenderRow(); }
    // Refreshes the page shown on the left (the recipient list is read again) and the preview.
    void refreshPage();

    // Preview zoom in percent; checks the matching menu entry.
    void setZoom(int percent);
    int zoom() const;
    // "全体表示": the zoom at which the whole form fits the preview pane, kept fitting while
    // the window changes size until another zoom is chosen.
    void fitZoom();
    bool zoomFits() const { return m_zoomFits; }
    PreviewAdjustment *previewAdjustment() const { return m_adjust; }
    void redrawPreview();
    // Draws a page for the printer as printing does: the printer's resolution, the whole-form
    // offset always applied, nothing of the preview's (frame, sample text). Empty, or the fault.
    QString drawPrinterPage(QPainter &painter, const StyleSheet &sheet, int dpiX, int dpiY);
    // Number of redraw requests so far (for checks of what triggers a redraw).
    int redrawCount() const { return m_redraws; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // One or two files dropped on the window: "注文ファイルの取り込み".
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool showSteps(QString *error);
    void connectCommands();
    void showLeftPage(int index);
    void showRightPage(int index);
    void loadBanner(QWidget *band, const QString &fileName);
    void applyFixedItems();
    void applyOptions(const MainOptions &options);
    void showLayoutControls();
    void applyZoom(int percent);
    int fittingZoom() const;
    void offsetChanged();
    void printerChanged();
    void composeCurrent();
    void dateChanged();
    void setPrintDate(const QDate &date);
    void paperKindClicked(int kind);
    // Checks the menu entry and the radio button of a paper kind (-1: none).
    void showPaperKind(int kind);
    void styleRestore();
    void recordShownSlip();
    // What the print dialog says before printing: a stored paper that is not the form's, values
    // too long for their boxes (by their captions).
    QStringList printNotes() const;
    void reloadAfterRestore();
    bool mayClose();
    void saveOnClose();
    void openUrl(const QUrl &url);
    QString editionWord() const;
    void setCaption(const QString &control, const QString &text);
    void setShown(const QString &control, bool visible);

    AppEnvironment m_env;
    EditionProfile m_profile;
    MainWindowForm m_form;
    std::unique_ptr<MainCommands> m_commands;
    StyleSheet m_sheet;
    QString m_layoutFileName;
    QStringList m_unfittedItems; // data numbers of the preview's values too long for their boxes
    LayoutControls m_layoutControls;
    MainOptions m_options;
    // Every page drawn at the printer's own resolution, never the screen's.
    QPrinter m_printer{QPrinter::HighResolution};
    DeviceMetrics m_metrics;
    StyleRenderer m_renderer;
    SlipPrintRun::Drawer m_printerDrawer;
    std::unique_ptr<SlipComposer> m_composer;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<DataExchangeCommands> m_exchange;
    std::unique_ptr<FileFormatCommands> m_formats;
    // After the composer: goes first, with its connections.
    std::unique_ptr<RecipientLists> m_lists;
    // After the lists: its dialogs read them.
    std::unique_ptr<EditorCommands> m_editors;
    std::unique_ptr<SingleSlipCommands> m_singleSlip;
    HistoryView *m_history = nullptr;
    AboutDialog *m_about = nullptr;
    QLabel *m_bandNotice = nullptr; // in the status line: a time band the form cannot mark
    CsvImportCommand *m_csvImport = nullptr;
    WindowKeys *m_keys = nullptr;
    PreviewAdjustment *m_adjust = nullptr;
    int m_zipConversion = 0;
    int m_redraws = 0;
    bool m_previewReady = false;
    bool m_toolRunning = false;
    bool m_shown = false;
    bool m_zoomFits = false;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    std::function<QString(const QPrinter &)> m_printerKey = &calibrationKeyOf;
    bool m_printDateChosen = false;
    bool m_settingPrintDate = false;
};
