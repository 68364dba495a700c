#pragma once

#include "forms/logic/FormStatements.h"

#include <QAbstractTableModel>
#include <QSqlRecord>

// A read-only query model that reads its rows in batches as the grid asks for them, each batch
// continuing after the key of the last row read (the server never sends the whole table for one screen).
class KeysetQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BatchSize = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // select: "SELECT … FROM …" without a condition; where: the replaceable condition; keys: a unique key.
    // Reads the first batch; raises DbError.
    void setQuery(const QString& select, const SqlCondition& where, const QStringList& keys);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    QSqlRecord record() const { return fields_; }
    QSqlRecord record(int row) const;
    QVariantList keyOf(int row) const;

    // The row of a key, reading batches as far as needed; without that key (deleted, moved, filtered out)
    // the nearest row: the next in key order, else the last. -1 when there are no rows. Raises DbError.
    int rowOfKey(const QVariantList& key);

signals:
    // A batch read as the grid scrolled failed (the data module has logged it); no more batches are read
    // until the query is set again.
    void fetchFailed(const QString& message);

private:
    void readBatch(); // raises DbError
    // The condition with the key test "(keys) op (?, …)" added, and its values.
    SqlCondition keyCondition(const QString& op, const QVariantList& key) const;
    int loadedRowOf(const QVariantList& key, int from) const;

    QString select_;
    SqlCondition where_;
    QStringList keys_;
    QSqlRecord fields_;
    QList<QSqlRecord> rows_;
    bool more_ = false;
};
