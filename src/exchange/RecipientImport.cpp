#include "exchange/RecipientImport.h"

#include "base/CodePage932File.h"
#include "base/EditionTraits.h"
#include "base/PrefectureNames.h"
#include "exchange/CsvHandOver.h"
#include "store/DataStore.h"
#include "store/RecipientRepository.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kCannotRead = u"取込ファイル「%1」を読めません。%2"_s;
const QString kDatabaseFailed =
    u"[取込を中止しました]データベースに書き込めませんでした。何も取り込んでいません。\n%1"_s;

struct LengthRule
{
    QString RecipientImport::Entry::*value;
    int limit;
    QString message;
    bool showsValue;
};

// In the order they are checked: the first failing one decides the message.
const QList<LengthRule> &lengthRules()
{
    using E = RecipientImport::Entry;
    static const QList<LengthRule> rules = {
        {&E::prefecture, 20, u"[取込を中止しました]都道府県が長すぎます。"_s, true},
        {&E::city, 60, u"[取込を中止しました]市区が長すぎます。"_s, false},
        {&E::name1, 40, u"[取込を中止しました]名前1が長すぎます。"_s, true},
        {&E::name2, 40, u"[取込を中止しました]名前2が長すぎます。"_s, true},
        {&E::street, 60, u"[取込を中止しました]番地の文字列が長すぎます。"_s, true},
        {&E::building, 60, u"[取込を中止しました]建物名称が長すぎます。"_s, true},
        {&E::telephone, 15, u"[取込を中止しました]電話番号が長すぎます。"_s, true},
        {&E::notes, 200, u"[取込を中止しました]備考が長すぎます。"_s, true},
    };
    return rules;
}
constexpr int kGoodsLimit = 80;
const QStringList kGoodsMessages = {
    u"[取込を中止しました]商品名1が長すぎます。"_s, u"[取込を中止しました]商品名2が長すぎます。"_s,
    u"[取込を中止しました]商品名3が長すぎます。"_s, u"[取込を中止しました]商品名4が長すぎます。"_s};

// Every form of dash a postal code is written with, the long-vowel marks included.
const QString kDashes = u"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212\uFF0D\u30FC\uFF70"_s;

using NameKey = RecipientImportSession::NameKey;

// The first prefecture of the list, in list order, that occurs anywhere in text: list order
// decides, so "東京都府中市" gives "東京都" and not "京都府". Empty when none occurs.
QString firstListedIn(const QString &text)
{
    for (const QString &name : PrefectureNames::all()) {
        if (text.contains(name))
            return name;
    }
    return QString();
}

// Thrown out of the passes when the caller cancels: the transaction is rolled back.
struct Cancelled
{
};

} // namespace

QString RecipientImport::cleanTelephone(const QString &text, bool *plausible)
{
    if (plausible)
        *plausible = true;
    if (text.trimmed().isEmpty())
        return QString();
    // Groups of ASCII digits, split wherever a dash, bracket or blank stands.
    QStringList groups;
    QString group;
    bool plus = false;
    bool foreign = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            group.append(c);
        } else if (u >= u'０' && u <= u'９') {
            group.append(QChar(u'0' + (u - u'０')));
        } else if (c.isSpace() || kDashes.contains(c) || QStringView(u"()（）[]［］").contains(c)) {
            if (!group.isEmpty())
                groups.append(std::exchange(group, QString()));
        } else if ((u == u'+' || u == u'＋') && groups.isEmpty() && group.isEmpty() && !plus) {
            plus = true;
        } else {
            foreign = true;
            break;
        }
    }
    if (!group.isEmpty())
        groups.append(group);

    // "+81" stands for the leading 0; a "(0)" written after it ("+81 (0)3 ...") is that 0.
    bool valid = !foreign && !groups.isEmpty();
    if (valid && plus) {
        if (!groups.first().startsWith(u"81"_s)) {
            valid = false;
        } else {
            groups.first().remove(0, 2);
            if (groups.first().isEmpty())
                groups.removeFirst();
            if (!groups.isEmpty() && groups.first() == u"0"_s)
                groups.removeFirst();
            if (groups.isEmpty())
                valid = false;
            else if (!groups.first().startsWith(u'0'))
                groups.first().prepend(u'0');
        }
    }
    const QString digits = groups.join(QString());
    if (valid) {
        static const QStringList elevenDigitPrefixes = {u"020"_s, u"050"_s, u"060"_s, u"070"_s,
                                                        u"080"_s, u"090"_s, u"0800"_s};
        const bool eleven =
            std::any_of(elevenDigitPrefixes.begin(), elevenDigitPrefixes.end(),
                        [&digits](const QString &prefix) { return digits.startsWith(prefix); });
        valid = digits.startsWith(u'0') && digits.size() == (eleven ? 11 : 10);
    }
    if (!valid) {
        if (plausible)
            *plausible = false;
        return text;
    }
    if (groups.size() == 3)
        return groups.join(u'-');
    // Grouped as most numbers of the kind are: the area code's length varies and only the
    // user knows it, but the digits stay whole either way.
    QList<int> sizes;
    if (digits.size() == 11)
        sizes = digits.startsWith(u"0800"_s) ? QList<int>{4, 3, 4} : QList<int>{3, 4, 4};
    else if (digits.startsWith(u"0120"_s) || digits.startsWith(u"0570"_s) || digits.startsWith(u"0990"_s))
        sizes = {4, 3, 3};
    else if (digits.startsWith(u"03"_s) || digits.startsWith(u"06"_s))
        sizes = {2, 4, 4};
    else
        sizes = {3, 3, 4};
    return digits.left(sizes[0]) + u'-' + digits.mid(sizes[0], sizes[1]) + u'-' +
           digits.mid(sizes[0] + sizes[1]);
}

QString RecipientImport::telephoneSummary(const Result &result, int shown)
{
    const QStringList &kept = result.telephonesAsTyped;
    if (kept.isEmpty())
        return QString();
    QString text =
        u"電話番号として読めないため、入力どおりに取り込んだ番号が %1 件あります。"_s.arg(kept.size());
    const qsizetype listed = shown < 0 ? kept.size() : std::min<qsizetype>(shown, kept.size());
    for (qsizetype i = 0; i < listed; ++i)
        text += u'\n' + kept.at(i);
    if (listed < kept.size())
        text += u"\nほか %1 件"_s.arg(kept.size() - listed);
    return text;
}

QString RecipientImport::invalidLineMessage(const Result &result)
{
    return result.message + u"\n(%1 件目のデータ)"_s.arg(result.lineNumber);
}

QString RecipientImport::cleanPostalCode(const QString &text)
{
    QString code;
    code.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'〒' || c.isSpace() || kDashes.contains(c))
            continue;
        if (c >= u'０' && c <= u'９')
            code.append(QChar(u'0' + (c.unicode() - u'０')));
        else
            code.append(c);
    }
    return code.left(7);
}

void RecipientImport::splitPrefecture(const QString &prefectureField, const QString &cityField,
                                      QString *prefecture, QString *city)
{
    // Only one of the two fields filled: the prefecture is taken out of it, the rest is the
    // city. Both or neither filled: they stand as given.
    if (!prefectureField.isEmpty() && cityField.isEmpty()) {
        const QString found = firstListedIn(prefectureField);
        *prefecture = found.isEmpty() ? prefectureField : found;
        *city = QString(prefectureField).remove(*prefecture);
    } else if (prefectureField.isEmpty() && !cityField.isEmpty()) {
        *prefecture = firstListedIn(cityField);
        *city = prefecture->isEmpty() ? cityField : QString(cityField).remove(*prefecture);
    } else {
        *prefecture = prefectureField;
        *city = cityField;
    }
}

RecipientImport::Entry RecipientImport::entryOf(const QString &line)
{
    const QStringList f = CsvHandOver::fields(line);
    auto field = [&f](int item) { return f.at(item - 1); };
    Entry e;
    e.name1 = field(CsvHandOver::Name1);
    e.name2 = field(CsvHandOver::Name2);
    e.postalCode = cleanPostalCode(field(CsvHandOver::PostalCode));
    splitPrefecture(field(CsvHandOver::Prefecture), field(CsvHandOver::City), &e.prefecture, &e.city);
    e.street = field(CsvHandOver::Street);
    e.building = field(CsvHandOver::Building);
    bool plausible = true;
    e.telephone = cleanTelephone(field(CsvHandOver::Telephone), &plausible);
    e.telephoneAsTyped = !plausible;
    e.notes = field(CsvHandOver::Notes);
    e.amount = field(CsvHandOver::Amount);
    for (int item = CsvHandOver::Goods1; item <= CsvHandOver::Goods4; ++item)
        e.goods.append(field(item));
    return e;
}

RecipientRecord RecipientImport::recordOf(const Entry &e)
{
    RecipientRecord r;
    r.name1 = e.name1;
    r.name2 = e.name2;
    r.stored.zipcode = e.postalCode;
    r.area = e.prefecture;
    r.city = e.city;
    r.location = e.street;
    r.building = e.building;
    r.stored.tel = e.telephone;
    r.notes = e.notes;
    r.takeApartAddress();
    // The amount goes into the details as the payment amount and, where the edition keeps it a
    // second time, as cash on delivery or insured value.
    r.stored.uriage = e.amount;
    r.stored.daibiki = e.amount;
    r.insured = e.amount;
    for (int i = 0; i < 4; ++i)
        r.goods[i] = e.goods.value(i);
    return r;
}

QString RecipientImport::lengthProblem(const Entry &entry)
{
    for (const LengthRule &rule : lengthRules()) {
        const QString &value = entry.*rule.value;
        if (value.size() > rule.limit)
            return rule.showsValue ? rule.message + u'\n' + value : rule.message;
    }
    for (int i = 0; i < entry.goods.size(); ++i) {
        if (entry.goods.at(i).size() > kGoodsLimit)
            return kGoodsMessages.at(i) + u'\n' + entry.goods.at(i);
    }
    return QString();
}

RecipientImport::Result RecipientImport::importFile(const QString &handOverPath, const DataStore &store,
                                                    const Options &options)
{
    QStringList lines;
    QString detail;
    if (!CodePage932File::readLines(handOverPath, &lines, &detail)) {
        Result result;
        result.status = Status::FileUnreadable;
        result.message = kCannotRead.arg(QDir::toNativeSeparators(handOverPath), detail);
        return result;
    }
    return importLines(lines, store, options);
}

RecipientImport::Result RecipientImport::importLines(const QStringList &lines, const DataStore &store,
                                                     const Options &options)
{
    Result result;
    // Every line is checked before anything is written. The entries are not kept: each pass
    // splits its line again, which costs far less than holding a large file's entries beside
    // its lines.
    QStringList telephonesAsTyped;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Entry entry = entryOf(lines.at(i));
        const QString problem = lengthProblem(entry);
        if (!problem.isEmpty()) {
            result.status = Status::InvalidLine;
            result.message = problem;
            result.lineNumber = i + 1;
            return result;
        }
        if (entry.telephoneAsTyped && !entry.name1.isEmpty())
            telephonesAsTyped.append(u"%1件目 %2: %3"_s.arg(
                QString::number(i + 1), (entry.name1 + u' ' + entry.name2).trimmed(), entry.telephone));
    }

    // Editions 30 and 40 keep the amount a second time, as cash on delivery or insured value.
    const QString &secondAmountColumn = editionTraits(options.editionCode).importedAmountColumn;
    const bool cashOnDelivery = secondAmountColumn == u"daibiki"_s;
    const bool insurance = secondAmountColumn == u"hoken"_s;
    QVariant companyId = options.companyId.isEmpty() ? QVariant() : QVariant(options.companyId);
    const qsizetype total = lines.size() * 2;
    qsizetype done = 0;
    // False once the caller has cancelled.
    auto goOn = [&] {
        ++done;
        if (!options.progress || (done % 256 != 0 && done != total))
            return true;
        return options.progress(done, total);
    };

    try {
        // One transaction over both files: they are committed together or neither.
        RecipientImportSession session(store);
        // The first entry of every pair of names, built once and kept up to date with every
        // entry added, so no line scans the book.
        QHash<NameKey, qint64> firstId = session.firstIdByNames();
        if (companyId.isNull())
            companyId = session.defaultSenderId();
        QSet<qint64> hasDetails = session.idsWithDetails(options.editionCode);

        // First pass: the entries. Each line remembers the entry it added.
        QList<qint64> lineId(lines.size(), 0);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!goOn())
                throw Cancelled();
            const Entry e = entryOf(lines.at(i));
            if (e.name1.isEmpty())
                continue;
            const NameKey key(e.name1, e.name2);
            if (!options.duplicatesAsNew && firstId.contains(key))
                continue;
            lineId[i] = session.add(recordOf(e));
            if (!firstId.contains(key))
                firstId.insert(key, lineId.at(i));
            ++result.added;
        }

        // Second pass: the slip details, on the entry the line added, else on the first
        // entry of the same names.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!goOn())
                throw Cancelled();
            const Entry e = entryOf(lines.at(i));
            if (e.name1.isEmpty())
                continue;
            const qint64 id = lineId.at(i) ? lineId.at(i) : firstId.value(NameKey(e.name1, e.name2));
            if (!id)
                continue;
            RecipientRecord details = recordOf(e);
            if (!cashOnDelivery)
                details.stored.daibiki.clear();
            if (!insurance)
                details.insured.clear();
            if (hasDetails.contains(id)) {
                session.updateDetails(id, options.editionCode, details, companyId);
            } else {
                session.insertDetails(id, options.editionCode, details, companyId);
                hasDetails.insert(id);
            }
            ++result.imported;
        }
        session.commit();
        result.telephonesAsTyped = telephonesAsTyped;
    } catch (const Cancelled &) {
        result = Result();
        result.status = Status::Cancelled;
        return result;
    } catch (const DatabaseError &error) {
        result = Result();
        result.status = Status::DatabaseFailed;
        // The connection is the address file's: a fault of the members file is named as its own.
        result.message = kDatabaseFailed.arg(store.bothFilesError(error).message());
        return result;
    }
    return result;
}
