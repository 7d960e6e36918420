/*
 * Ties the main window together: the constructor gives each command object a context of pointers
 * and callbacks into the window, and connectCommands binds actions, buttons and input fields to
 * them. A slip reaches the screen in two steps: the composer takes the current SlipControls and
 * composes the slip, then redrawPreview has the preview widget draw the shared sheet. prepare
 * comes before start, because start takes the window title from the display name that prepare
 * sets. Three flags steer the flow: m_shown lets page changes refresh only once start-up is
 * through, m_previewReady tells the preview whether the slip may be drawn, and m_printDateChosen
 * stops the date from following today.
 */
#include "ui/MainWindow.h"

#include "app/HistoryModel.h"
#include "app/RecordListModel.h"
#include "app/StartupSession.h"
#include "base/Edition.h"
#include "base/EditionTraits.h"
#include "base/FileSystem.h"
#include "base/SlipSlots.h"
#include "base/TextSplit.h"
#include "layout/FormPaper.h"
#include "layout/LayoutFields.h"
#include "layout/StyleFiles.h"
#include "layout/render/PreviewMapping.h"
#include "layout/render/RenderOptions.h"
#include "layout/render/TextExtent.h"
#include "settings/OptionsFile.h"
#include "settings/PrinterSettingsFile.h"
#include "settings/WindowPlacementFile.h"
#include "slip/SlipComposer.h"
#include "slip/SlipPrintRun.h"
#include "store/DatabaseError.h"
#include "store/HistoryWriter.h"
#include "ui/CsvImportCommand.h"
#include "ui/DataExchangeCommands.h"
#include "ui/EditorCommands.h"
#include "ui/FileFormatCommands.h"
#include "ui/HistoryRecording.h"
#include "ui/HistoryView.h"
#include "ui/LayoutAdjustPanel.h"
#include "ui/MainCommands.h"
#include "ui/PreviewAdjustment.h"
#include "ui/PreviewWidget.h"
#include "ui/PrintCommands.h"
#include "ui/PrinterCalibrationGroup.h"
#include "ui/SingleSlipCommands.h"
#include "ui/WindowKeys.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Messages.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DatabaseConnectionDialog.h"
#include "ui/dialogs/SenderDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kConfirm = u"確認"_s;
const QString kZipDirectoryMissing = u"郵便番号データベースがありません"_s;
// A value still wider than its box at the smallest size: printed so, the user decides.
const QString kBandUnmarked = u"希望時間帯「%1」はこの用紙に欄がないため印刷されません。"_s;
const QString kValuesTooLong = u"枠に収まらない値があります(%1)。最小の大きさで印刷されます。"_s;
const QString kCloseToolFirst = u"CSV取込画面を先に閉じてください。"_s;
// The maker's sites; the help pages live under help/<edition word>/.
const QString kHelpSite = u"https://www.ombaro.jp/help/"_s;
const QString kHomePage = u"https://www.ombaro.jp/"_s;

// Indexes into leftPages, in tab order. recordShownSlip and showSteps compare or set the same
// pages with the plain numbers 0 and 1, so a change of the tab order has to reach those places as
// well.
constexpr int kSettingsPage = 0;
constexpr int kAdjustPage = 1;
constexpr int kRecipientPage = 2;
#ifdef Q_OS_WIN
const QString kExecutableSuffix = u".exe"_s;
#else
const QString kExecutableSuffix;
#endif
// Indexes into rightPages, counted apart from the left ones: 0 is the preview here but the
// settings page on the left.
constexpr int kPreviewPage = 0;
// The zooms "全体表示" may choose: the track bar's range up to the largest fixed zoom.
constexpr int kFitZoomMin = 10;
// Equals the last entry of the fixed zoom steps 100, 120, 150 and 200. Both limits go to
// fitZoomPercent in fittingZoom.
constexpr int kFitZoomMax = 200;
constexpr int kHistoryPage = 2;

// A button that runs a command: enabled with it, and showing its caption when asked to.
void bindButton(QAbstractButton *button, QAction *command, bool followCaption)
{
    // The command is the context object of the connection, so the lambda is dropped together with
    // the action and cannot run on a deleted one. trigger() does nothing on a disabled action.
    QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->trigger(); });
    auto sync = [button, command, followCaption] {
        button->setEnabled(command->isEnabled());
        // The ampersand marks the menu mnemonic in an action's text; the button shows the caption
        // without it, so "&Print" becomes "Print".
        if (followCaption)
            button->setText(QString(command->text()).remove(u'&'));
    };
    // QAction reports a new text and a new enabled state through the same signal, so one handler
    // keeps both in step. That is how a caption set later by setCaption reaches the button.
    QObject::connect(command, &QAction::changed, button, sync);
    // The signal reports later changes only; this first call brings the button to the command's
    // present state.
    sync();
}

} // namespace

// The order of creation matters: the form comes first because the contexts point to its widgets,
// and commands, composer, lists, print and editors come before the contexts that copy their raw
// pointers, which would otherwise be null. The callbacks capture the window and read its fields
// when they are called, so they see the controls as they are then and not as they were during
// construction.
MainWindow::MainWindow(const AppEnvironment &environment, QWidget *parent)
    : QMainWindow(parent), m_env(environment)
{
    m_form.setupUi(this);
    m_commands = std::make_unique<MainCommands>(this);
    m_composer = std::make_unique<SlipComposer>(m_env, m_sheet);
    RecipientLists::Context lists;
    lists.window = this;
    lists.form = &m_form;
    lists.commands = m_commands.get();
    lists.composer = m_composer.get();
    lists.env = &m_env;
    lists.slipControls = [this] { return slipControls(); };
    lists.redrawPreview = [this] { redrawPreview(); };
    // Brings the preview page to the front before drawing, so that a slip composed from the list
    // is seen even if the history was open.
    lists.showComposedSlip = [this] {
        showRightPage(kPreviewPage);
        redrawPreview();
    };
    lists.showRecipientPage = [this] { showLeftPage(kRecipientPage); };
    m_lists = std::make_unique<RecipientLists>(lists);
    // The panel, the preview and the adjustment receive the address of m_sheet once, here. Loading
    // another form therefore has to change m_sheet itself; a second sheet object would go
    // unnoticed by them.
    m_form.adjustPanel->setLayoutSheet(&m_sheet);
    // Works out how far the text of one layout line reaches. The line is split into its fields,
    // combined with the preview's present geometry and the printer metrics, and the right and
    // bottom edges come back as texts. Geometry and metrics are read on each call, so a new zoom
    // or printer needs no new callback.
    m_form.adjustPanel->setExtentCalc([this](const QString &line) {
        const PreviewGeometry &geometry = m_form.previewWidget->geometry();
        TextExtentInput in;
        in.face = SplitField(line, LayoutField::Face);
        in.sizeText = SplitField(line, LayoutField::Size);
        in.previewDpiX = geometry.previewDpiX;
        in.screenDpiX = m_metrics.screenDpiX;
        in.screenDpiY = m_metrics.screenDpiY;
        in.zoom = geometry.zoom;
        // A position or pitch that does not parse counts as a default FixedMm, so a half-typed
        // number still gives a result.
        in.x = FixedMm::parse(SplitField(line, LayoutField::TextX)).value_or(FixedMm());
        in.y = FixedMm::parse(SplitField(line, LayoutField::TextY)).value_or(FixedMm());
        in.pitch = FixedMm::parse(SplitField(line, LayoutField::Pitch)).value_or(FixedMm());
        // Just "1", with blanks around it allowed, means vertical text; an empty or different mode
        // is taken as not vertical.
        in.vertical = SplitField(line, LayoutField::Mode).trimmed() == u"1"_s;
        in.text = SplitField(line, LayoutField::TextValue);
        // The pair is ordered right edge first, bottom edge second; both are FixedMm texts.
        const TextExtent extent = extentCalc(in);
        return qMakePair(extent.right.toText(), extent.bottom.toText());
    });
    m_form.previewWidget->setStyleSheetSource(&m_sheet);
    m_form.previewWidget->setStyleFolder(m_env.styleFolder());
    // Both filters end in eventFilter: the preview for the double click that opens the editor, the
    // scroll area for the size changes that the fitted zoom follows.
    m_form.previewWidget->installEventFilter(this);
    m_form.previewScroll->installEventFilter(this);
    PreviewAdjustment::Context adjusting;
    adjusting.window = this;
    adjusting.sheet = &m_sheet;
    adjusting.panel = m_form.adjustPanel;
    adjusting.preview = m_form.previewWidget;
    adjusting.redraw = [this] { redrawPreview(); };
    adjusting.compose = [this] { composeCurrent(); };
    m_adjust = new PreviewAdjustment(adjusting);
    connect(m_form.previewWidget, &PreviewWidget::renderFailed, this,
            [this](const LayoutError &failure) { InfoMessage(this, kConfirm, failure.message()); });
    // The preview reports which items do not fit their boxes. The list is kept beyond the status
    // message because printNotes repeats it for the print dialog; an empty list takes the message
    // away again.
    connect(m_form.previewWidget, &PreviewWidget::fitChanged, this, [this](const QStringList &items) {
        m_unfittedItems = items;
        if (items.isEmpty())
            m_form.statusLine->clearMessage();
        else
            m_form.statusLine->showMessage(kValuesTooLong.arg(m_profile.itemCaptions(items)));
    });
    // A label of its own, so that the time band notice and the status messages do not overwrite
    // each other's text. Widgets put in with addWidget give way to a temporary message and come
    // back once it is cleared.
    m_bandNotice = new QLabel(m_form.statusLine);
    m_bandNotice->setObjectName(u"bandNotice"_s);
    m_bandNotice->setStyleSheet(u"color: #b22222;"_s);
    m_form.statusLine->addWidget(m_bandNotice);
    m_about = new AboutDialog(m_env.editionCode(), this);
    // Can be empty for an edition without a form of its own; showSteps then leaves the layout
    // controls as they are, and paperKindClicked brings the first form.
    m_layoutFileName = Edition::info(m_env.editionCode()).layoutFileName;
    m_history = new HistoryView(m_env, m_form.historyPage);
    // The history page must already have a layout from setupUi, since the view is added to it
    // without a check.
    m_form.historyPage->layout()->addWidget(m_history);
    m_history->setReuseActions(m_commands->printFromHistory, m_commands->historyToRecipient);

    CsvImportCommand::Context toolImport;
    toolImport.window = this;
    toolImport.command = m_commands->importCsv;
    // The import tool is expected in the same folder as this program, with the platform's suffix
    // for executables.
    toolImport.toolPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(u"kanpuro"_s + kExecutableSuffix);
    toolImport.handOverFolder = m_env.confFolder();
    toolImport.editionCode = m_env.editionCode();
    toolImport.store = &m_env.store();
    // An empty id stands for "no sender selected". slipControls differs here: it falls back to the
    // first sender.
    toolImport.selectedSenderId = [this] {
        const int row = selectedSenderRow();
        return row < 0 ? QString() : senderModel()->id(row);
    };
    toolImport.setToolRunning = [this](bool running) { setToolRunning(running); };
    toolImport.showRecipients = [this] { showLeftPage(kRecipientPage); };
    m_csvImport = new CsvImportCommand(toolImport, this);
    connect(toolImport.command, &QAction::triggered, m_csvImport,
            CommandGuard::slot(this, [this] { m_csvImport->start(); }));

    PrintCommands::Context print;
    print.owner = this;
    print.printer = &m_printer;
    print.composer = m_composer.get();
    // A function and not a finished set of options, because metrics, zoom, layout controls and
    // calibration change while the window lives. The print drawer and the alignment page share it
    // and so work from the same values.
    const auto printerOptions = [this] {
        return RenderOptions::forPrinter(m_metrics, previewSize(m_metrics, zoom()), m_layoutControls,
                                         m_env.styleFolder(),
                                         m_form.adjustPanel->calibrationGroup()->current());
    };
    // Kept as a member because drawPrinterPage uses it too: a page drawn that way and a page drawn
    // by the print commands go through the same function.
    m_printerDrawer = SlipPrintRun::rendererDrawer(m_renderer, printerOptions);
    print.draw = m_printerDrawer;
    SlipPrintRun::AlignmentSource alignment;
    alignment.printerOptions = printerOptions;
    alignment.paper = [this] { return AlignmentTestPage::Paper::of(m_printer.pageLayout()); };
    alignment.printerName = [this] { return m_form.adjustPanel->calibrationGroup()->printerKey(); };
    // The sample texts come from the edition's profile, which applyEditionProfile fills in after
    // construction; the lookup therefore waits until the call.
    alignment.sampleFor = [this](int number) { return m_profile.sampleText(number); };
    print.alignmentDraw = SlipPrintRun::alignmentDrawer(m_renderer, alignment);
    print.printerSettingsPath = QDir(m_env.confFolder()).filePath(m_env.settingsFileName(u"prt"_s));
    print.store = &m_env.store();
    print.printerChanged = [this] { printerChanged(); };
    print.printNotes = [this] { return printNotes(); };
    print.showStatus = [this](const QString &text) { m_form.statusLine->showMessage(text); };
    m_print = std::make_unique<PrintCommands>(print);
    EditorCommands::Context editors;
    editors.window = this;
    editors.form = &m_form;
    editors.commands = m_commands.get();
    editors.lists = m_lists.get();
    editors.folders = &m_env;
    editors.slipControls = [this] { return slipControls(); };
    editors.redrawPreview = [this] { redrawPreview(); };
    editors.showRecipientPage = [this] { showLeftPage(kRecipientPage); };
    editors.recipientPageShown = [this] { return m_form.leftPages->currentIndex() == kRecipientPage; };
    editors.applyFixedItems = [this] { applyFixedItems(); };
    // Reads the title at the time of the call, since the edition profile may rename the group
    // after construction. The form has to contain a group box with this object name, because
    // title() is called straight on the result.
    editors.recipientWord = [this] { return findChild<QGroupBox *>(u"CategoryPanel2"_s)->title(); };
    m_editors = std::make_unique<EditorCommands>(editors);
    SingleSlipCommands::Context single;
    single.window = this;
    single.form = &m_form;
    single.composer = m_composer.get();
    single.env = &m_env;
    single.lists = m_lists.get();
    single.editors = m_editors.get();
    single.slipControls = [this] { return slipControls(); };
    single.redrawPreview = [this] { redrawPreview(); };
    single.showSettingsPage = [this] {
        showRightPage(kPreviewPage);
        showLeftPage(kSettingsPage);
    };
    single.zipConversion = [this] { return m_zipConversion; };
    single.senderCaption = [this] { return m_form.senderGroup->title(); };
    m_singleSlip = std::make_unique<SingleSlipCommands>(single);

    DataExchangeCommands::Context exchange;
    exchange.owner = this;
    exchange.env = &m_env;
    // The history is read lazily. An export before the history page was ever opened reads it
    // first, so that it does not work on an empty model.
    exchange.historyIds = [this] {
        if (!m_history->model()->hasRead())
            m_history->readHistory();
        return m_history->model()->recordIds();
    };
    exchange.afterRestore = [this] { reloadAfterRestore(); };
    m_exchange = std::make_unique<DataExchangeCommands>(exchange);
    FileFormatCommands::Context formats;
    formats.owner = this;
    formats.env = &m_env;
    formats.selectedHistoryIds = [this] { return m_history->selectedRecordIds(); };
    formats.checkedRecipientIds = [this] { return printSelection().ids(); };
    // Printing on behalf of a file format takes the same path as the printRun command, but with
    // the ids handed in and the outcome returned to the caller.
    formats.printRecipients = [this](const QStringList &ids) {
        followToday();
        m_composer->setControls(slipControls());
        QString nextSequence;
        const QString recipientWord = findChild<QGroupBox *>(u"CategoryPanel2"_s)->title();
        const bool printed = m_print->printSelected(ids, recipientWord, &nextSequence);
        if (printed)
            m_form.sequenceStartEdit->setText(nextSequence);
        // The run leaves the composer on a slip of the batch; composing again puts the current one
        // back into the preview.
        composeCurrent();
        redrawPreview();
        return printed;
    };
    formats.recipientsChanged = [this] { readRecipients(); };
    // Reads the history again only if it was read before; otherwise the first use reads the new
    // rows anyway.
    formats.historyChanged = [this] {
        if (m_history->model()->hasRead())
            m_history->readHistory();
    };
    m_formats = std::make_unique<FileFormatCommands>(formats);
    m_history->setCarrierExportAction(m_commands->carrierExport);
    // Without this the window gets neither dragEnterEvent nor dropEvent.
    setAcceptDrops(true);
    connectCommands();
    m_keys =
        new WindowKeys(this, m_form, *m_commands, CommandGuard::slot(this, [this] { applyFixedItems(); }));
    // Installed on the application and not on the window, so keys are seen whichever widget has
    // the focus. The destructor has to take it off again.
    qApp->installEventFilter(m_keys);
}

// The key filter was given the commands, which are members and so are destroyed before the
// window's child objects. Removing it from the application first keeps it from handling events
// during that time.
MainWindow::~MainWindow()
{
    qApp->removeEventFilter(m_keys);
}

// Binds each command to its work. Slots that may reach a database are wrapped by guarded, and
// several inputs for one purpose lead to the same command or method, such as radio button and menu
// entry for a paper kind, so that the work is written once.
void MainWindow::connectCommands()
{
    MainCommands &c = *m_commands;
    MainWindowForm &f = m_form;
    // Commands that reach the databases end at a database error with its message.
    const auto guarded = [this](auto command) { return CommandGuard::slot(this, std::move(command)); };
    // The last argument decides who owns the caption: with true the button shows the command's
    // text and follows edition changes, with false it keeps its own.
    bindButton(f.singlePrintButton, c.printSlip, true);
    bindButton(f.runPrintButton, c.printRun, true);
    bindButton(f.previewButton, c.preview, true);
    bindButton(f.textListButton, c.textList, false);
    bindButton(f.historyButton, c.sendingHistory, true);
    bindButton(f.exitButton, c.exit, false);
    bindButton(f.senderCsvButton, c.senderCsv, true);
    bindButton(f.newRecipientButton, c.newRecipient, true);
    bindButton(f.editRecipientButton, c.editRecipient, true);
    bindButton(f.slipEditButton, c.slipEdit, false);
    // This button was bound without following the command, so its fixed caption is not overwritten
    // when the command changes.
    f.slipEditButton->setText(u"送り状編集"_s);
    f.exitButton->setToolTip(u"アプリケーションを終了します"_s);

    connect(c.exit, &QAction::triggered, this, &QWidget::close);
    // followToday runs first so that a date which changed overnight is already in the picker when
    // the preview is drawn. The controls go to the composer last, right before printing, so the
    // print works with what the window shows.
    connect(c.printSlip, &QAction::triggered, this, guarded([this] {
                followToday();
                // The slip printed is the one the preview shows: it is up behind the printer dialog.
                showRightPage(kPreviewPage);
                redrawPreview();
                m_composer->setControls(slipControls());
                m_print->printSlips();
            }));
    connect(c.printRun, &QAction::triggered, this, guarded([this] {
                followToday();
                // The composer works from the controls it was last given, so the present ones are
                // handed over before the run composes its slips.
                m_composer->setControls(slipControls());
                QString nextSequence;
                const QString recipientWord = findChild<QGroupBox *>(u"CategoryPanel2"_s)->title();
                // The sequence start moves on only if printSelected reports success; after a
                // cancelled or failed run the old number stays and can be used again.
                if (m_print->printSelected(printSelection().ids(), recipientWord, &nextSequence))
                    m_form.sequenceStartEdit->setText(nextSequence);
                // The run composed every slip of the selection: show the current one again.
                composeCurrent();
                redrawPreview();
            }));
    connect(c.pageSetup, &QAction::triggered, this, [this] { m_print->pageSetup(); });
    // Shows the current slip on the preview page first, as for a single print, and then hands the
    // controls to the composer before the test page is printed.
    connect(c.alignmentPage, &QAction::triggered, this, guarded([this] {
                followToday();
                showRightPage(kPreviewPage);
                redrawPreview();
                m_composer->setControls(slipControls());
                m_print->printAlignmentPage();
            }));
    PrinterCalibrationGroup *calibration = f.adjustPanel->calibrationGroup();
    connect(calibration, &PrinterCalibrationGroup::saveFailed, this,
            [this](const QString &message) { InfoMessage(this, kConfirm, message); });
    connect(c.exportCsv, &QAction::triggered, this, guarded([this] { m_exchange->exportAddressBook(); }));
    connect(c.senderCsv, &QAction::triggered, this, guarded([this] { m_exchange->exportSenders(); }));
    connect(c.historyWorkbook, &QAction::triggered, this, guarded([this] { m_exchange->exportHistory(); }));
    for (QAction *entry : std::as_const(c.formatEntries)) {
        // The format's id is copied into the slot while connecting, so each entry runs its own
        // format through one shared handler.
        connect(entry, &QAction::triggered, this,
                guarded([this, id = entry->data().toString()] { m_formats->run(id); }));
    }
    // From the history page its selected rows, from the list the checked recipients.
    connect(c.carrierExport, &QAction::triggered, this, guarded([this] {
                m_formats->exportCarrier(m_form.rightPages->currentIndex() == kHistoryPage
                                             ? CarrierExportDialog::Source::SelectedHistory
                                             : CarrierExportDialog::Source::CheckedRecipients);
            }));
    connect(c.backup, &QAction::triggered, this, guarded([this] { m_exchange->backup(); }));
    connect(c.restore, &QAction::triggered, this, guarded([this] { m_exchange->restore(); }));
    connect(c.styleRestore, &QAction::triggered, this, guarded([this] { styleRestore(); }));
    connect(f.writeHistoryButton, &QPushButton::clicked, this, guarded([this] { recordShownSlip(); }));
    // Refreshes even if the preview page is already in front; the command doubles as a way to
    // compose the slip anew.
    connect(c.preview, &QAction::triggered, this, guarded([this] {
                showRightPage(kPreviewPage);
                refreshPage();
            }));
    connect(c.recipientList, &QAction::triggered, this, guarded([this] { showLeftPage(kRecipientPage); }));
    // Reads the history each time the command runs, so slips recorded since the last visit appear.
    connect(c.sendingHistory, &QAction::triggered, this, guarded([this] {
                showRightPage(kHistoryPage);
                showLeftPage(kRecipientPage);
                m_history->readHistory();
            }));
    // Matched with zoomCommands by position, not by name: the second command, named
    // Actionpreview100, sets 120 %. The list must not hold more commands than there are
    // percentages here.
    const int zoomPercents[] = {100, 120, 150, 200};
    for (int i = 0; i < c.zoomCommands.size(); ++i) {
        const int percent = zoomPercents[i];
        connect(c.zoomCommands.at(i), &QAction::triggered, this, [this, percent] { setZoom(percent); });
    }
    // The percentage sits in the button's "Tag" property. A button without it would ask for 0 %,
    // since an invalid QVariant converts to 0.
    for (QPushButton *button : f.zoomButtons) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { setZoom(button->property("Tag").toInt()); });
    }
    connect(c.zoomFit, &QAction::triggered, this, &MainWindow::fitZoom);
    connect(f.zoomFitButton, &QPushButton::clicked, this, &MainWindow::fitZoom);
    connect(c.selectAll, &QAction::triggered, this, guarded([this] { selectAll(); }));
    connect(c.selectNone, &QAction::triggered, this, guarded([this] { selectCancel(); }));
    connect(c.deleteChecked, &QAction::triggered, this, guarded([this] { deleteChecked(); }));
    connect(c.pageChange, &QAction::triggered, this, guarded([this] { refreshPage(); }));

    connect(c.helpOnline, &QAction::triggered, this, [this] {
        // Edition 60 has no online help page: nothing opens.
        const QString word = editionWord();
        if (!word.isEmpty())
            openUrl(QUrl(kHelpSite + word + u"/"_s));
    });
    connect(c.helpOffline, &QAction::triggered, this, [this] {
        const QString word = editionWord();
        // Unlike the online help, an edition without a word still has a page here: "miroha" leads
        // to help/miroha/index.html, an empty word to help/index.html.
        const QString page =
            QDir(m_env.programFolder())
                .filePath(word.isEmpty() ? u"help/index.html"_s : u"help/"_s + word + u"/index.html"_s);
        if (!QFileInfo::exists(page)) {
            InfoMessage(this, kConfirm,
                        u"ヘルプファイルが見つかりません。\n"_s + QDir::toNativeSeparators(page));
            return;
        }
        openUrl(QUrl::fromLocalFile(page));
    });
    connect(c.programFolder, &QAction::triggered, this,
            [this] { openUrl(QUrl::fromLocalFile(m_env.programFolder())); });
    connect(c.workFolder, &QAction::triggered, this,
            [this] { openUrl(QUrl::fromLocalFile(m_env.workFolder())); });
    connect(c.about, &QAction::triggered, this, [this] { m_about->exec(); });
    connect(c.databaseConnection, &QAction::triggered, this, [this] {
        DatabaseConnectionDialog dialog(m_env, this);
        dialog.exec();
    });
    connect(c.homePage, &QAction::triggered, this, [this] { openUrl(QUrl(kHomePage)); });
    // Stores the choice as a number: 1 if the second option is checked, otherwise 0. mainOptions
    // and the single slip commands read this value and not the buttons.
    connect(c.zipConversion, &QAction::triggered, this,
            [this] { m_zipConversion = m_form.zipOptions.at(1)->isChecked() ? 1 : 0; });
    // clicked comes from the user only and not from setChecked, so filling in the stored options
    // does not run the command.
    for (QRadioButton *option : f.zipOptions)
        connect(option, &QRadioButton::clicked, c.zipConversion, &QAction::trigger);
    connect(c.dateFormat, &QAction::triggered, this, guarded([this] {
                composeCurrent();
                redrawPreview();
            }));
    for (QRadioButton *option : f.dateOptions)
        connect(option, &QRadioButton::clicked, c.dateFormat, &QAction::trigger);

    connect(f.adjustPanel, &LayoutAdjustPanel::redrawRequested, this, &MainWindow::redrawPreview);
    // valueChanged also fires when the program sets a value, which is why showLayoutControls
    // blocks the signals of both offset boxes.
    connect(f.offsetXBox, &QSpinBox::valueChanged, this, &MainWindow::offsetChanged);
    connect(f.offsetYBox, &QSpinBox::valueChanged, this, &MainWindow::offsetChanged);
    connect(f.copiesBox, &QSpinBox::valueChanged, this, &MainWindow::offsetChanged);
    connect(f.printDatePicker, &QDateEdit::dateChanged, this, guarded([this] {
                // dateChanged arrives for the user's choice and for setPrintDate alike; the flag
                // tells them apart, so that the program's own update does not count as a chosen
                // date. The slip's date items are renewed in both cases.
                if (!m_settingPrintDate)
                    m_printDateChosen = true;
                dateChanged();
            }));
    // Until the user chooses a date, the picker follows today, also across midnight.
    auto *dayWatch = new QTimer(this);
    // One check a minute, so an open window shows the new date within about a minute after
    // midnight.
    dayWatch->setInterval(60 * 1000);
    connect(dayWatch, &QTimer::timeout, this, guarded([this] { followToday(); }));
    dayWatch->start();
    connect(f.printDateChosenCheck, &QCheckBox::clicked, this, guarded([this] { dateChanged(); }));
    connect(f.noPrintDateCheck, &QCheckBox::clicked, this, guarded([this] { dateChanged(); }));
    // The position in the list is the paper kind, for the radio buttons here and for the menu
    // actions below. Both listen to signals that setChecked does not send, so showPaperKind can
    // mark the choice without starting another change of form.
    for (int kind = 0; kind < f.paperKinds.size(); ++kind)
        connect(f.paperKinds.at(kind), &QRadioButton::clicked, this,
                guarded([this, kind] { paperKindClicked(kind); }));
    const QList<QAction *> paperActions = c.paperKindActions();
    for (int kind = 0; kind < paperActions.size(); ++kind)
        connect(paperActions.at(kind), &QAction::triggered, this,
                guarded([this, kind] { paperKindClicked(kind); }));
    connect(f.previewOffsetCheck, &QCheckBox::clicked, this, &MainWindow::redrawPreview);
    connect(f.hiddenUpButton, &QPushButton::clicked, this, [this] {
        m_form.adjustPanel->move(LayoutAdjustPanel::Direction::Up, QGuiApplication::keyboardModifiers());
    });
    connect(f.hiddenRightButton, &QPushButton::clicked, this, [this] {
        m_form.adjustPanel->move(LayoutAdjustPanel::Direction::Right, QGuiApplication::keyboardModifiers());
    });
    connect(f.fixItemsCheck, &QCheckBox::clicked, this, guarded([this] { applyFixedItems(); }));
    // The layout header carries the left pane's width and the zoom into the next header rewrite.
    connect(f.bodySplitter, &QSplitter::splitterMoved, this,
            [this] { m_layoutControls.leftPaneWidth = m_form.leftPages->width(); });
    // The slip edit command edits the selected recipient on the recipient page, the single slip
    // on the others.
    connect(c.slipEdit, &QAction::triggered, this, guarded([this] {
                if (m_form.leftPages->currentIndex() == kRecipientPage)
                    m_editors->editSelectedRecipient();
                else
                    m_singleSlip->editSingleSlip();
            }));
    connect(c.pasteMarketplace, &QAction::triggered, this,
            guarded([this] { m_singleSlip->pasteFromClipboard(); }));
    connect(c.printFromHistory, &QAction::triggered, this,
            guarded([this] { m_singleSlip->printFromHistory(m_history->selectedRecordId()); }));
    connect(c.historyToRecipient, &QAction::triggered, this,
            guarded([this] { m_singleSlip->historyToRecipient(m_history->selectedRecordId()); }));
    // Adjusting by mouse is active only while its page is in front. The refresh goes through the
    // pageChange command and so gets its database guard; until m_shown is set at the end of
    // showSteps, page changes during start-up compose nothing.
    connect(f.leftPages, &QTabWidget::currentChanged, this, [this](int index) {
        m_adjust->setActive(index == kAdjustPage);
        if (m_shown)
            m_commands->pageChange->trigger();
    });
}

// ---------------------------------------------------------------------------------------------
// Creation, first showing, closing.

bool MainWindow::prepare(QString *error)
{
    // Missing folders are the one failure that ends the preparation; the caller gets the reason in
    // error.
    if (!m_env.prepareFolders(error))
        return false;
    // Files that could not be seeded are reported, but the preparation goes on.
    if (!m_env.unseededFiles().isEmpty())
        InfoMessage(this, kConfirm, m_env.unseededMessage());
    // Hints show on a lime background.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 0));
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);
    // Set here for editions without a profile, since applyEditionProfile sets the name only for
    // those that have one. showSteps later copies it into the window title.
    QGuiApplication::setApplicationDisplayName(Edition::info(m_env.editionCode()).title);
    applyEditionProfile(m_env.editionCode());
    loadBanner(m_form.searchBand, Edition::info(m_env.editionCode()).bannerFile);
    return true;
}

// Turns the one common form into the edition's own: names, icon and logo first, then captions,
// visibility and heights by control name, and last what is derived from them, such as the groups
// of the top band and the texts built with the recipient word.
void MainWindow::applyEditionProfile(EditionCode code)
{
    m_profile = EditionProfile::forEdition(code);
    const EditionInfo &edition = Edition::info(code);
    const QDir images(QDir(m_env.programFolder()).filePath(u"images"_s));
    if (m_profile.hasProfile) {
        QGuiApplication::setApplicationDisplayName(edition.title);
        const QIcon icon(images.filePath(edition.iconFile));
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
        // A logo higher than 40 pixels is scaled down with its proportions kept, so 200 x 80
        // becomes 100 x 40; a lower one stays as it is and is not enlarged.
        if (auto *logo = findChild<QLabel *>(m_profile.logoImage)) {
            const QPixmap pixmap(images.filePath(edition.logoFile));
            logo->setPixmap(pixmap.height() > 40 ? pixmap.scaledToHeight(40, Qt::SmoothTransformation)
                                                 : pixmap);
            logo->setVisible(true);
        }
    }
    // Has to come before the title of CategoryPanel2 is read further down, because the search hint
    // and the history command are worded with the edition's caption.
    for (const EditionProfile::Caption &caption : m_profile.captions)
        setCaption(caption.control, caption.text);
    for (const EditionProfile::Visibility &shown : m_profile.visibility)
        setShown(shown.control, shown.visible);
    // applyOptions passes the same flag on in negated form when the stored options are applied
    // later.
    if (m_profile.clearYenMark)
        m_form.yenMarkCheck->setChecked(false);
    for (const EditionProfile::MinimumHeight &height : m_profile.minimumHeights) {
        if (auto *w = findChild<QWidget *>(height.control))
            w->setMinimumHeight(height.pixels);
    }
    m_form.adjustPanel->applyProfile(m_profile);
    if (!m_profile.hasProfile) {
        // Edition 60 has no form of its own: it opens one through the paper kinds; no print-date
        // items.
        for (const QString &control :
             {u"Label11"_s, u"Label19"_s, u"DateTimePicker1"_s, u"Label40"_s, u"CheckBox2"_s})
            setShown(control, false);
        setShown(u"RadioGroup2"_s, true);
    }
    // Edition 40's forms come in four kinds: chosen from their own menu.
    m_commands->menu(u"PaperKindMenu"_s)->menuAction()->setVisible(code == EditionCode::Tegiru);
    // Groups of the top band whose every control the edition hides are not shown at all.
    m_form.dateGroup->setVisible(!m_form.printDatePicker->isHidden());
    // isHidden and not isVisible: the window has not been shown yet at this point, so isVisible
    // would be false for each control, while isHidden tells only what was hidden on purpose.
    m_form.paperGroup->setVisible(!m_form.paperKindGroup->isHidden());
    const QString recipientWord = findChild<QGroupBox *>(u"CategoryPanel2"_s)->title();
    m_form.addressSearch->setPlaceholderText(recipientWord + u"検索"_s);
    m_commands->historyToRecipient->setText(EditionProfile::historyToRecipientCaption(recipientWord));
    // The history page's button names the command.
    setCaption(u"Button7"_s, EditionProfile::historyToRecipientCaption(recipientWord));
}

// Looks the name up among the commands, then the menus, then the window's widgets, and the first
// match wins. Changing a command is enough for buttons bound with bindButton, which take the new
// text over.
void MainWindow::setCaption(const QString &control, const QString &text)
{
    if (QAction *a = m_commands->action(control)) {
        a->setText(text);
        return;
    }
    if (QMenu *m = m_commands->menu(control)) {
        m->setTitle(text);
        return;
    }
    // The window's own controls first: its dialogs reuse some designer names.
    QWidget *w = centralWidget()->findChild<QWidget *>(control);
    // A name the form does not have is passed over, so a profile may list it without harm.
    if (!w)
        return;
    // A page's caption belongs to the tab widget and not to the page, so pages are recognised
    // before the type checks below. indexOf gives -1 for a widget that is not a page.
    for (QTabWidget *pages : {m_form.leftPages, m_form.rightPages}) {
        const int index = pages->indexOf(w);
        if (index >= 0) {
            pages->setTabText(index, text);
            return;
        }
    }
    // Group boxes carry a title, buttons and labels a text; a widget of another kind keeps what it
    // shows.
    if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
}

// Works on widgets below the central widget only; commands and menus are not touched, and an
// unknown name changes nothing.
void MainWindow::setShown(const QString &control, bool visible)
{
    if (QWidget *w = centralWidget()->findChild<QWidget *>(control))
        w->setVisible(visible);
}

namespace {

// The window's part of the shared start-up: every settings or layout problem is shown and the
// start goes on without what could not be read.
class WindowStartupSteps : public StartupSession::Steps
{
public:
    // The owner and the four functions must be set before the session runs: the overrides call
    // them without a check, and an empty std::function throws when called.
    QWidget *owner = nullptr;
    std::function<void()> afterPrinterSettings;
    std::function<void()> afterOptions;
    std::function<void(const AppEnvironment::DatabaseState &)> afterDatabases;
    std::function<void()> beforeLayoutOpens;

    // The answer is true for each step, so no problem reported this way ends the start. The
    // message is passed by reference, and the added sentence stays in the caller's text.
    bool carryOn(StartupSession::Step step, QString &problem) override
    {
        // Edition 60 has no form of its own: its forms open from the paper kinds.
        if (step == StartupSession::Step::NoLayoutFile)
            problem += u"\n「用紙の種類」で用紙を選んでください。"_s;
        InfoMessage(owner, kConfirm, problem);
        return true;
    }
    void printerSettingsRead() override { afterPrinterSettings(); }
    void optionsRead() override { afterOptions(); }
    void databasesReady(const AppEnvironment::DatabaseState &state) override { afterDatabases(state); }
    void beforeLayout() override { beforeLayoutOpens(); }
};

} // namespace

// Slots have CommandGuard for this, but start is called directly and needs its own catch. Only
// DatabaseError becomes a message with the result false; other exceptions pass through.
bool MainWindow::start(QString *error)
{
    // Start-up runs before the event loop: a database file without its tables ends the start
    // with the message instead of the process.
    try {
        return showSteps(error);
    } catch (const DatabaseError &e) {
        *error = e.message();
        return false;
    }
}

// Sets the form to a known state, lets the shared start-up read settings, databases and layout
// with the callbacks below, and then composes the first slip, places the window and fills the
// recipient list. The result is false only if the session itself ends the start.
bool MainWindow::showSteps(QString *error)
{
    MainWindowForm &f = m_form;
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setPrintDate(m_today());
    f.yenMarkCheck->setChecked(false);
    f.noHistoryCheck->setChecked(false);
    f.rightPages->tabBar()->hide();
    f.rightPages->setCurrentIndex(kPreviewPage);
    // The adjust page. m_shown is still false, so this page change does not try to compose a slip
    // before there are databases and a layout.
    f.leftPages->setCurrentIndex(1);

    WindowStartupSteps steps;
    steps.owner = this;
    // The printer's settings as values for the shared steps, made current on the printer after
    // the printer-settings step and again after the layout brought its paper.
    PrinterSetup printerSetup = printerSetupOf(m_printer);
    const auto makePrinterCurrent = [this, &printerSetup] {
        // Compares first, so that a printer whose settings are already right is not set again.
        if (printerSetup != printerSetupOf(m_printer))
            applyPrinterSetup(printerSetup, m_printer);
    };
    // The printer takes over the settings before printerChanged reads its metrics; the other way
    // round the preview would be measured for the old paper. Holding makePrinterCurrent by
    // reference is fine because the session runs within this function.
    steps.afterPrinterSettings = [this, &makePrinterCurrent] {
        makePrinterCurrent();
        printerChanged();
    };
    steps.afterOptions = [this] { applyOptions(m_options); };
    steps.afterDatabases = [this](const AppEnvironment::DatabaseState &state) {
        for (const QString &repair : state.repairs)
            InfoMessage(this, kConfirm, repair);
        // A damaged directory is reported with its reason; a missing one with the usual message.
        if (state.zipDirectoryMissing)
            InfoMessage(this, kConfirm,
                        state.zipDirectoryProblem.isEmpty() ? kZipDirectoryMissing
                                                            : state.zipDirectoryProblem);
        // The sender list is filled before the sender dialog and the single slip editor, which
        // come after it, are told to load.
        readSenders();
        m_editors->senderDialog()->dataRead();
        m_singleSlip->loadEditor();
    };
    // Gives the composer the sender and options known by now, before the layout is opened.
    steps.beforeLayoutOpens = [this] { m_composer->setControls(slipControls()); };
    // What the session reads lands in these objects, so the callbacks above can take it from
    // printerSetup and m_options.
    StartupSession startup(m_env, {printerSetup, m_options, m_sheet, m_layoutControls, *m_composer});
    if (!startup.run(steps, error))
        return false;
    makePrinterCurrent();
    // The printers' own corrections; a value that cannot be used is said once and left at its default.
    const QString calibrationProblem =
        f.adjustPanel->calibrationGroup()->load(PrinterCalibrationFile::pathFor(m_env));
    if (!calibrationProblem.isEmpty())
        InfoMessage(this, kConfirm, calibrationProblem);
    if (!m_layoutFileName.isEmpty())
        showLayoutControls();
    showPaperKind(StyleFiles::paperKindOf(m_layoutFileName));
    f.adjustPanel->clearSelection();
    setPrintDate(m_today());
    // A new session starts without a chosen date, whatever the start-up did to the picker; from
    // here on it follows today.
    m_printDateChosen = false;
    f.printDateChosenCheck->setChecked(false);
    m_zipConversion = f.zipOptions.at(1)->isChecked() ? 1 : 0;
    // The layout is loaded by now, so the preview may draw. The first slip is composed with an
    // empty id, which stands for the single slip.
    m_previewReady = true;
    m_composer->setControls(slipControls());
    m_composer->compose(QString());
    // A single-slip or window file that cannot be used is said once; its defaults apply.
    if (!m_composer->singleSlipProblem().isEmpty())
        InfoMessage(this, kConfirm, m_composer->singleSlipProblem());
    const QList<QAction *> zoomEntries = m_commands->zoomEntries();
    for (int i = 0; i < zoomEntries.size(); ++i)
        zoomEntries.at(i)->setChecked(i == 1);
    WindowPlacement placement;
    QString placementProblem;
    if (!WindowPlacementFile::read(QDir(m_env.iniFolder()).filePath(m_env.settingsFileName(u"xml"_s)),
                                   &placement, &placementProblem))
        InfoMessage(this, kConfirm, placementProblem);
    // Only the position is taken from the stored placement; the size is set to 1366 x 768 below.
    move(placement.left, placement.top);
    readRecipients();
    // Set before printerChanged, because zoom() reads the slider and the preview's geometry is
    // worked out from it.
    f.zoomSlider->setValue(110);
    printerChanged();
    resize(1366, 768);
    // A screen with less room than that beside its panels shows the window maximised instead
    // of cutting its right and bottom edge off; the stored position is kept for larger screens.
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The window needs 16 pixels more in width and 40 more in height than its size. A screen
        // of 1366 pixels falls short of 1382 and gets a maximised window; an available area of
        // 1920 x 1040 is enough.
        if (room.width() < 1366 + 16 || room.height() < 768 + 40)
            setWindowState(windowState() | Qt::WindowMaximized);
        // Asks for the whole window to fit, not just its corner: stored at left 1000 on a screen
        // 1920 wide, it would reach to 2366 and is moved to the top left.
        if (!room.contains(QRect(pos(), size())))
            move(room.topLeft());
    }
    f.rightPages->setCurrentIndex(kPreviewPage);
    // An empty address book opens on the recipient list, whose hint says how to fill it.
    if (recipientModel()->rowCount() == 0)
        f.leftPages->setCurrentIndex(kRecipientPage);
    // Set before the refresh: from now on page changes refresh by themselves, and this one call
    // makes up for those skipped so far.
    m_shown = true;
    refreshPage();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // Options and layout are written only once the close is certain, whereas mayClose has already
    // stored the placement.
    saveOnClose();
    event->accept();
}

// Answers whether the window may close and stores its placement on the way. While the CSV import
// tool is running the close is refused with a message.
bool MainWindow::mayClose()
{
    const bool refused = m_toolRunning;
    if (refused)
        InfoMessage(this, kConfirm, kCloseToolFirst);
    // The placement is kept whether the close goes ahead or not.
    WindowPlacement placement;
    // move() places the frame's corner, so the frame's corner is stored. With the inner position
    // the window would shift by the height of its title bar from one start to the next.
    const QRect frame = frameGeometry();
    placement.left = frame.left();
    placement.top = frame.top();
    placement.width = width();
    placement.height = height();
    WindowPlacementFile::write(QDir(m_env.iniFolder()).filePath(m_env.settingsFileName(u"xml"_s)),
                               WindowPlacementFile::rootNameFor(m_env.programFileName()), placement);
    return !refused;
}

// A failed write is reported but does not stop the close, and the layout is still saved if the
// options could not be.
void MainWindow::saveOnClose()
{
    QString problem;
    if (!OptionsFile::write(QDir(m_env.confFolder()).filePath(m_env.settingsFileName(u"conf"_s)),
                            mainOptions(), &problem))
        InfoMessage(this, kConfirm, problem);
    // The layout keeps the offsets and the values of the last slip.
    if (!StyleFiles::styleSave(m_sheet, &problem))
        InfoMessage(this, kConfirm, problem);
}

// The one place where the window's inputs become the values a slip is composed from; composing,
// printing and recording go through it. With no sender selected the first one in the list is used.
SlipControls MainWindow::slipControls() const
{
    const int sender = selectedSenderRow();
    SlipControls controls = m_form.slipControls(senderModel()->id(sender < 0 ? 0 : sender));
    // A window left open overnight prints and records today, not the day it was started.
    if (!m_printDateChosen)
        controls.printDate = m_today();
    return controls;
}

void MainWindow::setPrintDate(const QDate &date)
{
    // setDate sends dateChanged before it returns, so the flag is up exactly while the handler
    // runs.
    m_settingPrintDate = true;
    m_form.printDatePicker->setDate(date);
    m_settingPrintDate = false;
}

// Leaves a date the user chose alone. The comparison avoids setting the picker while the day is
// still the same, which matters because this runs every minute.
void MainWindow::followToday()
{
    if (!m_printDateChosen && m_form.printDatePicker->date() != m_today())
        setPrintDate(m_today());
}

// Replaces the source of today's date. The function must not be empty, since it is called without
// a check; the picker follows at the next followToday.
void MainWindow::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
}

MainOptions MainWindow::mainOptions() const
{
    return m_form.mainOptions(m_zipConversion);
}

void MainWindow::applyOptions(const MainOptions &options)
{
    m_form.applyOptions(options, !m_profile.clearYenMark);
}

// The signals stay blocked because offsetChanged reads both boxes at once. With new offsets 3 and
// 5 and both boxes at 0, setting X would call it, store the old 0 as the Y offset, and the 5 would
// be lost before it was shown.
void MainWindow::showLayoutControls()
{
    const QSignalBlocker x(m_form.offsetXBox);
    const QSignalBlocker y(m_form.offsetYBox);
    m_form.offsetXBox->setValue(m_layoutControls.offsetXMm);
    m_form.offsetYBox->setValue(m_layoutControls.offsetYMm);
    m_form.statusLayoutPath->setText(QDir::toNativeSeparators(m_sheet.layoutPath()));
}

void MainWindow::offsetChanged()
{
    m_layoutControls.offsetXMm = m_form.offsetXBox->value();
    m_layoutControls.offsetYMm = m_form.offsetYBox->value();
    // An empty sheet has no header to write to; the offsets then stay in m_layoutControls until a
    // form is loaded.
    if (!m_sheet.isEmpty())
        StyleFiles::headerWrite(m_sheet, m_layoutControls);
    redrawPreview();
}

void MainWindow::printerChanged()
{
    // Reads the metrics again before anything is drawn, since geometry, zoom and text extents are
    // based on them.
    m_metrics = printerRead(m_printer, logicalDpiX(), logicalDpiY());
    m_form.adjustPanel->calibrationGroup()->showPrinter(m_printerKey(m_printer));
    // Other paper needs another fitting zoom. applyZoom sets the geometry and redraws itself, so
    // nothing is left to do after it.
    if (m_zoomFits) {
        applyZoom(fittingZoom());
        return;
    }
    m_form.previewWidget->setGeometryFor(m_metrics, zoom());
    redrawPreview();
}

void MainWindow::setPrinterKey(std::function<QString(const QPrinter &)> keyOf)
{
    m_printerKey = std::move(keyOf);
    // Shows the calibration again at once, so the panel does not keep the values found under the
    // old key.
    m_form.adjustPanel->calibrationGroup()->showPrinter(m_printerKey(m_printer));
}

// Chooses what the current slip is by the left page: the selected recipient on the recipient page,
// on the adjust page the same if a row is selected, otherwise the single slip. It does not redraw
// on its own; its callers in this class call redrawPreview afterwards.
void MainWindow::composeCurrent()
{
    if (m_form.leftPages->currentIndex() == kRecipientPage) {
        composeSelectedRecipient();
        return;
    }
    // Adjusting shows a real slip: the recipient selected in the list, else the single slip.
    if (m_form.leftPages->currentIndex() == kAdjustPage && selectedRecipientRow() >= 0) {
        m_lists->composeSelectedRecipient(SlipComposer::Source::Recipient);
        return;
    }
    m_composer->setControls(slipControls());
    m_composer->compose(QString());
}

// Renews only the parts of the slip that depend on the date; the slip is not composed again, so
// its other values stay.
void MainWindow::dateChanged()
{
    m_composer->setControls(slipControls());
    m_composer->applyDatePrinting();
    m_composer->applyDateItems();
    redrawPreview();
}

void MainWindow::paperKindClicked(int kind)
{
    // paperSelect updates m_layoutFileName, so the old name is kept to tell afterwards whether
    // another form was really opened.
    const QString formBefore = m_layoutFileName;
    showPaperKind(kind);
    m_composer->setControls(slipControls());
    StyleFiles::Hooks hooks;
    // A freshly loaded form has its date items filled in right after loading. They come from the
    // controls, which is why those are set before.
    hooks.afterLoad = [this](StyleSheet &) { m_composer->applyDateItems(); };
    QString problem;
    // Stays false until the form, its paper and the geometry belong together; printerChanged
    // redraws in between and would otherwise show a half-changed state.
    m_previewReady = false;
    // The undo steps refer to lines of the form that is about to be replaced. styleRestore drops
    // them for the same reason.
    m_form.adjustPanel->forgetUndo();
    if (!StyleFiles::paperSelect(m_sheet, kind, m_layoutFileName, m_env, m_layoutControls, hooks, &problem))
        InfoMessage(this, kConfirm, problem);
    // Another form brings its paper; the printer, its source and calibration stay (edition 60
    // opens its first form here). The stored settings are not rewritten: the print dialog names
    // a stored paper that differs from the form's.
    if (m_layoutFileName != formBefore || !QFileInfo::exists(PrinterSettingsFile::pathFor(m_env)))
        preparePrinterForLayout(m_printer, m_layoutFileName, m_layoutControls.landscape);
    showLayoutControls();
    printerChanged();
    m_previewReady = true;
    composeCurrent();
    redrawPreview();
}

// Brings the layout back to its restored state. The edition's printer settings in the conf folder
// are removed first, and the success message comes only after the restored slip has been redrawn.
void MainWindow::styleRestore()
{
    StyleFiles::Hooks hooks;
    hooks.afterLoad = [this](StyleSheet &) { m_composer->applyDateItems(); };
    QString problem;
    DeleteByMask(m_env.confFolder(), m_env.settingsFileName(u"prt"_s));
    m_form.adjustPanel->forgetUndo();
    // Ends here on failure, unlike a change of paper kind, which goes on with what the sheet
    // holds.
    if (!StyleFiles::restoreStyleData(m_sheet, m_layoutFileName, m_env, m_layoutControls, hooks, &problem)) {
        InfoMessage(this, kConfirm, problem);
        return;
    }
    showLayoutControls();
    printerChanged();
    composeCurrent();
    redrawPreview();
    InfoMessage(this, kConfirm, StyleFiles::restoredMessage());
}

// Collects what the user should know before printing: a stored paper that differs from the form's,
// and values too long for their boxes. An empty list means there is nothing to mention.
QStringList MainWindow::printNotes() const
{
    QStringList notes;
    const std::optional<QPageLayout> stored =
        PrinterSettingsFile::storedPage(PrinterSettingsFile::pathFor(m_env));
    const std::optional<FormPaper> form = factoryFormPaper(m_layoutFileName);
    // The note needs both sides: without a stored page, or for a form whose factory paper is not
    // known, there is nothing to compare.
    if (stored && form && !isFormPaper(*stored, m_layoutFileName)) {
        notes.append(
            u"保存されている用紙設定 %1 は、この用紙の %2 と異なります。下の用紙サイズで印刷します。"_s.arg(
                paperCaption(stored->pageSize(), stored->orientation()),
                paperCaption(form->pageSize, form->orientation)));
    }
    // The items come from the preview's last report, so they describe the slip drawn last.
    // printSlip redraws before printing for this reason too.
    if (!m_unfittedItems.isEmpty())
        notes.append(kValuesTooLong.arg(m_profile.itemCaptions(m_unfittedItems)));
    return notes;
}

void MainWindow::recordShownSlip()
{
    // Read once, so that the date and the setting for leaving it out belong to the same moment.
    // The recorded texts are those of the composed slip.
    const SlipControls controls = slipControls();
    HistoryRecording::recordShownSlip(
        this, m_composer->values().texts(), m_form.leftPages->currentIndex() == 0, m_env.editionCode(),
        HistoryWriter::sendingDate(controls.printDate, controls.datePrintingOff), m_env.store());
}

void MainWindow::reloadAfterRestore()
{
    // The checked ids belong to the database before the restore and could stand for other records
    // now, so they go before the lists are read again.
    clearPrintSelection();
    readSenders();
    readRecipients();
    m_history->readHistory();
    refreshPage();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    redrawPreview();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Maximising and restoring arrive as a change of window state; the preview is drawn anew for
    // them as it is for a resize.
    if (event->type() == QEvent::WindowStateChange)
        redrawPreview();
}

// ---------------------------------------------------------------------------------------------
// Pages, preview, small commands.

void MainWindow::refreshPage()
{
    // Keeps the preview from drawing while the list is reloaded. It is set back before composing,
    // so that a redraw coming from there already shows the slip.
    m_previewReady = false;
    const QString banner = Edition::info(m_env.editionCode()).bannerFile;
    if (m_form.leftPages->currentIndex() == kRecipientPage) {
        m_lists->reloadRecipients();
        loadBanner(m_form.previewBand, banner);
        loadBanner(m_form.searchBand, banner);
        m_previewReady = true;
        m_lists->composeSelectedRecipient();
    } else {
        // The pages without the recipient list use a common banner; if the image is not there,
        // loadBanner draws a gradient.
        loadBanner(m_form.previewBand, u"bar1.bmp"_s);
        m_previewReady = true;
        composeCurrent();
    }
    redrawPreview();
}

void MainWindow::applyFixedItems()
{
    // Fixing off: the slip shows the current recipient's own items again, not the items of
    // the last slip composed while fixing was off.
    if (!m_form.fixItemsCheck->isChecked()) {
        composeCurrent();
        redrawPreview();
        return;
    }
    // The fixed items are taken over from the controls, so the composer needs the present ones
    // first.
    m_composer->setControls(slipControls());
    m_composer->applyFixedItems();
    redrawPreview();
}

void MainWindow::showLeftPage(int index)
{
    // QTabWidget reports only a real change of page, so a page that is already in front has to be
    // refreshed by hand.
    if (m_form.leftPages->currentIndex() == index)
        refreshPage();
    else
        m_form.leftPages->setCurrentIndex(index); // the page change runs the refresh
}

void MainWindow::showRightPage(int index)
{
    m_form.rightPages->setCurrentIndex(index);
}

void MainWindow::loadBanner(QWidget *band, const QString &fileName)
{
    const QString path = QDir(m_env.programFolder()).filePath(u"images/"_s + fileName);
    // An edition without a banner, or with its image missing, gets a plain gradient, so the band
    // is not left empty.
    if (fileName.isEmpty() || !QFileInfo::exists(path)) {
        band->setStyleSheet(u"#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3d5a80,"
                            " stop:1 #98c1d9); }"_s.arg(band->objectName()));
        return;
    }
    // The rule is tied to the band's object name, so widgets inside the band do not take over the
    // image. Both values go into one arg call, so a percent sign in the path is not mistaken for a
    // placeholder.
    band->setStyleSheet(
        u"#%1 { border-image: url(\"%2\") 0 0 0 0 stretch stretch; }"_s.arg(band->objectName(), path));
}

void MainWindow::setZoom(int percent)
{
    // Changed before applyZoom, which reads the flag to decide which menu entries are checked.
    // Choosing a fixed zoom ends the fitting until fitZoom is called again.
    m_zoomFits = false;
    applyZoom(percent);
}

void MainWindow::fitZoom()
{
    m_zoomFits = true;
    applyZoom(fittingZoom());
}

// The margin is the widget's size less the paper's. With a view of 800 x 600, a widget of 420 x
// 620 and paper of 400 x 600, the margin is 20 x 20 and 780 x 580 is left for the form.
// maximumViewportSize leaves scroll bars out, so bars showing at the old zoom do not shrink the
// result.
int MainWindow::fittingZoom() const
{
    // The preview widget keeps a small margin around the paper.
    const QSize room = m_form.previewScroll->maximumViewportSize() -
                       (m_form.previewWidget->size() - m_form.previewWidget->geometry().paperSize);
    return fitZoomPercent(m_metrics, room, kFitZoomMin, kFitZoomMax);
}

void MainWindow::applyZoom(int percent)
{
    // The slider holds the zoom that zoom() returns, so it is set before anything is drawn. The
    // copy in m_layoutControls goes into the layout header when that is next written.
    m_form.zoomSlider->setValue(percent);
    m_layoutControls.zoomPercent = percent;
    m_form.previewWidget->setGeometryFor(m_metrics, percent);
    // Matched with the zoom entries by position, so there must not be more entries than steps. At
    // 110 % none is checked; while fitting, none is checked even if the result happens to be 120.
    const QList<int> steps = {100, 120, 150, 200};
    const QList<QAction *> entries = m_commands->zoomEntries();
    for (int i = 0; i < entries.size(); ++i)
        entries.at(i)->setChecked(!m_zoomFits && steps.at(i) == percent);
    m_commands->zoomFit->setChecked(m_zoomFits);
    redrawPreview();
}

int MainWindow::zoom() const
{
    return m_form.zoomSlider->value();
}

QString MainWindow::drawPrinterPage(QPainter &painter, const StyleSheet &sheet, int dpiX, int dpiY)
{
    return m_printerDrawer(&painter, sheet, dpiX, dpiY);
}

void MainWindow::redrawPreview()
{
    ++m_redraws;
    PreviewWidget *preview = m_form.previewWidget;
    // The offsets are always handed over; the check box decides whether the preview applies them.
    preview->setOffsets(m_form.offsetXBox->value(), m_form.offsetYBox->value(),
                        m_form.previewOffsetCheck->isChecked());
    preview->setPreviewReady(m_previewReady);
    preview->redraw();
    // A stored band the form has no box for is kept, prints no mark and is named here.
    const QString band = m_composer->values().value(SlipSlots::TimeBand);
    // Until the preview is ready, the composer's values may belong to a slip that is being
    // replaced, so no notice is given.
    const bool unmarked = m_previewReady && timeBandLeftUnmarked(m_env.editionCode(), band);
    // (The status line shows and hides its labels itself around messages: an empty text is none.)
    m_bandNotice->setText(unmarked ? kBandUnmarked.arg(band) : QString());
}

// Marks the kind in the menu and in the radio buttons. Since setChecked sends neither triggered
// nor clicked, paperKindClicked can call this without calling itself again.
void MainWindow::showPaperKind(int kind)
{
    const QList<QAction *> actions = m_commands->paperKindActions();
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setChecked(i == kind);
    for (int i = 0; i < m_form.paperKinds.size(); ++i)
        m_form.paperKinds.at(i)->setChecked(i == kind);
}

QString MainWindow::editionWord() const
{
    // "miroha" for miroha_xe2; edition 60 has no pages of its own.
    if (m_env.editionCode() == EditionCode::Izumaro)
        return QString();
    QString word = Edition::info(m_env.editionCode()).programName;
    // Takes off the four characters "_xe2", so a program name has to end in a suffix of that
    // length for the help folder to match.
    word.chop(4);
    return word;
}

void MainWindow::openUrl(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        InfoMessage(this, kConfirm, u"開けませんでした。\n"_s + url.toDisplayString());
}

// ---------------------------------------------------------------------------------------------
// Mouse details of the preview.

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag that carries order files is accepted; for others the window gets no drop.
    if (!FileFormatCommands::orderFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // Copied into the list now because the event and its data are gone by the time the delayed
    // import runs.
    const QStringList files = FileFormatCommands::orderFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The dialog opens once the drop has ended, so the file manager is not kept waiting.
    QTimer::singleShot(0, this, CommandGuard::slot(this, [this, files] { m_formats->importOrders(files); }));
}

// A double click on the preview opens the slip editor and is used up by the true result; other
// events go on to their widget. A resize changes the zoom only if the fitting value differs from
// the present one, so that a size change caused by applyZoom itself does not go round in circles.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick && watched == m_form.previewWidget) {
        m_commands->slipEdit->trigger();
        return true;
    }
    // "全体表示" keeps the whole form in view as the pane changes size (window or splitter).
    if (type == QEvent::Resize && watched == m_form.previewScroll && m_zoomFits && fittingZoom() != zoom())
        applyZoom(fittingZoom());
    return false;
}
