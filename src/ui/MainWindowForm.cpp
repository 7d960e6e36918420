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

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QToolButton *bandButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(60, 30);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
}

QGroupBox *bandGroup(QWidget *parent, const QString &name, const QString &title)
{
    auto *group = named(new QGroupBox(title, parent), name);
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return group;
}

QTableView *reportList(QWidget *parent, const QString &name)
{
    auto *view = named(new QTableView(parent), name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setAlternatingRowColors(true);
    view->setToolTip(u"クリックするとプレビューされます"_s);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSortIndicatorShown(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

} // namespace

void MainWindowForm::setupUi(QMainWindow *window)
{
    window->setObjectName(u"ftegiru"_s);
    QFont font(u"メイリオ"_s);
    font.setPointSize(9);
    window->setFont(font);
    auto *central = new QWidget(window);
    central->setObjectName(u"centralWidget"_s);
    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Top band: print, whole-form position, display, date, paper, exit, sequence number.
    GradBox1 = named(new QFrame(central), u"GradBox1"_s);
    GradBox1->setStyleSheet(
        u"#GradBox1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6e4f2);"
        " border-bottom: 1px solid #9fb6cf; }"
        " #GradBox1 QGroupBox { font-weight: bold; }"_s);
    auto *band = new QHBoxLayout(GradBox1);
    band->setContentsMargins(4, 2, 4, 4);
    band->setSpacing(4);
    for (const QString &name : {u"imageSenbaru"_s, u"ImageMiroha"_s, u"ImageDokari"_s, u"ImageTegiru"_s, u"ImageWanoke"_s}) {
        auto *logo = named(new QLabel(GradBox1), name);
        logo->hide();
        band->addWidget(logo, 0, Qt::AlignVCenter);
        logos.append(logo);
    }

    auto *printGroup = bandGroup(GradBox1, u"GroupBox1"_s, u"印刷"_s);
    auto *printGrid = new QGridLayout(printGroup);
    printGrid->setContentsMargins(6, 2, 6, 4);
    printGrid->setSpacing(4);
    SpeedButton1 = bandButton(printGroup, u"SpeedButton1"_s, u"単票印刷"_s);
    SpeedButton2 = bandButton(printGroup, u"SpeedButton2"_s, u"連票印刷"_s);
    NumberEdit1 = named(new QSpinBox(printGroup), u"NumberEdit1"_s);
    NumberEdit1->setRange(1, 1000);
    NumberEdit1->setValue(1);
    printGrid->addWidget(SpeedButton1, 0, 0, 2, 1);
    printGrid->addWidget(new QLabel(u"枚数(単票時)"_s, printGroup), 0, 1);
    printGrid->addWidget(NumberEdit1, 1, 1);
    printGrid->addWidget(SpeedButton2, 0, 2, 2, 1);
    band->addWidget(printGroup);

    auto *offsetGroup = bandGroup(GradBox1, u"GroupBox2"_s, u"全体位置調整"_s);
    auto *offsetGrid = new QGridLayout(offsetGroup);
    offsetGrid->setContentsMargins(6, 2, 6, 4);
    offsetGrid->setSpacing(4);
    ofxbox = named(new QSpinBox(offsetGroup), u"ofxbox"_s);
    ofybox = named(new QSpinBox(offsetGroup), u"ofybox"_s);
    for (QSpinBox *offset : {ofxbox, ofybox}) {
        offset->setRange(-300, 300);
        offset->setMinimumWidth(54);
    }
    previewOpt1 = named(new QCheckBox(u"全体位置も\n反映させる"_s, offsetGroup), u"previewOpt1"_s);
    offsetGrid->addWidget(new QLabel(u"左右位置(mm)"_s, offsetGroup), 0, 0);
    offsetGrid->addWidget(ofxbox, 0, 1);
    offsetGrid->addWidget(new QLabel(u"上下位置(mm)"_s, offsetGroup), 1, 0);
    offsetGrid->addWidget(ofybox, 1, 1);
    offsetGrid->addWidget(previewOpt1, 0, 2, 2, 1);
    Button29 = named(new QPushButton(u"↑"_s, offsetGroup), u"Button29"_s);
    Button30 = named(new QPushButton(u"→"_s, offsetGroup), u"Button30"_s);
    Button29->hide();
    Button30->hide();
    band->addWidget(offsetGroup);

    auto *viewGroup = bandGroup(GradBox1, u"GroupBox3"_s, u"表示"_s);
    auto *viewRow = new QHBoxLayout(viewGroup);
    viewRow->setContentsMargins(6, 2, 6, 4);
    viewRow->setSpacing(4);
    SpeedButton3 = bandButton(viewGroup, u"SpeedButton3"_s, u"プレビュー"_s);
    SpeedButton4 = bandButton(viewGroup, u"SpeedButton4"_s, u"通信欄リスト"_s);
    SpeedButton5 = bandButton(viewGroup, u"SpeedButton5"_s, u"送付履歴"_s);
    viewRow->addWidget(SpeedButton3);
    viewRow->addWidget(SpeedButton4);
    viewRow->addWidget(SpeedButton5);
    band->addWidget(viewGroup);

    dateGroup = bandGroup(GradBox1, u"GroupBox4"_s, u"日付指定"_s);
    auto *dateGrid = new QGridLayout(dateGroup);
    dateGrid->setContentsMargins(6, 2, 6, 4);
    dateGrid->setSpacing(4);
    Label40 = named(new QLabel(dateGroup), u"Label40"_s);
    Label19 = named(new QLabel(u"指定した日付で印刷する"_s, dateGroup), u"Label19"_s);
    DateTimePicker1Checked = named(new QCheckBox(dateGroup), u"DateTimePicker1Checked"_s);
    DateTimePicker1 = named(new QDateEdit(dateGroup), u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy/MM/dd"_s);
    CheckBox2 = named(new QCheckBox(u"印刷しない"_s, dateGroup), u"CheckBox2"_s);
    dateGrid->addWidget(Label19, 0, 0, 1, 3);
    dateGrid->addWidget(DateTimePicker1, 1, 0, 1, 2);
    dateGrid->addWidget(CheckBox2, 1, 2);
    Label40->hide();
    // The picker has no check mark of its own for the user: the date prints unless "印刷しない"
    // is checked, and a box that changes nothing printed would only mislead.
    DateTimePicker1Checked->hide();
    band->addWidget(dateGroup);

    paperGroup = bandGroup(GradBox1, u"GroupBox5"_s, u"用紙の種類"_s);
    auto *paperRow = new QHBoxLayout(paperGroup);
    paperRow->setContentsMargins(4, 2, 4, 2);
    Label11 = named(new QLabel(paperGroup), u"Label11"_s);
    RadioGroup2 = named(new QGroupBox(paperGroup), u"RadioGroup2"_s);
    auto *paperGrid = new QGridLayout(RadioGroup2);
    paperGrid->setContentsMargins(2, 2, 2, 2);
    const QStringList paperNames = {u"元払1"_s, u"代引1"_s, u"元払2"_s, u"代引2"_s};
    for (int i = 0; i < paperNames.size(); ++i) {
        auto *radio = new QRadioButton(paperNames.at(i), RadioGroup2);
        paperGrid->addWidget(radio, i % 2, i / 2);
        paperKinds.append(radio);
    }
    paperRow->addWidget(Label11);
    paperRow->addWidget(RadioGroup2);
    band->addWidget(paperGroup);

    Bevel3 = named(new QFrame(GradBox1), u"Bevel3"_s);
    Bevel3->setFrameShape(QFrame::VLine);
    Bevel3->setFrameShadow(QFrame::Sunken);
    band->addWidget(Bevel3);

    auto *sequenceGroup = bandGroup(GradBox1, u"GroupBox6"_s, u"連番"_s);
    auto *sequenceGrid = new QGridLayout(sequenceGroup);
    sequenceGrid->setContentsMargins(6, 2, 6, 4);
    sequenceGrid->setSpacing(4);
    CheckBox7 = named(new QCheckBox(u"連番を印刷(品名4)"_s, sequenceGroup), u"CheckBox7"_s);
    LabeledEdit1 = named(new QLineEdit(u"SEQ."_s, sequenceGroup), u"LabeledEdit1"_s);
    LabeledEdit2 = named(new QLineEdit(u"1"_s, sequenceGroup), u"LabeledEdit2"_s);
    LabeledEdit1->setFixedWidth(56);
    LabeledEdit2->setFixedWidth(48);
    sequenceGrid->addWidget(CheckBox7, 0, 0, 1, 2);
    sequenceGrid->addWidget(new QLabel(u"HEADER"_s, sequenceGroup), 1, 0);
    sequenceGrid->addWidget(LabeledEdit1, 1, 1);
    sequenceGrid->addWidget(new QLabel(u"初期番号"_s, sequenceGroup), 1, 2);
    sequenceGrid->addWidget(LabeledEdit2, 1, 3);
    sequenceGrid->setHorizontalSpacing(3);
    band->addWidget(sequenceGroup);

    band->addStretch(1);
    auto *exitBox = new QVBoxLayout;
    exitBox->setSpacing(0);
    SpeedButton8 = named(new QToolButton(GradBox1), u"SpeedButton8"_s);
    SpeedButton8->setText(u"終了"_s);
    SpeedButton8->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton8->setMinimumSize(48, 40);
    Label10 = named(new QLabel(GradBox1), u"Label10"_s);
    Label10->hide();
    exitBox->addWidget(SpeedButton8);
    exitBox->addWidget(Label10);
    band->addLayout(exitBox);
    root->addWidget(GradBox1);

    // Body: the left page control beside the right one, with a splitter between.
    Panel5 = named(new QWidget(central), u"Panel5"_s);
    auto *bodyLayout = new QHBoxLayout(Panel5);
    bodyLayout->setContentsMargins(2, 2, 2, 0);
    Splitter1 = named(new QSplitter(Qt::Horizontal, Panel5), u"Splitter1"_s);
    bodyLayout->addWidget(Splitter1);
    root->addWidget(Panel5, 1);

    PageControl1 = named(new QTabWidget(Splitter1), u"PageControl1"_s);
    PageControl1->setMinimumWidth(310);
    TabSheet1 = named(new QWidget, u"TabSheet1"_s);
    TabSheet3 = named(new QWidget, u"TabSheet3"_s);
    TabSheet2 = named(new QWidget, u"TabSheet2"_s);
    PageControl1->addTab(TabSheet1, u"印刷設定"_s);
    PageControl1->addTab(TabSheet3, u"印刷位置調整"_s);
    PageControl1->addTab(TabSheet2, u"ご依頼人リスト"_s);

    // Page 0: senders and fixed items.
    auto *page0 = new QVBoxLayout(TabSheet1);
    page0->setContentsMargins(4, 4, 4, 4);
    companylist = named(new QGroupBox(u"ご依頼主"_s, TabSheet1), u"companylist"_s);
    auto *senderBox = new QVBoxLayout(companylist);
    ListView2 = reportList(companylist, u"ListView2"_s);
    senderBox->addWidget(ListView2, 1);
    auto *senderButtons = new QHBoxLayout;
    Button4 = named(new QPushButton(u"+新規追加"_s, companylist), u"Button4"_s);
    Button43 = named(new QPushButton(u"編　集"_s, companylist), u"Button43"_s);
    Button8 = named(new QPushButton(u"CSV出力"_s, companylist), u"Button8"_s);
    senderButtons->addWidget(Button4);
    senderButtons->addWidget(Button43);
    senderButtons->addWidget(Button8);
    senderBox->addLayout(senderButtons);
    page0->addWidget(companylist, 1);

    GroupBox9 = named(new QGroupBox(u"通信欄"_s, TabSheet1), u"GroupBox9"_s);
    auto *fixGrid = new QGridLayout(GroupBox9);
    fixGrid->setVerticalSpacing(3);
    const QStringList labelNames = {u"Label6"_s, u"Label5"_s, u"Label3"_s, u"Label2"_s, u"Label7"_s};
    for (int i = 0; i < 5; ++i) {
        auto *label = named(new QLabel(u"通信欄%1:"_s.arg(i + 1), GroupBox9), labelNames.at(i));
        label->setProperty("Tag", i + 1);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(u"QLabel { color: #1a4f8b; text-decoration: underline; }"_s);
        auto *item = named(new QLineEdit(GroupBox9), u"fixitem%1"_s.arg(i + 1));
        fixGrid->addWidget(label, i, 0);
        fixGrid->addWidget(item, i, 1);
        fixLabels.append(label);
        fixItems.append(item);
    }
    fixLabels.at(4)->hide();
    fixItems.at(4)->hide();
    Label15 = named(new QLabel(u"金額:"_s, GroupBox9), u"Label15"_s);
    fixkingaku = named(new QLineEdit(GroupBox9), u"fixkingaku"_s);
    fixGrid->addWidget(Label15, 5, 0);
    fixGrid->addWidget(fixkingaku, 5, 1);
    CheckBox3 = named(new QCheckBox(u"依頼人・通信欄・金額を固定する"_s, GroupBox9), u"CheckBox3"_s);
    CheckBox6 = named(new QCheckBox(u"依頼人を印刷しない"_s, GroupBox9), u"CheckBox6"_s);
    fixGrid->addWidget(CheckBox3, 6, 0, 1, 2);
    fixGrid->addWidget(CheckBox6, 7, 0, 1, 2);
    configDateOpt1 = named(new QGroupBox(u"日付のフォーマット"_s, GroupBox9), u"configDateOpt1"_s);
    auto *dateOptionRow = new QHBoxLayout(configDateOpt1);
    for (const QString &text : {u"西暦"_s, u"和暦"_s}) {
        auto *radio = new QRadioButton(text, configDateOpt1);
        dateOptionRow->addWidget(radio);
        dateOptions.append(radio);
    }
    dateOptions.first()->setChecked(true);
    configZipOpt1 = named(new QGroupBox(u"郵便番号からの変換時"_s, GroupBox9), u"configZipOpt1"_s);
    auto *zipOptionRow = new QHBoxLayout(configZipOpt1);
    for (const QString &text : {u"都道府県名を入れる"_s, u"入れない"_s}) {
        auto *radio = new QRadioButton(text, configZipOpt1);
        zipOptionRow->addWidget(radio);
        zipOptions.append(radio);
    }
    zipOptions.first()->setChecked(true);
    fixGrid->addWidget(configDateOpt1, 8, 0, 1, 2);
    fixGrid->addWidget(configZipOpt1, 9, 0, 1, 2);
    // An edition that makes the group taller gets room below its last box, not a stretched box.
    fixGrid->setRowStretch(10, 1);
    page0->addWidget(GroupBox9);

    // Page 1: the layout adjustment panel.
    auto *page1 = new QVBoxLayout(TabSheet3);
    page1->setContentsMargins(0, 0, 0, 0);
    adjustScroll = named(new QScrollArea(TabSheet3), u"adjustScroll"_s);
    adjustScroll->setWidgetResizable(true);
    adjustScroll->setFrameShape(QFrame::NoFrame);
    adjustPanel = new LayoutAdjustPanel;
    adjustScroll->setWidget(adjustPanel);
    page1->addWidget(adjustScroll);

    // Page 2: the recipient list.
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->setContentsMargins(4, 4, 4, 4);
    page2->setSpacing(4);
    GradPan3 = named(new QFrame(TabSheet2), u"GradPan3"_s);
    auto *searchRow = new QHBoxLayout(GradPan3);
    searchRow->setContentsMargins(6, 4, 6, 4);
    auto *searchLabel = new QLabel(u"検索"_s, GradPan3);
    searchLabel->setStyleSheet(u"color: white; font-weight: bold;"_s);
    addressSearch = named(new QLineEdit(GradPan3), u"addressSearch"_s);
    addressSearch->setToolTip(u"ご依頼人検索|検索したい文字列を入力してEnterキーを押してください。"_s.section(u'|', 1));
    addressSearch->setPlaceholderText(u"ご依頼人検索"_s);
    Button3 = named(new QPushButton(u"住所検索"_s, GradPan3), u"Button3"_s);
    Button3->setDefault(true);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(addressSearch, 1);
    searchRow->addWidget(Button3);
    page2->addWidget(GradPan3);
    auto *filterRow = new QHBoxLayout;
    CheckBox1 = named(new QCheckBox(u"印刷するデータのみ表示"_s, TabSheet2), u"CheckBox1"_s);
    Button5 = named(new QPushButton(u"検索"_s, TabSheet2), u"Button5"_s);
    filterRow->addWidget(CheckBox1);
    filterRow->addStretch(1);
    filterRow->addWidget(Button5);
    page2->addLayout(filterRow);
    ListView1 = reportList(TabSheet2, u"ListView1"_s);
    page2->addWidget(ListView1, 1);
    auto *recipientButtons = new QHBoxLayout;
    Button42 = named(new QPushButton(TabSheet2), u"Button42"_s);
    Button44 = named(new QPushButton(TabSheet2), u"Button44"_s);
    recipientButtons->addWidget(Button42);
    recipientButtons->addWidget(Button44);
    page2->addLayout(recipientButtons);

    // The right page control: preview, an empty page, the history; its tabs are never shown.
    PageControl2 = named(new QTabWidget(Splitter1), u"PageControl2"_s);
    PageControl2->setTabPosition(QTabWidget::South);
    TabSheet4 = named(new QWidget, u"TabSheet4"_s);
    TabSheet5 = named(new QWidget, u"TabSheet5"_s);
    TabSheet6 = named(new QWidget, u"TabSheet6"_s);
    PageControl2->addTab(TabSheet4, u"プレビュー"_s);
    PageControl2->addTab(TabSheet5, u"お届け先リスト"_s);
    PageControl2->addTab(TabSheet6, u"印刷履歴"_s);

    auto *preview = new QVBoxLayout(TabSheet4);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(2);
    GradPan1 = named(new QFrame(TabSheet4), u"GradPan1"_s);
    auto *previewHeader = new QHBoxLayout(GradPan1);
    previewHeader->setContentsMargins(8, 4, 8, 4);
    auto *previewTitle = new QLabel(u"印刷プレビュー  送り状をダブルクリックで編集"_s, GradPan1);
    previewTitle->setStyleSheet(u"color: white; font-weight: bold;"_s);
    key1 = named(new QLabel(GradPan1), u"key1"_s);
    key1->setProperty("Tag", -1);
    key1->setStyleSheet(u"color: #fff36b; font-weight: bold;"_s);
    previewHeader->addWidget(previewTitle);
    previewHeader->addStretch(1);
    previewHeader->addWidget(key1);
    preview->addWidget(GradPan1);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(4, 0, 4, 0);
    tools->setSpacing(4);
    const QList<int> zooms = {100, 120, 150, 200};
    for (int i = 0; i < zooms.size(); ++i) {
        auto *zoom = named(new QPushButton(u"%1%"_s.arg(zooms.at(i)), TabSheet4), u"GradBtn%1"_s.arg(i + 1));
        zoom->setProperty("Tag", zooms.at(i));
        zoom->setFixedWidth(48);
        tools->addWidget(zoom);
        zoomButtons.append(zoom);
    }
    Button1 = named(new QPushButton(TabSheet4), u"Button1"_s);
    Button45 = named(new QPushButton(u"履歴を書き込む"_s, TabSheet4), u"Button45"_s);
    CheckBox4 = named(new QCheckBox(u"金額に\\をつける(変更後はデータの再編集が必要)"_s, TabSheet4), u"CheckBox4"_s);
    CheckBox5 = named(new QCheckBox(u"送付履歴に記録しない"_s, TabSheet4), u"CheckBox5"_s);
    tools->addSpacing(8);
    tools->addWidget(Button1);
    tools->addWidget(Button45);
    tools->addSpacing(8);
    tools->addWidget(CheckBox4);
    tools->addWidget(CheckBox5);
    tools->addStretch(1);
    preview->addLayout(tools);
    ScrollBox1 = named(new QScrollArea(TabSheet4), u"ScrollBox1"_s);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PaintBox1 = named(new PreviewWidget, u"PaintBox1"_s);
    PaintBox1->setToolTip(u"ダブルクリックで編集"_s);
    ScrollBox1->setWidget(PaintBox1);
    preview->addWidget(ScrollBox1, 1);
    TrackBar1 = named(new QSlider(Qt::Horizontal, TabSheet4), u"TrackBar1"_s);
    TrackBar1->setRange(10, 400);
    TrackBar1->setValue(110);
    TrackBar1->hide();

    historyHost = TabSheet6;
    new QVBoxLayout(TabSheet6);
    TabSheet6->layout()->setContentsMargins(0, 0, 0, 0);

    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(PageControl2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setSizes({400, 960});

    window->setCentralWidget(central);
    StatusBar1 = named(new QStatusBar(window), u"StatusBar1"_s);
    statusEdition = new QLabel(StatusBar1);
    statusLayoutPath = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusEdition);
    StatusBar1->addWidget(statusLayoutPath, 1);
    window->setStatusBar(StatusBar1);
}

SlipControls MainWindowForm::slipControls(const QString &selectedSenderId) const
{
    const MainWindowForm &f = *this;
    SlipControls c;
    c.fixing = f.CheckBox3->isChecked();
    for (int i = 0; i < 5; ++i)
        c.fixItems[size_t(i)] = f.fixItems.at(i)->text();
    c.fixAmount = f.fixkingaku->text();
    c.yenMark = f.CheckBox4->isChecked();
    c.sequenceOn = f.CheckBox7->isChecked();
    c.sequencePrefix = f.LabeledEdit1->text();
    c.sequenceStart = f.LabeledEdit2->text();
    c.printDate = f.DateTimePicker1->date();
    c.printDateChecked = f.DateTimePicker1Checked->isChecked();
    c.datePrintingOff = f.CheckBox2->isChecked();
    c.dateFormat = f.dateOptions.at(1)->isChecked() ? 1 : 0;
    c.senderHidden = f.CheckBox6->isChecked();
    c.selectedSenderId = selectedSenderId;
    c.recipientPage = f.PageControl1->currentIndex() == 2;
    c.historyOff = f.CheckBox5->isChecked();
    c.copies = f.NumberEdit1->value();
    return c;
}

MainOptions MainWindowForm::mainOptions(int zipConversion) const
{
    const MainWindowForm &f = *this;
    MainOptions o;
    o.zipChange = zipConversion;
    for (int i = 0; i < 4; ++i)
        o.fixItem[i] = f.fixItems.at(i)->text();
    o.fixKingaku = f.fixkingaku->text();
    o.copies = f.NumberEdit1->value();
    o.previewLocate = f.previewOpt1->isChecked();
    o.datePrintOff = f.CheckBox2->isChecked();
    o.itemFix = f.CheckBox3->isChecked();
    o.yenMark = f.CheckBox4->isChecked();
    o.historyOff = f.CheckBox5->isChecked();
    o.seqWrite = f.CheckBox7->isChecked();
    o.seqHeader = f.LabeledEdit1->text();
    o.seqNumber = f.LabeledEdit2->text();
    return o;
}

void MainWindowForm::applyOptions(const MainOptions &o, bool yenMarkShown)
{
    MainWindowForm &f = *this;
    const QSignalBlocker copies(f.NumberEdit1);
    f.zipOptions.at(o.zipChange == 1 ? 1 : 0)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        f.fixItems.at(i)->setText(o.fixItem[i]);
    f.fixkingaku->setText(o.fixKingaku);
    f.NumberEdit1->setValue(o.copies);
    f.previewOpt1->setChecked(o.previewLocate);
    f.CheckBox2->setChecked(o.datePrintOff);
    f.CheckBox3->setChecked(o.itemFix);
    // An edition without the yen-mark box never prints one.
    f.CheckBox4->setChecked(o.yenMark && yenMarkShown);
    f.CheckBox5->setChecked(o.historyOff);
    f.CheckBox7->setChecked(o.seqWrite);
    f.LabeledEdit1->setText(o.seqHeader);
    f.LabeledEdit2->setText(o.seqNumber);
}
