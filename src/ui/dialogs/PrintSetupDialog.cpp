/*
 * Lets the user choose printer or PDF file, paper, orientation and paper source, and passes the
 * choice to a QPrinter only after OK. run() does the whole round: it collects the form papers,
 * builds the dialog from the printer's present settings, shows the notes and hands choice() to
 * applyPrinterChoice(). The controls hold the state, together with m_sizes, whose order matches
 * the paper box. The PDF entry is recognised by its empty printer name. OK passes through done(),
 * which keeps the dialog open while validate() fails.
 */
#include "ui/dialogs/PrintSetupDialog.h"

#include "layout/FormPaper.h"
#include "slip/PrinterSetupApply.h"
#include "ui/common/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kPrintTitle = u"印刷"_s;
const QString kSetupTitle = u"用紙設定"_s;
const QString kPrinterLabel = u"プリンタ名:"_s;
const QString kPdfEntry = u"PDFファイルに出力"_s;
const QString kFileLabel = u"出力ファイル:"_s;
const QString kBrowse = u"参照..."_s;
const QString kPaperLabel = u"用紙サイズ:"_s;
const QString kOrientationLabel = u"印刷の向き:"_s;
const QString kPortrait = u"縦"_s;
const QString kLandscape = u"横"_s;
const QString kSourceLabel = u"給紙方法:"_s;
const QString kPrintButton = u"印刷"_s;
const QString kOkButton = u"OK"_s;
const QString kCancelButton = u"キャンセル"_s;
const QString kNoFile = u"出力するPDFファイルの名前を入力してください。"_s;
const QString kPdfFilter = u"PDFファイル (*.pdf)"_s;

// Five significant digits without trailing zeros: a width of 210 mm gives "210" and one of 88.9 mm
// gives "88.9".
QString paperCaption(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return u"%1 (%2 x %3 mm)"_s.arg(size.name(), QString::number(mm.width(), 'g', 5),
                                    QString::number(mm.height(), 'g', 5));
}

} // namespace

// The printer is only read here, through printerChoiceOf(); the controls start from its settings.
PrintSetupDialog::PrintSetupDialog(const QPrinter &printer, const QList<QPageSize> &formPapers,
                                   Purpose purpose, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"PrinterSetupDialog1"_s);
    setWindowTitle(purpose == Purpose::Print ? kPrintTitle : kSetupTitle);
    const PrinterChoice current = printerChoiceOf(printer);

    auto *layout = new QVBoxLayout(this);
    m_notes = new QLabel(this);
    m_notes->setObjectName(u"printNotes"_s);
    m_notes->setWordWrap(true);
    // Plain text, so that a "<" or "&" in a note is shown as it is and not read as markup.
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setStyleSheet(u"QLabel { color: #a00000; }"_s);
    m_notes->hide();
    layout->addWidget(m_notes);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_printers = new QComboBox(this);
    m_printers->setObjectName(u"printerBox"_s);
    for (const QString &name : installedPrinterNames())
        m_printers->addItem(name, name);
    // The PDF entry comes last and carries an empty string as its data. choice(), printerChanged()
    // and validate() tell it from a real printer by that.
    m_printers->addItem(kPdfEntry, QString());
    // A count of 1 means that no printer is installed and only the PDF entry exists. Otherwise a
    // printer name that is not in the list gives -1 from findData(), which qMax() turns into the
    // first entry.
    if (current.toPdfFile || m_printers->count() == 1)
        m_printers->setCurrentIndex(m_printers->count() - 1);
    else
        m_printers->setCurrentIndex(qMax(0, m_printers->findData(current.printerName)));
    form->addRow(kPrinterLabel, m_printers);

    auto *fileRow = new QHBoxLayout;
    m_file = new QLineEdit(current.outputFile, this);
    m_file->setObjectName(u"fileBox"_s);
    m_browse = new QPushButton(kBrowse, this);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    form->addRow(kFileLabel, fileRow);

    m_papers = new QComboBox(this);
    m_papers->setObjectName(u"paperBox"_s);
    // The form papers go in front, so when a form paper and a standard one have the same size, the
    // form paper is the one selected below.
    QList<QPageSize> offered = formPapers;
    for (const QPageSize &standard : PrinterChoice::standardPageSizes())
        offered.append(standard);
    int selected = -1;
    for (const QPageSize &size : offered) {
        // The first match wins. The size of m_sizes before the append is the index this paper is
        // about to get.
        if (selected < 0 && current.pageSize.isValid() && PrinterChoice::sameSize(size, current.pageSize))
            selected = int(m_sizes.size());
        m_sizes.append(size);
    }
    // A valid paper that matches none of the offered ones is put in front at index 0, so pressing
    // OK without touching the box keeps it.
    if (selected < 0 && current.pageSize.isValid()) {
        m_sizes.prepend(current.pageSize);
        selected = 0;
    }
    // Captions are added in the order of m_sizes; choice() uses the index of the box to look up
    // the size, so the two must stay in step.
    for (const QPageSize &size : m_sizes)
        m_papers->addItem(paperCaption(size));
    m_papers->setCurrentIndex(qMax(0, selected));
    form->addRow(kPaperLabel, m_papers);

    auto *orientationRow = new QHBoxLayout;
    m_portrait = new QRadioButton(kPortrait, this);
    m_portrait->setObjectName(u"portraitRadio"_s);
    m_landscape = new QRadioButton(kLandscape, this);
    m_landscape->setObjectName(u"landscapeRadio"_s);
    (current.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);
    orientationRow->addStretch(1);
    form->addRow(kOrientationLabel, orientationRow);

    m_sources = new QComboBox(this);
    m_sources->setObjectName(u"sourceBox"_s);
    for (const PrinterChoice::Source &source : PrinterChoice::paperSources())
        m_sources->addItem(source.name, int(source.source));
    // A paper source that is not in the list falls back to the first entry.
    m_sources->setCurrentIndex(qMax(0, m_sources->findData(int(current.paperSource))));
    form->addRow(kSourceLabel, m_sources);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(purpose == Purpose::Print ? kPrintButton : kOkButton);
    buttons->button(QDialogButtonBox::Cancel)->setText(kCancelButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected after the box was filled and set, so none of that reached printerChanged(); the
    // call below therefore sets the first state of the file controls.
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::printerChanged);
    connect(m_browse, &QPushButton::clicked, this, &PrintSetupDialog::browse);
    printerChanged();
    setMinimumWidth(460);
}

// Can be called at any time, as it reads the controls and changes nothing. The file name is
// dropped for a real printer even if its disabled box still holds text.
PrinterChoice PrintSetupDialog::choice() const
{
    PrinterChoice c;
    c.printerName = m_printers->currentData().toString();
    c.toPdfFile = c.printerName.isEmpty();
    c.outputFile = c.toPdfFile ? m_file->text().trimmed() : QString();
    // value() returns an invalid QPageSize, not an error, when no paper is selected.
    c.pageSize = m_sizes.value(m_papers->currentIndex());
    c.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    c.paperSource = m_sources->currentData().toInt();
    return c;
}

void PrintSetupDialog::printerChanged()
{
    const bool toFile = m_printers->currentData().toString().isEmpty();
    m_file->setEnabled(toFile);
    m_browse->setEnabled(toFile);
}

// A cancelled file dialog returns an empty string, and the name typed before is kept.
void PrintSetupDialog::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, kPdfEntry, m_file->text(), kPdfFilter);
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

bool PrintSetupDialog::validate()
{
    // A name is required only for the PDF entry, and one made of blanks counts as empty, as
    // choice() trims it.
    if (m_printers->currentData().toString().isEmpty() && m_file->text().trimmed().isEmpty()) {
        InfoMessage(this, u"確認"_s, kNoFile);
        m_file->setFocus();
        return false;
    }
    return true;
}

// accept() ends here as well. Returning without calling the base class leaves the dialog open with
// the user's entries; Cancel is not checked.
void PrintSetupDialog::done(int result)
{
    if (result == QDialog::Accepted && !validate())
        return;
    QDialog::done(result);
}

void PrintSetupDialog::setNotes(const QStringList &notes)
{
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());
}

// Works on the caller's printer. After Cancel it returns false before applyPrinterChoice(), so the
// settings stay as they were.
bool PrintSetupDialog::run(QPrinter *printer, Purpose purpose, QWidget *parent, const QStringList &notes)
{
    QList<QPageSize> forms;
    for (const FormPaper &paper : factoryFormPapers())
        forms.append(paper.pageSize);
    PrintSetupDialog dialog(*printer, forms, purpose, parent);
    dialog.setNotes(notes);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applyPrinterChoice(dialog.choice(), *printer);
    return true;
}
