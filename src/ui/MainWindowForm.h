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
    QFrame *GradBox1;
    QList<QLabel *> logos; // imageSenbaru, ImageMiroha, ImageDokari, ImageTegiru, ImageWanoke
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton8;
    QSpinBox *NumberEdit1, *ofxbox, *ofybox;
    QCheckBox *previewOpt1;
    QPushButton *Button29, *Button30;
    QGroupBox *dateGroup, *paperGroup;
    QLabel *Label19, *Label40, *Label10, *Label11;
    QDateEdit *DateTimePicker1;
    QCheckBox *DateTimePicker1Checked; // the picker's own check mark: a print date is chosen
    QCheckBox *CheckBox2;
    QGroupBox *RadioGroup2;
    QList<QRadioButton *> paperKinds;
    QFrame *Bevel3;
    QCheckBox *CheckBox7;
    QLineEdit *LabeledEdit1, *LabeledEdit2;

    // Body.
    QWidget *Panel5;
    QSplitter *Splitter1;
    QTabWidget *PageControl1, *PageControl2;
    QWidget *TabSheet1, *TabSheet3, *TabSheet2;
    QGroupBox *companylist;
    QTableView *ListView2;
    QPushButton *Button4, *Button43, *Button8;
    QGroupBox *GroupBox9;
    QList<QLabel *> fixLabels; // Label6, Label5, Label3, Label2, Label7 (tags 1 to 5)
    QList<QLineEdit *> fixItems; // fixitem1 .. fixitem5
    QLabel *Label15;
    QLineEdit *fixkingaku;
    QCheckBox *CheckBox3, *CheckBox6;
    QGroupBox *configDateOpt1, *configZipOpt1;
    QList<QRadioButton *> dateOptions, zipOptions;
    QScrollArea *adjustScroll;
    LayoutAdjustPanel *adjustPanel;
    QFrame *GradPan3;
    QLineEdit *addressSearch;
    QPushButton *Button3, *Button5;
    QCheckBox *CheckBox1;
    QTableView *ListView1;
    QPushButton *Button42, *Button44;

    QWidget *TabSheet4, *TabSheet5, *TabSheet6;
    QFrame *GradPan1;
    QLabel *key1;
    QList<QPushButton *> zoomButtons; // GradBtn1 .. GradBtn4
    QPushButton *Button1, *Button45;
    QCheckBox *CheckBox4, *CheckBox5;
    QScrollArea *ScrollBox1;
    PreviewWidget *PaintBox1;
    QSlider *TrackBar1;
    QWidget *historyHost;

    QStatusBar *StatusBar1;
    QLabel *statusEdition, *statusLayoutPath;
};
