/*
 * Holds the shipments read from an order file as table rows with a tick each, and settles which of
 * them go in. setRows fills m_rows and the parallel m_ticked; afterwards ticks change through
 * setTicked, which setData and setAgain both use, and the views are told. reason() joins the
 * verdict of OrderImportRun::reasonLeftOut with the tick, and chosen() and leftOut() both go by
 * it, so a row lands in exactly one of the two lists. Cell texts are worked out from the shipment
 * whenever data() is asked.
 */
#include "app/OrderShipmentModel.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// One caption per Column value in the enum's order, since headerData looks them up by section
// number; a new column needs its caption at the same position.
const QStringList kHeaders = {u""_s,     u"注文番号"_s, u"お届け先"_s, u"郵便番号"_s, u"住所"_s,
                              u"商品"_s, u"お届け日"_s, u"時間帯"_s,   u"代引金額"_s, u"問題"_s};

QString addressOf(const Shipment &s)
{
    // Prefecture, city and street run together as Japanese addresses do; only a building is set
    // off, by one space.
    QString text = s.prefecture + s.city + s.street;
    if (!s.building.isEmpty())
        text += u' ' + s.building;
    return text;
}

QString goodsOf(const Shipment &s)
{
    QStringList lines;
    for (const GoodsLine &line : s.goods)
        lines.append(line.text());
    return lines.join(u" / "_s);
}

QString bandOf(const Shipment &s)
{
    // A band that was not recognised shows the text kept with it, so the user sees what the order
    // said.
    if (s.band.band == TimeBand::Unknown)
        return s.band.text;
    return TimeBands::caption(s.band.band);
}

} // namespace

OrderShipmentModel::OrderShipmentModel(QObject *parent) : QAbstractTableModel(parent) {}

QString OrderShipmentModel::uncheckedText()
{
    return u"チェックを外しました"_s;
}

void OrderShipmentModel::setRows(QList<OrderImportRun::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // m_ticked must have one entry per row in the same order, and tickable() reads m_rows, so the
    // rows are stored first. With m_again off, a clean row, a row with a problem and a clean row
    // printed before start as true, false, false; with it on, as true, false, true.
    m_ticked.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        m_ticked.append(tickable(i) && (m_again || !m_rows.at(i).printedBefore));
    endResetModel();
}

bool OrderShipmentModel::tickable(int row) const
{
    return m_rows.at(row).problems.isEmpty();
}

void OrderShipmentModel::setTicked(int row, bool ticked)
{
    // Unticking is open to any row, ticking only to one without problems. An unchanged tick ends
    // here too, so no needless dataChanged goes out.
    if (row < 0 || row >= m_rows.size() || (ticked && !tickable(row)) || m_ticked.at(row) == ticked)
        return;
    m_ticked[row] = ticked;
    // The whole row is announced, because the tooltip of each cell depends on the tick.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void OrderShipmentModel::setAgain(bool again)
{
    m_again = again;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Only rows printed before follow the switch, overriding a tick the user set by hand;
        // setTicked still refuses those with a problem.
        if (m_rows.at(i).printedBefore)
            setTicked(i, again);
    }
    // The Problems texts depend on m_again even where no tick changed, so that column is announced
    // from first to last row. An empty model has no valid index to announce.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, Problems), index(int(m_rows.size()) - 1, Problems));
}

QString OrderShipmentModel::reason(int row) const
{
    // The import's own reason comes before the missing tick, so an unticked row with a problem
    // reports the problem. An empty result means the shipment goes in.
    const QString why = OrderImportRun::reasonLeftOut(m_rows.at(row), m_again);
    if (!why.isEmpty())
        return why;
    return m_ticked.at(row) ? QString() : uncheckedText();
}

QList<Shipment> OrderShipmentModel::chosen() const
{
    QList<Shipment> shipments;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (reason(i).isEmpty())
            shipments.append(m_rows.at(i).shipment);
    }
    return shipments;
}

QStringList OrderShipmentModel::leftOut() const
{
    QStringList lines;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString why = reason(i);
        if (!why.isEmpty()) {
            const Shipment &s = m_rows.at(i).shipment;
            // The three-argument arg() fills all places in one pass, so a percent sign inside a
            // name is not taken for a place marker.
            lines.append(u"%1 %2: %3"_s.arg(s.orderNumber, s.name, why));
        }
    }
    return lines;
}

int OrderShipmentModel::problemCount() const
{
    int count = 0;
    for (const OrderImportRun::Row &row : m_rows)
        count += row.problems.isEmpty() ? 0 : 1;
    return count;
}

int OrderShipmentModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OrderShipmentModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderShipmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const OrderImportRun::Row &row = m_rows.at(index.row());
    const Shipment &s = row.shipment;
    if (role == Qt::CheckStateRole && index.column() == Tick)
        return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::BackgroundRole && !row.problems.isEmpty())
        return QBrush(QColor(255, 228, 228));
    if (role == Qt::ForegroundRole && index.column() == Problems)
        return QBrush(row.problems.isEmpty() ? QColor(120, 100, 0) : QColor(190, 0, 0));
    // The reason of a row left out shows over any of its cells.
    if (role == Qt::ToolTipRole)
        return reason(index.row());
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Order:
        return s.orderNumber;
    case Name:
        return s.company.isEmpty() ? s.name : s.company + u' ' + s.name;
    case Zip:
        return s.zipShown();
    case Address:
        return addressOf(s);
    case Goods:
        return goodsOf(s);
    case Date:
        return s.deliveryDate.isValid() ? s.deliveryDate.toString(u"yyyy/MM/dd"_s) : QString();
    case Band:
        return bandOf(s);
    case CashOnDelivery:
        // Tested before the amount, so an unknown sum is not shown as blank like zero. A known
        // 12345 appears as 12,345.
        if (s.cashOnDeliveryUnknown)
            return u"金額不明"_s;
        return s.cashOnDelivery > 0 ? QLocale(QLocale::Japanese).toString(s.cashOnDelivery) : QString();
    case Problems:
        return OrderImportRun::reasonLeftOut(row, m_again);
    default:
        return {};
    }
}

bool OrderShipmentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // tickable() indexes m_rows directly, so the validity of the index has to be tested first.
    if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole || !tickable(index.row()))
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags OrderShipmentModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Tick) {
        if (tickable(index.row()))
            f |= Qt::ItemIsUserCheckable;
        else
            f &= ~Qt::ItemIsEnabled;
    }
    return f;
}

QVariant OrderShipmentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return kHeaders.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
