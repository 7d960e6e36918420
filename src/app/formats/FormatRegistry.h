#pragma once

#include "app/formats/FileFormat.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Every file format the program reads or writes, in menu order. A new format is a class of its
// own and one line in FormatRegistry.cpp; the command line and the File menu list what is here.
class FormatRegistry
{
public:
    static const FormatRegistry &instance();

    const std::vector<std::unique_ptr<FileFormat>> &all() const { return m_formats; }
    const FileFormat *find(const QString &id) const;
    // The formats run by a command-line option (several where they share it by key).
    QList<const FileFormat *> byOption(const QString &option) const;
    // Formats that declared a further option of this name.
    QList<const FileFormat *> declaring(const QString &option) const;
    // The usage lines of every format, as --help shows them.
    QString usage() const;

private:
    FormatRegistry();

    std::vector<std::unique_ptr<FileFormat>> m_formats;
};

// The formats' factories, each defined in its format's own source.
std::unique_ptr<FileFormat> makeAddressBookExport();
std::unique_ptr<FileFormat> makeSenderExport();
std::unique_ptr<FileFormat> makeHistoryWorkbookExport();
std::vector<std::unique_ptr<FileFormat>> makeCarrierExports();
std::unique_ptr<FileFormat> makeCsvToolImport();
std::unique_ptr<FileFormat> makeOrderFileImport();
std::unique_ptr<FileFormat> makeSlipNumberImport();
