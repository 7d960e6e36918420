#pragma once

#include <QList>
#include <QString>

class LayoutAdjustPanel;
struct MainOptions;
struct SlipControls;
class PreviewWidget;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

// The controls of the main window, each named as designed (objectName = the designer name),
// built once by setupUi. Behaviour lives in the window class; this is only the form.
class MainWindowForm
{
public:
    void setupUi(QMainWindow *window);

    // The controls that composition and printing read, as plain values.
    SlipControls slipControls(const QString &selectedSenderId) const;
    // The options file's values from the controls, and back.
    MainOptions mainOptions(int zipConversion) const;
    void applyOptions(const MainOptions &options, bool yenMarkShown);

    // Top band.
    QFrame *topBand;
    QList<QLabel *> logos; // imageSenbaru, ImageMiroha, ImageDokari, ImageTegiru, ImageWanoke
    QToolButton *singlePrintButton, *runPrintButton, *previewButton, *textListButton, *historyButton,
        *exitButton;
    QSpinBox *copiesBox, *offsetXBox, *offsetYBox;
    QCheckBox *previewOffsetCheck;
    QPushButton *hiddenUpButton, *hiddenRightButton;
    QGroupBox *dateGroup, *paperGroup;
    QLabel *printDateLabel, *printDateHiddenLabel, *exitLabel, *paperKindLabel;
    QDateEdit *printDatePicker;
    QCheckBox *printDateChosenCheck; // the picker's own check mark: a print date is chosen
    QCheckBox *noPrintDateCheck;
    QGroupBox *paperKindGroup;
    QList<QRadioButton *> paperKinds;
    QFrame *bandSeparator;
    QCheckBox *sequencePrintCheck;
    QLineEdit *sequencePrefixEdit, *sequenceStartEdit;

    // Body.
    QWidget *body;
    QSplitter *bodySplitter;
    QTabWidget *leftPages, *rightPages;
    QWidget *printSettingsPage, *adjustPage, *recipientPage;
    QGroupBox *senderGroup;
    QTableView *senderList;
    QLabel *senderHint; // shown while the selected sender is still one the book was created with
    QPushButton *newSenderButton, *editSenderButton, *senderCsvButton;
    QGroupBox *fixedItemsGroup;
    QList<QLabel *> fixLabels;   // Label6, Label5, Label3, Label2, Label7 (tags 1 to 5)
    QList<QLineEdit *> fixItems; // fixitem1 .. fixitem5
    QLabel *fixedAmountLabel;
    QLineEdit *fixedAmountEdit;
    QCheckBox *fixItemsCheck, *noSenderPrintCheck;
    QGroupBox *dateFormatGroup, *zipConversionGroup;
    QList<QRadioButton *> dateOptions, zipOptions;
    QScrollArea *adjustScroll;
    LayoutAdjustPanel *adjustPanel;
    QFrame *searchBand;
    QLineEdit *addressSearch;
    QPushButton *addressSearchButton, *senderFilterButton;
    QCheckBox *printOnlyCheck;
    QTableView *recipientList;
    QLabel *recipientHint; // shown while the address book is empty
    QPushButton *newRecipientButton, *editRecipientButton;

    QWidget *previewPage, *emptyPage, *historyPage;
    QFrame *previewBand;
    QLabel *senderFilterLabel;
    QList<QPushButton *> zoomButtons; // GradBtn1 .. GradBtn4
    QPushButton *zoomFitButton;       // "全体表示"
    QPushButton *slipEditButton, *writeHistoryButton;
    QCheckBox *yenMarkCheck, *noHistoryCheck;
    QScrollArea *previewScroll;
    PreviewWidget *previewWidget;
    QSlider *zoomSlider;
    QWidget *historyHost;

    QStatusBar *statusLine;
    QLabel *statusEdition, *statusLayoutPath;
};
