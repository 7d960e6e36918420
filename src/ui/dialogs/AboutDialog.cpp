/*
 * Builds the product information dialog once, in its constructor: a large title above a form of
 * label and value pairs, with an OK button that accepts the dialog. The edition code picks the
 * title and program name.
 */
#include "ui/dialogs/AboutDialog.h"

#include "base/Edition.h"
#include "base/ProgramVersion.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

AboutDialog::AboutDialog(EditionCode editionCode, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FversionInfo"_s);
    setWindowTitle(u"バージョン情報"_s);
    const EditionInfo &edition = Edition::info(editionCode);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(edition.title, this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    form->addRow(u"製品名:"_s, new QLabel(u"Ombaro XE2"_s, this));
    form->addRow(u"バージョン:"_s, new QLabel(ProgramVersion(), this));
    form->addRow(u"エディション:"_s,
                 new QLabel(u"%1 (%2)"_s.arg(edition.programName).arg(toInt(editionCode)), this));
    // qVersion and sqlite3_libversion report the libraries loaded at run time, which can differ
    // from the headers the program was built with.
    form->addRow(u"Qt:"_s, new QLabel(QString::fromLatin1(qVersion()), this));
    form->addRow(u"SQLite:"_s, new QLabel(QString::fromLatin1(sqlite3_libversion()), this));
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box only emits accepted; this connection is what closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
