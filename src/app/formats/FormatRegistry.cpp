/*
 * Holds one object per file format and answers the lookups by id, by command option and by
 * declared further option. It also supplies the base classes' default behaviour for formats that
 * override nothing. The list is filled once in the constructor, and its order carries through to
 * lookups and usage text.
 */
#include "app/formats/FormatRegistry.h"

using namespace Qt::StringLiterals;

bool FileFormat::checkArguments(const FormatArguments &, QString *) const
{
    return true;
}

// Clears the list so that entries from an earlier call are not taken for refusals of this format.
bool FileExporter::refusals(const AppEnvironment &, const ExportSelection &, QStringList *refused,
                            QString *) const
{
    refused->clear();
    return true;
}

// Fallback for importers that leave importsWithoutQuestions false; it reads nothing and returns a
// failure with a message.
ImportOutcome FileImporter::importFrom(const AppEnvironment &, const QList<SystemPath> &) const
{
    return {false, u"この形式はここからは取り込めません。"_s, {}};
}

FormatRegistry::FormatRegistry()
{
    m_formats.push_back(makeCsvToolImport());
    m_formats.push_back(makeOrderFileImport());
    m_formats.push_back(makeAddressBookExport());
    m_formats.push_back(makeSenderExport());
    m_formats.push_back(makeHistoryWorkbookExport());
    for (auto &carrier : makeCarrierExports())
        m_formats.push_back(std::move(carrier));
    m_formats.push_back(makeSlipNumberImport());
}

const FormatRegistry &FormatRegistry::instance()
{
    // Built on the first call and kept until the program ends, so the plain pointers handed out by
    // the lookups stay valid without passing ownership.
    static const FormatRegistry registry;
    return registry;
}

// Returns null for an unknown id, which callers have to test.
const FileFormat *FormatRegistry::find(const QString &id) const
{
    for (const auto &format : m_formats) {
        if (format->id() == id)
            return format.get();
    }
    return nullptr;
}

QList<const FileFormat *> FormatRegistry::byOption(const QString &option) const
{
    QList<const FileFormat *> found;
    for (const auto &format : m_formats) {
        if (format->commandOption() == option)
            found.append(format.get());
    }
    return found;
}

QList<const FileFormat *> FormatRegistry::declaring(const QString &option) const
{
    QList<const FileFormat *> found;
    for (const auto &format : m_formats) {
        const QList<FileFormat::Option> options = format->commandOptions();
        for (const FileFormat::Option &declared : options) {
            if (declared.name == option) {
                found.append(format.get());
                // Leaves the inner loop so that a format is listed once even if it declared the
                // name twice.
                break;
            }
        }
    }
    return found;
}

QString FormatRegistry::usage() const
{
    QString text;
    for (const auto &format : m_formats) {
        QString call = format->commandOption();
        if (!format->commandKey().isEmpty())
            call += u' ' + format->commandKey();
        call += u' ' + format->usageArguments();
        // The description starts in the column the other usage lines use, or on its own line.
        constexpr int kColumn = 46;
        text += u"  "_s + call;
        // The 2 is the indent. A call of 20 characters gets 24 spaces, which puts the description
        // at column 46; one of 44 would leave no gap, so its description moves to the next line.
        if (call.size() + 2 < kColumn)
            text += QString(kColumn - 2 - call.size(), u' ');
        else
            text += u'\n' + QString(kColumn, u' ');
        text += format->usageText() + u'\n';
    }
    return text;
}
