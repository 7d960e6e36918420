#pragma once

#include "app/OrderImportRun.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// The shipments of an order file as the import dialog lists them before anything is written:
// a tick, what the slip will say and each problem in its row. A row with a problem cannot be
// ticked; an order printed before is unticked until "print again" is chosen.
class OrderShipmentModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Tick, Order, Name, Zip, Address, Goods, Date, Band, CashOnDelivery, Problems, ColumnCount };

    explicit OrderShipmentModel(QObject *parent = nullptr);

    void setRows(QList<OrderImportRun::Row> rows);
    const QList<OrderImportRun::Row> &rows() const { return m_rows; }
    bool isTicked(int row) const { return m_ticked.value(row); }
    void setTicked(int row, bool ticked);
    // "print again": orders printed before may go in (and are ticked when on).
    void setAgain(bool again);
    bool again() const { return m_again; }

    // The shipments that go in: ticked and without a reason to leave them out.
    QList<Shipment> chosen() const;
    // The others, "order name: reason" each (an unticked one: "チェックを外しました").
    QStringList leftOut() const;
    // How many rows have a problem.
    int problemCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString uncheckedText();

private:
    bool tickable(int row) const;
    QString reason(int row) const;

    QList<OrderImportRun::Row> m_rows;
    QList<bool> m_ticked;
    bool m_again = false;
};
