/*
 * Builds the widget tree of the main window in code and carries values between its controls and
 * two plain structs. setupUi creates the controls and fills the form's pointers and lists, so it
 * has to run before the other methods, which use those pointers without checking them.
 * slipControls takes a snapshot of what composing and printing a slip need. mainOptions and
 * applyOptions are a pair for the stored options: the first reads the controls into a struct, the
 * second puts such a struct back. Positions in the lists and tab order carry meaning here, so
 * reordering widgets can change values as well as looks.
 */
#include "ui/MainWindowForm.h"

#include "settings/MainOptions.h"
#include "slip/SlipControls.h"
#include "ui/LayoutAdjustPanel.h"
#include "ui/PreviewWidget.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned to a
// member in one expression. The object name is what style sheet selectors and findChild go by, so
// changing one can break a lookup without a compile error.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The Expanding vertical policy lets a button fill the height it is given, such as the two grid
// rows the print buttons span; 60 x 30 is the least it shrinks to.
QToolButton *bandButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(60, 30);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
}

// The Maximum horizontal policy keeps a group no wider than its contents ask for, so spare width
// in the band goes to the stretch before the exit button.
QGroupBox *bandGroup(QWidget *parent, const QString &name, const QString &title)
{
    auto *group = named(new QGroupBox(title, parent), name);
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return group;
}

// Common set-up of the sender and recipient tables: read-only, one whole row selected at a time.
// No model is set here, so whoever sets one also has to deal with the columns.
QTableView *reportList(QWidget *parent, const QString &name)
{
    auto *view = named(new QTableView(parent), name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    // Without wrapping, a long value stays on one line, which the fixed row height of 22 pixels
    // set below depends on.
    view->setWordWrap(false);
    view->setAlternatingRowColors(true);
    view->setToolTip(u"クリックするとプレビューされます"_s);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(22);
    // Header clicks are reported, but the view's own sorting is not switched on and the indicator
    // is hidden, so sorting is left to whoever handles the click.
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSortIndicatorShown(false);
    // With this policy the view shows no menu itself; it emits customContextMenuRequested, and a
    // handler has to open the menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

} // namespace

// Call once per form: a second call would build a second set of widgets and redirect the pointers
// to it. The widgets end up owned by their Qt parents, finally the window, so the form's pointers
// must not be deleted by hand and are valid no longer than the window's children are.
void MainWindowForm::setupUi(QMainWindow *window)
{
    window->setObjectName(u"ftegiru"_s);
    // Child widgets inherit this font; a style sheet further down that asks for bold changes the
    // weight and keeps the rest.
    QFont font(u"メイリオ"_s);
    font.setPointSize(9);
    window->setFont(font);
    auto *central = new QWidget(window);
    central->setObjectName(u"centralWidget"_s);
    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top band: print, whole-form position, display, date, paper, exit, sequence number.
    topBand = named(new QFrame(central), u"GradBox1"_s);
    // The rules select by object name, so they work as long as the frame is called GradBox1. The
    // selector also keeps the gradient and the bottom border on the frame itself instead of on
    // every widget inside it.
    topBand->setStyleSheet(
        u"#GradBox1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6e4f2);"
        " border-bottom: 1px solid #9fb6cf; }"
        " #GradBox1 QGroupBox { font-weight: bold; }"_s);
    auto *band = new QHBoxLayout(topBand);
    band->setContentsMargins(4, 2, 4, 4);
    band->setSpacing(4);
    for (const QString &name :
         {u"imageSenbaru"_s, u"ImageMiroha"_s, u"ImageDokari"_s, u"ImageTegiru"_s, u"ImageWanoke"_s}) {
        auto *logo = named(new QLabel(topBand), name);
        // A hidden widget takes no room in a layout, so the band looks as if there were no logos
        // until one is shown. The list keeps the order of the names above.
        logo->hide();
        band->addWidget(logo, 0, Qt::AlignVCenter);
        logos.append(logo);
    }

    auto *printGroup = bandGroup(topBand, u"GroupBox1"_s, u"印刷"_s);
    auto *printGrid = new QGridLayout(printGroup);
    printGrid->setContentsMargins(6, 2, 6, 4);
    printGrid->setSpacing(4);
    singlePrintButton = bandButton(printGroup, u"SpeedButton1"_s, u"単票印刷"_s);
    runPrintButton = bandButton(printGroup, u"SpeedButton2"_s, u"連票印刷"_s);
    copiesBox = named(new QSpinBox(printGroup), u"NumberEdit1"_s);
    // The range comes before any value, because a spin box clamps what it is given: its default
    // maximum is 99, and a larger number of copies would be cut to that.
    copiesBox->setRange(1, 1000);
    copiesBox->setValue(1);
    // Both buttons span two rows, with the caption and the copies box stacked between them in
    // column 1.
    printGrid->addWidget(singlePrintButton, 0, 0, 2, 1);
    printGrid->addWidget(new QLabel(u"枚数(単票時)"_s, printGroup), 0, 1);
    printGrid->addWidget(copiesBox, 1, 1);
    printGrid->addWidget(runPrintButton, 0, 2, 2, 1);
    band->addWidget(printGroup);

    auto *offsetGroup = bandGroup(topBand, u"GroupBox2"_s, u"全体位置調整"_s);
    auto *offsetGrid = new QGridLayout(offsetGroup);
    offsetGrid->setContentsMargins(6, 2, 6, 4);
    offsetGrid->setSpacing(4);
    offsetXBox = named(new QSpinBox(offsetGroup), u"ofxbox"_s);
    offsetYBox = named(new QSpinBox(offsetGroup), u"ofybox"_s);
    // Both offsets are whole millimetres from -300 to 300; a value set from code outside that
    // range is clamped, not refused.
    for (QSpinBox *offset : {offsetXBox, offsetYBox}) {
        offset->setRange(-300, 300);
        offset->setMinimumWidth(54);
    }
    previewOffsetCheck = named(new QCheckBox(u"全体位置も\n反映させる"_s, offsetGroup), u"previewOpt1"_s);
    offsetGrid->addWidget(new QLabel(u"左右位置(mm)"_s, offsetGroup), 0, 0);
    offsetGrid->addWidget(offsetXBox, 0, 1);
    offsetGrid->addWidget(new QLabel(u"上下位置(mm)"_s, offsetGroup), 1, 0);
    offsetGrid->addWidget(offsetYBox, 1, 1);
    offsetGrid->addWidget(previewOffsetCheck, 0, 2, 2, 1);
    // These two buttons are children of the group but are not put into its grid, so showing them
    // would also need a place for them.
    hiddenUpButton = named(new QPushButton(u"↑"_s, offsetGroup), u"Button29"_s);
    hiddenRightButton = named(new QPushButton(u"→"_s, offsetGroup), u"Button30"_s);
    hiddenUpButton->hide();
    hiddenRightButton->hide();
    band->addWidget(offsetGroup);

    auto *viewGroup = bandGroup(topBand, u"GroupBox3"_s, u"表示"_s);
    auto *viewRow = new QHBoxLayout(viewGroup);
    viewRow->setContentsMargins(6, 2, 6, 4);
    viewRow->setSpacing(4);
    previewButton = bandButton(viewGroup, u"SpeedButton3"_s, u"プレビュー"_s);
    textListButton = bandButton(viewGroup, u"SpeedButton4"_s, u"通信欄リスト"_s);
    historyButton = bandButton(viewGroup, u"SpeedButton5"_s, u"送付履歴"_s);
    viewRow->addWidget(previewButton);
    viewRow->addWidget(textListButton);
    viewRow->addWidget(historyButton);
    band->addWidget(viewGroup);

    dateGroup = bandGroup(topBand, u"GroupBox4"_s, u"日付指定"_s);
    auto *dateGrid = new QGridLayout(dateGroup);
    dateGrid->setContentsMargins(6, 2, 6, 4);
    dateGrid->setSpacing(4);
    printDateHiddenLabel = named(new QLabel(dateGroup), u"Label40"_s);
    printDateLabel = named(new QLabel(u"指定した日付で印刷する"_s, dateGroup), u"Label19"_s);
    // Although hidden below, this box has to exist and be kept up to date: slipControls reads its
    // state as printDateChecked.
    printDateChosenCheck = named(new QCheckBox(dateGroup), u"DateTimePicker1Checked"_s);
    printDatePicker = named(new QDateEdit(dateGroup), u"DateTimePicker1"_s);
    printDatePicker->setCalendarPopup(true);
    printDatePicker->setDisplayFormat(u"yyyy/MM/dd"_s);
    noPrintDateCheck = named(new QCheckBox(u"印刷しない"_s, dateGroup), u"CheckBox2"_s);
    dateGrid->addWidget(printDateLabel, 0, 0, 1, 3);
    dateGrid->addWidget(printDatePicker, 1, 0, 1, 2);
    dateGrid->addWidget(noPrintDateCheck, 1, 2);
    printDateHiddenLabel->hide();
    // The picker has no check mark of its own for the user: the date prints unless "印刷しない"
    // is checked, and a box that changes nothing printed would only mislead.
    printDateChosenCheck->hide();
    band->addWidget(dateGroup);

    paperGroup = bandGroup(topBand, u"GroupBox5"_s, u"用紙の種類"_s);
    auto *paperRow = new QHBoxLayout(paperGroup);
    paperRow->setContentsMargins(4, 2, 4, 2);
    paperKindLabel = named(new QLabel(paperGroup), u"Label11"_s);
    // A group box of their own makes the radio buttons siblings, and Qt then allows one checked
    // button among them. None is checked here, so no paper kind is chosen until other code does
    // it.
    paperKindGroup = named(new QGroupBox(paperGroup), u"RadioGroup2"_s);
    auto *paperGrid = new QGridLayout(paperKindGroup);
    paperGrid->setContentsMargins(2, 2, 2, 2);
    const QStringList paperNames = {u"元払1"_s, u"代引1"_s, u"元払2"_s, u"代引2"_s};
    // The grid fills column by column: index 0 goes to row 0, column 0; index 1 to row 1, column
    // 0; index 2 to row 0, column 1; index 3 to row 1, column 1. The position in paperKinds is
    // thus the position in paperNames, not the reading order across a row.
    for (int i = 0; i < paperNames.size(); ++i) {
        auto *radio = new QRadioButton(paperNames.at(i), paperKindGroup);
        paperGrid->addWidget(radio, i % 2, i / 2);
        paperKinds.append(radio);
    }
    paperRow->addWidget(paperKindLabel);
    paperRow->addWidget(paperKindGroup);
    band->addWidget(paperGroup);

    bandSeparator = named(new QFrame(topBand), u"Bevel3"_s);
    bandSeparator->setFrameShape(QFrame::VLine);
    bandSeparator->setFrameShadow(QFrame::Sunken);
    band->addWidget(bandSeparator);

    auto *sequenceGroup = bandGroup(topBand, u"GroupBox6"_s, u"連番"_s);
    auto *sequenceGrid = new QGridLayout(sequenceGroup);
    sequenceGrid->setContentsMargins(6, 2, 6, 4);
    sequenceGrid->setSpacing(4);
    sequencePrintCheck = named(new QCheckBox(u"連番を印刷(品名4)"_s, sequenceGroup), u"CheckBox7"_s);
    sequencePrefixEdit = named(new QLineEdit(u"SEQ."_s, sequenceGroup), u"LabeledEdit1"_s);
    // A plain line edit without a validator: slipControls and mainOptions hand on the text as
    // typed, so code that needs a number must cope with empty or non-numeric text.
    sequenceStartEdit = named(new QLineEdit(u"1"_s, sequenceGroup), u"LabeledEdit2"_s);
    sequencePrefixEdit->setFixedWidth(56);
    sequenceStartEdit->setFixedWidth(48);
    sequenceGrid->addWidget(sequencePrintCheck, 0, 0, 1, 2);
    sequenceGrid->addWidget(new QLabel(u"HEADER"_s, sequenceGroup), 1, 0);
    sequenceGrid->addWidget(sequencePrefixEdit, 1, 1);
    sequenceGrid->addWidget(new QLabel(u"初期番号"_s, sequenceGroup), 1, 2);
    sequenceGrid->addWidget(sequenceStartEdit, 1, 3);
    // Overrides the 4 pixels set above for the columns; the rows keep theirs.
    sequenceGrid->setHorizontalSpacing(3);
    band->addWidget(sequenceGroup);

    // Takes up the spare width, which holds the exit button at the right edge.
    band->addStretch(1);
    auto *exitBox = new QVBoxLayout;
    exitBox->setSpacing(0);
    exitButton = named(new QToolButton(topBand), u"SpeedButton8"_s);
    exitButton->setText(u"終了"_s);
    exitButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    exitButton->setMinimumSize(48, 40);
    exitLabel = named(new QLabel(topBand), u"Label10"_s);
    exitLabel->hide();
    exitBox->addWidget(exitButton);
    exitBox->addWidget(exitLabel);
    band->addLayout(exitBox);
    root->addWidget(topBand);

    // Body: the left page control beside the right one, with a splitter between.
    body = named(new QWidget(central), u"Panel5"_s);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(2, 2, 2, 0);
    bodySplitter = named(new QSplitter(Qt::Horizontal, body), u"Splitter1"_s);
    bodyLayout->addWidget(bodySplitter);
    // The stretch of 1 gives all extra height to the body; the top band stays at the height it
    // needs.
    root->addWidget(body, 1);

    leftPages = named(new QTabWidget(bodySplitter), u"PageControl1"_s);
    leftPages->setMinimumWidth(310);
    // The pages are created without a parent because addTab takes them over.
    printSettingsPage = named(new QWidget, u"TabSheet1"_s);
    adjustPage = named(new QWidget, u"TabSheet3"_s);
    recipientPage = named(new QWidget, u"TabSheet2"_s);
    // The tab order is part of the form's contract: slipControls treats index 2 as the recipient
    // page, so a tab inserted before it would make that test point at another page.
    leftPages->addTab(printSettingsPage, u"印刷設定"_s);
    leftPages->addTab(adjustPage, u"印刷位置調整"_s);
    leftPages->addTab(recipientPage, u"ご依頼人リスト"_s);

    // Page 0: senders and fixed items.
    auto *page0 = new QVBoxLayout(printSettingsPage);
    page0->setContentsMargins(4, 4, 4, 4);
    senderGroup = named(new QGroupBox(u"ご依頼主"_s, printSettingsPage), u"companylist"_s);
    auto *senderBox = new QVBoxLayout(senderGroup);
    senderList = reportList(senderGroup, u"ListView2"_s);
    senderBox->addWidget(senderList, 1);
    senderHint = named(new QLabel(senderGroup), u"senderHint"_s);
    senderHint->setWordWrap(true);
    senderHint->setStyleSheet(u"color: #8a4b00;"_s);
    senderHint->hide();
    senderBox->addWidget(senderHint);
    auto *senderButtons = new QHBoxLayout;
    newSenderButton = named(new QPushButton(u"+新規追加"_s, senderGroup), u"Button4"_s);
    editSenderButton = named(new QPushButton(u"編　集"_s, senderGroup), u"Button43"_s);
    senderCsvButton = named(new QPushButton(u"CSV出力"_s, senderGroup), u"Button8"_s);
    senderButtons->addWidget(newSenderButton);
    senderButtons->addWidget(editSenderButton);
    senderButtons->addWidget(senderCsvButton);
    senderBox->addLayout(senderButtons);
    page0->addWidget(senderGroup, 1);

    fixedItemsGroup = named(new QGroupBox(u"通信欄"_s, printSettingsPage), u"GroupBox9"_s);
    auto *fixGrid = new QGridLayout(fixedItemsGroup);
    fixGrid->setVerticalSpacing(3);
    // The label names do not follow the row numbers: row 0 is Label6 and row 4 is Label7. Use the
    // Tag or the position in fixLabels to find the row, not the digit in the name.
    const QStringList labelNames = {u"Label6"_s, u"Label5"_s, u"Label3"_s, u"Label2"_s, u"Label7"_s};
    for (int i = 0; i < 5; ++i) {
        auto *label = named(new QLabel(u"通信欄%1:"_s.arg(i + 1), fixedItemsGroup), labelNames.at(i));
        // The Tag counts from 1 as the caption does, while fixLabels and fixItems count from 0:
        // the label with Tag 3 belongs to fixItems.at(2).
        label->setProperty("Tag", i + 1);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(u"QLabel { color: #1a4f8b; text-decoration: underline; }"_s);
        auto *item = named(new QLineEdit(fixedItemsGroup), u"fixitem%1"_s.arg(i + 1));
        fixGrid->addWidget(label, i, 0);
        fixGrid->addWidget(item, i, 1);
        fixLabels.append(label);
        fixItems.append(item);
    }
    // The fifth row is hidden but stays in both lists, because slipControls reads five items.
    // mainOptions and applyOptions handle the first four, so text in the fifth does not pass
    // through the options.
    fixLabels.at(4)->hide();
    fixItems.at(4)->hide();
    fixedAmountLabel = named(new QLabel(u"金額:"_s, fixedItemsGroup), u"Label15"_s);
    fixedAmountEdit = named(new QLineEdit(fixedItemsGroup), u"fixkingaku"_s);
    fixGrid->addWidget(fixedAmountLabel, 5, 0);
    fixGrid->addWidget(fixedAmountEdit, 5, 1);
    fixItemsCheck =
        named(new QCheckBox(u"依頼人・通信欄・金額を固定する"_s, fixedItemsGroup), u"CheckBox3"_s);
    noSenderPrintCheck = named(new QCheckBox(u"依頼人を印刷しない"_s, fixedItemsGroup), u"CheckBox6"_s);
    fixGrid->addWidget(fixItemsCheck, 6, 0, 1, 2);
    fixGrid->addWidget(noSenderPrintCheck, 7, 0, 1, 2);
    dateFormatGroup = named(new QGroupBox(u"日付のフォーマット"_s, fixedItemsGroup), u"configDateOpt1"_s);
    auto *dateOptionRow = new QHBoxLayout(dateFormatGroup);
    // The order decides the value: index 0 is the Western calendar and index 1 the Japanese era,
    // and slipControls turns them into dateFormat 0 and 1.
    for (const QString &text : {u"西暦"_s, u"和暦"_s}) {
        auto *radio = new QRadioButton(text, dateFormatGroup);
        dateOptionRow->addWidget(radio);
        dateOptions.append(radio);
    }
    // One button is checked from the start; exclusive radio buttons then keep exactly one on,
    // however the user clicks.
    dateOptions.first()->setChecked(true);
    zipConversionGroup = named(new QGroupBox(u"郵便番号からの変換時"_s, fixedItemsGroup), u"configZipOpt1"_s);
    auto *zipOptionRow = new QHBoxLayout(zipConversionGroup);
    // Index 0 puts the prefecture in and index 1 leaves it out, the same numbers as zipChange in
    // the options, so applyOptions can pick the button by that value.
    for (const QString &text : {u"都道府県名を入れる"_s, u"入れない"_s}) {
        auto *radio = new QRadioButton(text, zipConversionGroup);
        zipOptionRow->addWidget(radio);
        zipOptions.append(radio);
    }
    zipOptions.first()->setChecked(true);
    fixGrid->addWidget(dateFormatGroup, 8, 0, 1, 2);
    fixGrid->addWidget(zipConversionGroup, 9, 0, 1, 2);
    // An edition that makes the group taller gets room below its last box, not a stretched box.
    fixGrid->setRowStretch(10, 1);
    page0->addWidget(fixedItemsGroup);

    // Page 1: the layout adjustment panel.
    auto *page1 = new QVBoxLayout(adjustPage);
    page1->setContentsMargins(0, 0, 0, 0);
    adjustScroll = named(new QScrollArea(adjustPage), u"adjustScroll"_s);
    // The panel follows the width and height of the scroll area and scrolls once the area is
    // smaller than the panel's minimum size.
    adjustScroll->setWidgetResizable(true);
    adjustScroll->setFrameShape(QFrame::NoFrame);
    adjustPanel = new LayoutAdjustPanel;
    // setWidget makes the scroll area the owner of the panel, which was created without a parent.
    adjustScroll->setWidget(adjustPanel);
    page1->addWidget(adjustScroll);

    // Page 2: the recipient list.
    auto *page2 = new QVBoxLayout(recipientPage);
    page2->setContentsMargins(4, 4, 4, 4);
    page2->setSpacing(4);
    searchBand = named(new QFrame(recipientPage), u"GradPan3"_s);
    auto *searchRow = new QHBoxLayout(searchBand);
    searchRow->setContentsMargins(6, 4, 6, 4);
    auto *searchLabel = new QLabel(u"検索"_s, searchBand);
    searchLabel->setStyleSheet(u"color: white; font-weight: bold;"_s);
    addressSearch = named(new QLineEdit(searchBand), u"addressSearch"_s);
    // The text has the form "short|long". section with start 1 drops the part before the bar, so
    // the tooltip shows just the sentence about typing a text and pressing Enter.
    addressSearch->setToolTip(
        u"ご依頼人検索|検索したい文字列を入力してEnterキーを押してください。"_s.section(u'|', 1));
    addressSearch->setPlaceholderText(u"ご依頼人検索"_s);
    addressSearchButton = named(new QPushButton(u"住所検索"_s, searchBand), u"Button3"_s);
    addressSearchButton->setDefault(true);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(addressSearch, 1);
    searchRow->addWidget(addressSearchButton);
    page2->addWidget(searchBand);
    auto *filterRow = new QHBoxLayout;
    printOnlyCheck = named(new QCheckBox(u"印刷するデータのみ表示"_s, recipientPage), u"CheckBox1"_s);
    senderFilterButton = named(new QPushButton(u"検索"_s, recipientPage), u"Button5"_s);
    filterRow->addWidget(printOnlyCheck);
    filterRow->addStretch(1);
    filterRow->addWidget(senderFilterButton);
    page2->addLayout(filterRow);
    recipientList = reportList(recipientPage, u"ListView1"_s);
    page2->addWidget(recipientList, 1);
    recipientHint = named(new QLabel(recipientPage), u"recipientHint"_s);
    recipientHint->setWordWrap(true);
    recipientHint->setStyleSheet(u"color: #1f4e79; padding: 4px;"_s);
    recipientHint->hide();
    page2->addWidget(recipientHint);
    auto *recipientButtons = new QHBoxLayout;
    newRecipientButton = named(new QPushButton(recipientPage), u"Button42"_s);
    editRecipientButton = named(new QPushButton(recipientPage), u"Button44"_s);
    recipientButtons->addWidget(newRecipientButton);
    recipientButtons->addWidget(editRecipientButton);
    page2->addLayout(recipientButtons);

    // The right page control: preview, an empty page, the history; its tabs are never shown.
    rightPages = named(new QTabWidget(bodySplitter), u"PageControl2"_s);
    rightPages->setTabPosition(QTabWidget::South);
    previewPage = named(new QWidget, u"TabSheet4"_s);
    emptyPage = named(new QWidget, u"TabSheet5"_s);
    historyPage = named(new QWidget, u"TabSheet6"_s);
    // Index 0 is the preview, 1 the empty page and 2 the history; code that switches pages by
    // number depends on this order.
    rightPages->addTab(previewPage, u"プレビュー"_s);
    rightPages->addTab(emptyPage, u"お届け先リスト"_s);
    rightPages->addTab(historyPage, u"印刷履歴"_s);

    auto *preview = new QVBoxLayout(previewPage);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(2);
    previewBand = named(new QFrame(previewPage), u"GradPan1"_s);
    auto *previewHeader = new QHBoxLayout(previewBand);
    previewHeader->setContentsMargins(8, 4, 8, 4);
    auto *previewTitle = new QLabel(u"印刷プレビュー  送り状をダブルクリックで編集"_s, previewBand);
    previewTitle->setStyleSheet(u"color: white; font-weight: bold;"_s);
    senderFilterLabel = named(new QLabel(previewBand), u"key1"_s);
    senderFilterLabel->setProperty("Tag", -1);
    senderFilterLabel->setStyleSheet(u"color: #fff36b; font-weight: bold;"_s);
    previewHeader->addWidget(previewTitle);
    previewHeader->addStretch(1);
    previewHeader->addWidget(senderFilterLabel);
    preview->addWidget(previewBand);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(4, 0, 4, 0);
    tools->setSpacing(4);
    // Each entry makes one button, with the percentage both in its caption and in its Tag. For i =
    // 1 that is GradBtn2, "120%" and Tag 120. A handler should read the Tag, since the number in
    // the object name is just the position.
    const QList<int> zooms = {100, 120, 150, 200};
    for (int i = 0; i < zooms.size(); ++i) {
        auto *zoom =
            named(new QPushButton(u"%1%"_s.arg(zooms.at(i)), previewPage), u"GradBtn%1"_s.arg(i + 1));
        zoom->setProperty("Tag", zooms.at(i));
        zoom->setFixedWidth(48);
        tools->addWidget(zoom);
        zoomButtons.append(zoom);
    }
    zoomFitButton = named(new QPushButton(u"全体表示"_s, previewPage), u"zoomFitButton"_s);
    zoomFitButton->setToolTip(u"用紙全体がプレビューに収まる倍率で表示します"_s);
    tools->addWidget(zoomFitButton);
    slipEditButton = named(new QPushButton(previewPage), u"Button1"_s);
    writeHistoryButton = named(new QPushButton(u"履歴を書き込む"_s, previewPage), u"Button45"_s);
    // The escaped character is a single backslash, which Japanese fonts such as メイリオ draw as a yen
    // sign.
    yenMarkCheck = named(new QCheckBox(u"金額に\\をつける(変更後はデータの再編集が必要)"_s, previewPage),
                         u"CheckBox4"_s);
    noHistoryCheck = named(new QCheckBox(u"送付履歴に記録しない"_s, previewPage), u"CheckBox5"_s);
    tools->addSpacing(8);
    tools->addWidget(slipEditButton);
    tools->addWidget(writeHistoryButton);
    tools->addSpacing(8);
    tools->addWidget(yenMarkCheck);
    tools->addWidget(noHistoryCheck);
    tools->addStretch(1);
    preview->addLayout(tools);
    previewScroll = named(new QScrollArea(previewPage), u"ScrollBox1"_s);
    previewScroll->setBackgroundRole(QPalette::Dark);
    // The scroll area is not set to resize its widget, unlike the one on the adjustment page. The
    // preview keeps its own size: smaller than the pane it sits at the top left on the dark
    // background, larger it gets scroll bars.
    previewScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    previewWidget = named(new PreviewWidget, u"PaintBox1"_s);
    previewWidget->setToolTip(u"ダブルクリックで編集"_s);
    previewScroll->setWidget(previewWidget);
    preview->addWidget(previewScroll, 1);
    // Hidden and in no layout, the slider still holds a value from 10 to 400. The range is set
    // first, since the default maximum of 99 would cut 110 down. The starting 110 matches none of
    // the four zoom buttons.
    zoomSlider = named(new QSlider(Qt::Horizontal, previewPage), u"TrackBar1"_s);
    zoomSlider->setRange(10, 400);
    zoomSlider->setValue(110);
    zoomSlider->hide();

    // Both names point to the same page. Its layout is empty and without margins, so a view added
    // to it fills the page.
    historyHost = historyPage;
    new QVBoxLayout(historyPage);
    historyPage->layout()->setContentsMargins(0, 0, 0, 0);

    // Both tab widgets already have the splitter as their parent. Adding a widget the splitter
    // holds moves it to the end, so this order settles the left pages at index 0 and the right
    // ones at index 1, which the stretch factors and sizes below refer to.
    bodySplitter->addWidget(leftPages);
    bodySplitter->addWidget(rightPages);
    // When the window grows or shrinks, the right side takes the change and the left side keeps
    // its width as far as possible.
    bodySplitter->setStretchFactor(0, 0);
    bodySplitter->setStretchFactor(1, 1);
    // Dragging the splitter stops at a side's minimum width, 310 for the left pages, instead of
    // folding the side away.
    bodySplitter->setChildrenCollapsible(false);
    // The sizes act as proportions: if the splitter is not 1360 pixels wide, the difference is
    // shared out between the two sides.
    bodySplitter->setSizes({400, 960});

    window->setCentralWidget(central);
    statusLine = named(new QStatusBar(window), u"StatusBar1"_s);
    statusEdition = new QLabel(statusLine);
    statusLayoutPath = new QLabel(statusLine);
    statusLine->addWidget(statusEdition);
    // The stretch gives the layout path the rest of the line, while the edition label keeps to the
    // width of its text.
    statusLine->addWidget(statusLayoutPath, 1);
    window->setStatusBar(statusLine);
}

// Reads the controls into a struct of values and changes nothing. The result does not follow later
// edits, so take a new one for each composition or print. The sender's id comes from the caller
// and is copied through unchecked, because the selection is not looked up here.
SlipControls MainWindowForm::slipControls(const QString &selectedSenderId) const
{
    const MainWindowForm &f = *this;
    SlipControls c;
    c.fixing = f.fixItemsCheck->isChecked();
    // Five items, the hidden fifth included. They are copied even when fixing is off, so the
    // reader of the struct has to look at c.fixing.
    for (int i = 0; i < 5; ++i)
        c.fixItems[size_t(i)] = f.fixItems.at(i)->text();
    c.fixAmount = f.fixedAmountEdit->text();
    c.yenMark = f.yenMarkCheck->isChecked();
    c.sequenceOn = f.sequencePrintCheck->isChecked();
    c.sequencePrefix = f.sequencePrefixEdit->text();
    c.sequenceStart = f.sequenceStartEdit->text();
    c.printDate = f.printDatePicker->date();
    c.printDateChecked = f.printDateChosenCheck->isChecked();
    c.datePrintingOff = f.noPrintDateCheck->isChecked();
    // Tests the second button alone: era checked gives 1, anything else gives 0, the Western
    // calendar.
    c.dateFormat = f.dateOptions.at(1)->isChecked() ? 1 : 0;
    c.senderHidden = f.noSenderPrintCheck->isChecked();
    c.selectedSenderId = selectedSenderId;
    // Depends on the order of the addTab calls in setupUi, where the recipient list is the third
    // tab.
    c.recipientPage = f.leftPages->currentIndex() == 2;
    c.historyOff = f.noHistoryCheck->isChecked();
    c.copies = f.copiesBox->value();
    return c;
}

// The counterpart of applyOptions: a control added to one normally belongs in the other too, or
// its value is lost between saving and loading. The postal code setting is taken from the argument
// and the radio buttons are not read, so the caller has to keep its number in step with them. A
// member not assigned here stays as MainOptions constructs it.
MainOptions MainWindowForm::mainOptions(int zipConversion) const
{
    const MainWindowForm &f = *this;
    MainOptions o;
    o.zipChange = zipConversion;
    // Four items, not the five of slipControls; the same bound has to stand in applyOptions.
    for (int i = 0; i < 4; ++i)
        o.fixItem[i] = f.fixItems.at(i)->text();
    o.fixKingaku = f.fixedAmountEdit->text();
    o.copies = f.copiesBox->value();
    o.previewLocate = f.previewOffsetCheck->isChecked();
    o.datePrintOff = f.noPrintDateCheck->isChecked();
    o.itemFix = f.fixItemsCheck->isChecked();
    o.yenMark = f.yenMarkCheck->isChecked();
    o.historyOff = f.noHistoryCheck->isChecked();
    o.seqWrite = f.sequencePrintCheck->isChecked();
    o.seqHeader = f.sequencePrefixEdit->text();
    o.seqNumber = f.sequenceStartEdit->text();
    return o;
}

// Overwrites what the user has typed or checked in these controls, so it suits loading more than
// refreshing. yenMarkShown tells whether the edition has the yen-mark box.
void MainWindowForm::applyOptions(const MainOptions &o, bool yenMarkShown)
{
    MainWindowForm &f = *this;
    // Silences the copies box until the method returns, so setting the stored number does not look
    // like a change by the user. The other controls still emit their signals, so a slot connected
    // to one can run while the controls after it hold their old values.
    const QSignalBlocker copies(f.copiesBox);
    // A value of 1 selects "入れない"; 0 and any unexpected number fall back to putting the prefecture
    // in, so a damaged setting cannot index past the list. Checking one button unchecks the other.
    f.zipOptions.at(o.zipChange == 1 ? 1 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        f.fixItems.at(i)->setText(o.fixItem[i]);
    f.fixedAmountEdit->setText(o.fixKingaku);
    // The box clamps to its range of 1 to 1000: a stored 0 becomes 1 and a stored 5000 becomes
    // 1000, and mainOptions would then return the clamped number.
    f.copiesBox->setValue(o.copies);
    f.previewOffsetCheck->setChecked(o.previewLocate);
    f.noPrintDateCheck->setChecked(o.datePrintOff);
    f.fixItemsCheck->setChecked(o.itemFix);
    // An edition without the yen-mark box never prints one.
    f.yenMarkCheck->setChecked(o.yenMark && yenMarkShown);
    f.noHistoryCheck->setChecked(o.historyOff);
    f.sequencePrintCheck->setChecked(o.seqWrite);
    f.sequencePrefixEdit->setText(o.seqHeader);
    // Put back as text, so what mainOptions read, leading zeros included, returns unchanged.
    f.sequenceStartEdit->setText(o.seqNumber);
}
