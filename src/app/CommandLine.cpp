/*
 * Turns the program's arguments into one CommandLine value, or into an error line and false. The
 * byte overload does the work: it finds the formats that the first format option could mean, reads
 * the arguments left to right into a local CommandLine, then checks which options may stand
 * together. Those last checks wait for the end because an option may come before the mode it
 * belongs to. Paths are taken from the raw argument bytes and other values from decoded text, so
 * the two lists must keep the same indexes. The caller's result is assigned only after every check
 * has passed.
 */
#include "app/CommandLine.h"

#include "app/formats/FormatRegistry.h"
#include "base/CodePage932File.h"
#include "base/HeldPath.h"
#include "base/SettingsFileReader.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Moves *i onto the value, so after a successful call systemArguments.at(i) holds the same value
// as raw bytes; callers rely on this for paths. A next argument starting with -- counts as a
// missing value, while a lone - passes, which --ids-file needs for standard input.
bool takeValue(const QStringList &args, qsizetype *i, QString *value, QString *error)
{
    const QString option = args.at(*i);
    if (*i + 1 >= args.size() || args.at(*i + 1).startsWith(u"--"_s)) {
        *error = u"%1 の後に値がありません。"_s.arg(option);
        return false;
    }
    *value = args.at(++*i);
    return true;
}

// Takes ASCII digits only; QChar::isDigit would also let full-width digits through. There is no
// upper limit on the length.
bool isId(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// An empty list passes, but the split of --ids never yields one: an empty value gives one empty id
// and "1,,2" an empty middle one, and isId refuses both.
bool allIds(const QStringList &ids)
{
    for (const QString &id : ids) {
        if (!isId(id))
            return false;
    }
    return true;
}

// One id a line (CR LF, LF or CR; blank lines skipped), from a file or, for "-", standard input.
bool readIdsFile(const SystemPath &file, QStringList *ids, QString *error)
{
    QByteArray bytes;
    QString problem;
    const QString name = file.text();
    if (file.bytes() == "-") {
        if (!SettingsFileReader::readStream(0, u"(標準入力)"_s, SettingsFileReader::kIdListCap, &bytes,
                                            &problem)) {
            *error = problem;
            return false;
        }
    } else {
        const HeldPath held(file);
        const SettingsFileReader::Result read =
            SettingsFileReader::read(held.path(), SettingsFileReader::kIdListCap, &bytes, &problem);
        if (read == SettingsFileReader::Result::Missing) {
            *error = u"--ids-file のファイルがありません: %1"_s.arg(name);
            return false;
        }
        if (read == SettingsFileReader::Result::Refused) {
            *error = held.named(problem);
            return false;
        }
    }
    // Latin-1 maps each byte to one character, so decoding cannot fail; a byte outside ASCII
    // between the digits of an id is then refused by isId.
    const QStringList lines = CodePage932File::splitLines(QString::fromLatin1(bytes));
    ids->clear();
    ids->reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString id = lines.at(n).trimmed();
        if (id.isEmpty())
            continue;
        if (!isId(id)) {
            *error =
                u"--ids-file %1 の%2行目が宛先IDではありません: %3"_s.arg(name).arg(n + 1).arg(id.left(40));
            return false;
        }
        ids->append(id);
    }
    return true;
}

} // namespace

// Encodes the text to file-name bytes and hands over to the byte overload, so both entries follow
// one set of rules.
bool CommandLine::parse(const QStringList &arguments, CommandLine *result, QString *error)
{
    QByteArrayList bytes;
    bytes.reserve(arguments.size());
    for (const QString &argument : arguments)
        bytes.append(QFile::encodeName(argument));
    return parse(bytes, result, error);
}

bool CommandLine::parse(const QByteArrayList &systemArguments, CommandLine *result, QString *error)
{
    QStringList arguments;
    arguments.reserve(systemArguments.size());
    for (const QByteArray &argument : systemArguments)
        arguments.append(QFile::decodeName(argument));
    CommandLine line;
    // These flags record that an option was given, which the values alone do not show: --ids all
    // leaves recipientIds empty.
    bool haveIds = false;
    bool haveId = false;
    bool haveDpi = false;
    const FormatRegistry &registry = FormatRegistry::instance();
    // The options a file format declares are its own wherever they stand, even where they
    // share a name with a mode (--pdf after --import-orders): the first format option decides.
    QList<const FileFormat *> candidates;
    // A separate pass, because a declared option may stand ahead of its format option and must be
    // recognised by then. The list holds the formats sharing that option; which one is meant is
    // settled in the main loop.
    for (const QString &argument : arguments) {
        candidates = registry.byOption(argument);
        if (!candidates.isEmpty())
            break;
    }
    // Answers for any candidate, so an option of a sibling format is accepted for now and sorted
    // out after the loop.
    auto declaredOption = [&candidates](const QString &name, FileFormat::Option *found) {
        for (const FileFormat *format : candidates) {
            const QList<FileFormat::Option> options = format->commandOptions();
            for (const FileFormat::Option &option : options) {
                if (option.name == name) {
                    *found = option;
                    return true;
                }
            }
        }
        return false;
    };
    // Window doubles as "no mode yet". Repeating the same mode passes; a second, different one is
    // refused. The error text is set here, so callers need only return false.
    auto setMode = [&](Mode mode, const QString &option) {
        if (line.mode != Mode::Window && line.mode != mode) {
            *error = u"%1 は他の動作指定と同時に使えません。"_s.arg(option);
            return false;
        }
        line.mode = mode;
        return true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        QString value;
        FileFormat::Option declared;
        // Format options are tested first, then those the candidates declare, and only then the
        // built-in ones, so a shared name goes to the format.
        if (const QList<const FileFormat *> formats = registry.byOption(arg); !formats.isEmpty()) {
            const Mode mode =
                formats.first()->direction() == FileFormat::Direction::Export ? Mode::Export : Mode::Import;
            // Import formats share one mode, so setMode alone would let two different import
            // options through; the option name is compared as well. Giving the same option again
            // is allowed and replaces the format and its files.
            if ((line.format && line.format->commandOption() != arg) || !setMode(mode, arg)) {
                *error = u"%1 は他の動作指定と同時に使えません。"_s.arg(arg);
                return false;
            }
            line.format = formats.first();
            // Several formats behind one option are told apart by the key that follows it. The
            // pointer is cleared before the search so that null afterwards means no key matched.
            if (formats.size() > 1) {
                if (!takeValue(arguments, &i, &value, error))
                    return false;
                QStringList keys;
                line.format = nullptr;
                for (const FileFormat *format : formats) {
                    keys.append(format->commandKey());
                    if (format->commandKey() == value)
                        line.format = format;
                }
                if (!line.format) {
                    *error =
                        u"%1 の値が正しくありません: %2 (%3 のどれか)"_s.arg(arg, value, keys.join(u'|'));
                    return false;
                }
            }
            // Takes files greedily up to maxFiles, stopping early at an argument that starts with
            // --. With maxFiles 2 and the arguments a b c, a and b are taken and c is left to the
            // next turn of the main loop.
            line.formatArguments.files.clear();
            while (line.formatArguments.files.size() < line.format->maxFiles() && i + 1 < arguments.size() &&
                   !arguments.at(i + 1).startsWith(u"--"_s))
                line.formatArguments.files.append(SystemPath::fromBytes(systemArguments.at(++i)));
            if (line.formatArguments.files.size() < line.format->minFiles()) {
                *error = u"%1 の後に値がありません。"_s.arg(arg);
                return false;
            }
        } else if (declaredOption(arg, &declared)) {
            // A repeated option overwrites its earlier value. The index stands on the value only
            // if takesValue is set, so an option with namesFile must also take a value for its
            // path to be right.
            value.clear();
            if (declared.takesValue && !takeValue(arguments, &i, &value, error))
                return false;
            line.formatArguments.options.insert(arg, value);
            if (declared.namesFile)
                line.formatArguments.paths.insert(arg, SystemPath::fromBytes(systemArguments.at(i)));
        } else if (arg == u"--create-schema"_s) {
            if (!setMode(Mode::CreateSchema, arg))
                return false;
        } else if (arg == u"--migrate-to"_s) {
            if (!setMode(Mode::MigrateTo, arg) || !takeValue(arguments, &i, &value, error))
                return false;
            line.connection = value;
        } else if (arg == u"--check"_s) {
            if (!setMode(Mode::Check, arg))
                return false;
        } else if (arg == u"--help"_s || arg == u"-h"_s) {
            // Set without setMode, so it replaces a mode chosen earlier instead of clashing with
            // it.
            line.mode = Mode::Help;
        } else if (arg == u"--pdf"_s || arg == u"--png"_s || arg == u"--test-page"_s) {
            const Mode mode = arg == u"--pdf"_s ? Mode::Pdf : arg == u"--png"_s ? Mode::Png : Mode::TestPage;
            if (!setMode(mode, arg) || !takeValue(arguments, &i, &value, error))
                return false;
            line.outputFile = SystemPath::fromBytes(systemArguments.at(i));
        } else if (arg == u"--backup"_s || arg == u"--restore"_s) {
            if (!setMode(arg == u"--backup"_s ? Mode::Backup : Mode::Restore, arg) ||
                !takeValue(arguments, &i, &value, error))
                return false;
            line.folder = SystemPath::fromBytes(systemArguments.at(i));
        } else if (arg == u"--paste-mail"_s) {
            if (!setMode(Mode::PasteMail, arg) || !takeValue(arguments, &i, &value, error))
                return false;
            line.inputFile = SystemPath::fromBytes(systemArguments.at(i));
        } else if (arg == u"--reprint"_s) {
            if (!setMode(Mode::Reprint, arg) || !takeValue(arguments, &i, &value, error))
                return false;
            static const QRegularExpression recordNumber(u"^[0-9]+$"_s);
            if (!recordNumber.match(value).hasMatch()) {
                *error = u"--reprint の値が正しくありません: %1"_s.arg(value);
                return false;
            }
            line.recordId = value;
        } else if (arg == u"--ids"_s) {
            if (!takeValue(arguments, &i, &value, error))
                return false;
            if (haveIds) {
                *error = u"--ids と --ids-file は一緒に指定できません。"_s;
                return false;
            }
            haveIds = true;
            // Only the flag is set and recipientIds stays empty, so a reader must look at
            // allRecipients before taking an empty list to mean no ids.
            if (value == u"all"_s) {
                line.allRecipients = true;
            } else {
                // Checked by hand: a pattern match gives up on lists of some ten thousand ids.
                line.recipientIds = value.split(u',');
                if (!allIds(line.recipientIds)) {
                    *error =
                        u"--ids の値が正しくありません: %1 (all または 1,2,3 の形で指定してください)"_s.arg(
                            value.size() > 60 ? value.left(60) + u"…"_s : value);
                    return false;
                }
            }
        } else if (arg == u"--ids-file"_s) {
            if (!takeValue(arguments, &i, &value, error) ||
                !readIdsFile(SystemPath::fromBytes(systemArguments.at(i)), &line.recipientIds, error))
                return false;
            // The ids read have by now replaced those of an earlier --ids, but the local line is
            // dropped on this return.
            if (haveIds) {
                *error = u"--ids と --ids-file は一緒に指定できません。"_s;
                return false;
            }
            haveIds = true;
            if (line.recipientIds.isEmpty()) {
                *error = u"--ids-file %1 に宛先IDがありません。"_s.arg(value);
                return false;
            }
        } else if (arg == u"--layout"_s) {
            if (!takeValue(arguments, &i, &value, error))
                return false;
            // A file name of the style folder, never a path: the option cannot reach other files.
            if (value.contains(u'/') || value.contains(u'\\') || value == u"."_s || value == u".."_s) {
                *error =
                    u"--layout にはスタイルフォルダーのファイル名だけを指定してください: %1"_s.arg(value);
                return false;
            }
            line.layoutFile = value;
        } else if (arg == u"--no-history"_s) {
            line.noHistory = true;
        } else if (arg == u"--id"_s) {
            if (!takeValue(arguments, &i, &value, error))
                return false;
            static const QRegularExpression number(u"^[0-9]+$"_s);
            if (!number.match(value).hasMatch()) {
                *error = u"--id の値が正しくありません: %1"_s.arg(value);
                return false;
            }
            haveId = true;
            line.recipientId = value;
        } else if (arg == u"--dpi"_s) {
            if (!takeValue(arguments, &i, &value, error))
                return false;
            bool ok = false;
            // toInt clears ok for text that is not a number. Both limits are accepted: 10 and 2400
            // pass, 9 and 2401 do not.
            line.dpi = value.toInt(&ok);
            if (!ok || line.dpi < 10 || line.dpi > 2400) {
                *error = u"--dpi の値が正しくありません: %1 (10 から 2400 まで)"_s.arg(value);
                return false;
            }
            haveDpi = true;
        } else if (const QList<const FileFormat *> owners = registry.declaring(arg); !owners.isEmpty()) {
            // Reached when some format declares the option but no candidate does: its format
            // option is missing, or a different one came first. Formats sharing one option are
            // named once.
            QStringList owned;
            for (const FileFormat *owner : owners) {
                if (!owned.contains(owner->commandOption()))
                    owned.append(owner->commandOption());
            }
            *error = u"%1 は %2 と一緒に指定してください。"_s.arg(arg, owned.join(u" か "_s));
            return false;
        } else {
            *error = u"不明な指定です: %1"_s.arg(arg);
            return false;
        }
    }

    if (line.format) {
        // An option another format of the same family declared is not this one's.
        const QList<FileFormat::Option> own = line.format->commandOptions();
        // Has to run after the loop, because the key that picks the format may come later than the
        // options.
        for (auto it = line.formatArguments.options.cbegin(); it != line.formatArguments.options.cend();
             ++it) {
            const bool ownOption = std::any_of(
                own.begin(), own.end(), [&](const FileFormat::Option &o) { return o.name == it.key(); });
            if (!ownOption) {
                *error = u"%1 は %2 %3 には指定できません。"_s.arg(it.key(), line.format->commandOption(),
                                                                   line.format->commandKey());
                return false;
            }
        }
        // Hands the ids over to the format and clears haveIds, so that the check below does not
        // take them for --pdf ids. With --no-history the handover is skipped, and that check then
        // refuses the command line.
        if (haveIds && line.format->takesRecipientIds() && !line.noHistory) {
            line.formatArguments.allRecipients = line.allRecipients;
            line.formatArguments.recipientIds = line.recipientIds;
            haveIds = false;
        }
    }

    if ((haveIds || line.noHistory) && line.mode != Mode::Pdf) {
        *error = u"--ids と --no-history は --pdf と一緒に指定してください。"_s;
        return false;
    }
    if (!line.layoutFile.isEmpty() && line.mode != Mode::Pdf && line.mode != Mode::Png &&
        line.mode != Mode::TestPage) {
        *error = u"--layout は --pdf、--png か --test-page と一緒に指定してください。"_s;
        return false;
    }
    if ((haveId || haveDpi) && line.mode != Mode::Png) {
        *error = u"--id と --dpi は --png と一緒に指定してください。"_s;
        return false;
    }
    // The format judges its own arguments last, when files, options and ids are complete.
    if (line.format && !line.format->checkArguments(line.formatArguments, error))
        return false;
    *result = line;
    return true;
}

// The formats add their own lines through the registry, so the fixed text needs no change when a
// format is added.
QString CommandLine::usage()
{
    return uR"(使い方:
  (指定なし)                                  画面を開きます
  --check                                     起動処理だけを行い、状態を表示します
  --pdf FILE [--ids all|ID,ID,... | --ids-file FILE|-] [--no-history] [--layout NAME]
                                              連続印刷(または単票)を PDF に出力します
  --png FILE [--id ID] [--dpi N] [--layout NAME]
                                              伝票を PNG 画像に出力します
  --test-page FILE [--layout NAME]            位置合わせテストページ(定規と十字線付き)を PDF に出力します
  --layout NAME                               スタイルフォルダーのレイアウトファイル NAME を使います
  --backup FOLDER                             データをフォルダにバックアップします
  --restore FOLDER                            フォルダのバックアップからデータを戻します
  --paste-mail FILE                           楽天形式の注文メールから単票の送り状を作ります
  --reprint ID                                送付履歴の記録から単票の送り状を作ります
  --create-schema                             設定したデータベースサーバーにテーブルを作成します
  --migrate-to CONNECTION                     住所録と会員データをデータベースサーバーに移します
)"_s + FormatRegistry::instance().usage();
}
