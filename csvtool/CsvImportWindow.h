#pragma once

#include "exchange/CsvHandOver.h"

#include <QMainWindow>

class CsvGridModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

// The import tool's window (designed as Tfcsvinport): opens a CSV file into a grid, lets the
// user assign each column to an address field through a drop-down list over the assignment
// row, and on "取込実行" writes csvImport.tmp and csvHeader.tmp into the hand-over folder and
// ends. Without a usable hand-over folder it says so and never writes anything.
class CsvImportWindow : public QMainWindow
{
    Q_OBJECT

public:
    // argument: the folder and edition code the main program passed; programFolder: where the
    // edition icons are (images/).
    CsvImportWindow(const CsvHandOver::ToolArgument &argument, const QString &programFolder,
                    QWidget *parent = nullptr);
    ~CsvImportWindow() override;

    // The application title: the edition's window title for editions 10 to 50, else
    // "CSVインポートプログラム".
    static QString titleFor(int editionCode);

    // Loading without the dialogs (the file and the answer to the header question given):
    // false with the message when the file cannot be read; the grid keeps what it showed.
    bool loadFile(const QString &path, bool firstLineIsHeader, QString *error);
    // Writes the remembered assignment into the assignment row; false when there is none.
    bool loadRememberedAssignment();
    // Assigns an entry to a CSV column (0-based), as choosing it in the drop-down list does.
    void assignColumn(int column, const QString &entry);
    // Writes both hand-over files; false with the message when they cannot be written.
    bool writeHandOver(QString *error);
    bool folderUsable() const { return m_folderProblem.isEmpty(); }
    QString folderProblem() const { return m_folderProblem; }

    CsvGridModel *model() const { return m_model; }
    QTableView *gridView() const { return m_grid; }
    QComboBox *assignList() const { return m_assignList; }
    QPushButton *importButton() const { return m_importButton; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void openFile();
    void runImport();
    void fitColumns();
    void placeAssignList();
    void updateImportButton();

    QString m_folder;
    QString m_folderProblem;
    CsvGridModel *m_model = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_instruction = nullptr;
    QStackedWidget *m_gridPages = nullptr;
    QTableView *m_grid = nullptr;
    QComboBox *m_assignList = nullptr;
    QCheckBox *m_autoAssignment = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QAction *m_loadAssignment = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_statusFolder = nullptr;
    bool m_loaded = false;
    bool m_autoLoaded = false; // the last file got the remembered assignment on loading
    bool m_folderNoticeShown = false;
};
