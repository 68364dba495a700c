#pragma once

#include "forms/logic/FormStatements.h"

#include <QAbstractTableModel>
#include <QSqlRecord>

namespace kivu {

// A read-only query model that holds a window of consecutive rows in key order and reads more as the grid asks:
// after the last row (fetchMore, as the grid scrolls down) and before the first (FetchBefore, as it reaches the
// top). Each batch continues from the key of the row next to it, so the server never sends the whole table for one
// screen, and a row far down the table is shown by reading the rows around it, not every row before it.
class KeysetQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BatchSize = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // select: "SELECT … FROM …" without a condition; where: the replaceable condition; keys: a unique key.
    // Reads the first batch; raises DbError.
    void setQuery(const QString& select, const SqlCondition& where, const QStringList& keys);

    // The columns before any row is read (the query's own replace them): the grid can be laid out and labelled.
    void SetColumns(const QSqlRecord& fields);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // GridColourDelegate::RowNumberRole gives a row's number in the whole query (the window may start further down).

    // Rows before the first one held; FetchBefore inserts a batch of them at the top and returns how many.
    bool CanFetchBefore() const { return before_; }
    int FetchBefore();

    QSqlRecord record() const { return fields_; }
    QSqlRecord record(int row) const;
    QVariantList keyOf(int row) const;

    // The row of a key; without that key (deleted, moved, filtered out) the nearest row: the next in key order,
    // else the last. A key outside the rows held makes the window the rows around it. -1 when there are no rows.
    // Raises DbError.
    int rowOfKey(const QVariantList& key);
    // The key of the first row, in key order, that also meets `extra` (its text a condition without WHERE);
    // empty when none does. Raises DbError.
    QVariantList FirstKeyWhere(const SqlCondition& extra) const;

signals:
    // A batch read as the grid scrolled failed (the data module has logged it); no more batches are read
    // until the query is set again.
    void fetchFailed(const QString& message);

private:
    // Rows of the query with a key test ("(keys) op (?, …)", nothing when key is empty), in key order or
    // (descending) the reverse; raises DbError.
    QList<QVariantList> readRows(const QString& op, const QVariantList& key, bool descending, int limit);
    void readBatch(); // raises DbError
    SqlCondition keyCondition(const QString& op, const QVariantList& key, const SqlCondition& extra = {}) const;
    QString orderBy(bool descending) const;
    int loadedRowOf(const QVariantList& key) const;
    void anchorAt(const QVariantList& key);

    QString select_;
    SqlCondition where_;
    QStringList keys_;
    QList<int> keyAt_;
    QSqlRecord fields_;
    QList<QVariantList> rows_;
    bool more_ = false;
    bool before_ = false;
    qlonglong offset_ = 0; // number of the first row held
};

} // namespace kivu
