/*
 * Holds a sliding window of a query's rows and moves it by comparing keys rather than by row
 * offset. setQuery fills the window through readBatch, fetchMore and FetchBefore extend it at the
 * bottom and the top, and rowOfKey has anchorAt replace it when the wanted row lies outside. All
 * three ways read through readRows, which adds a key test, the key order and a limit to select_.
 * more_, before_ and offset_ describe the edges of rows_, so they have to change along with it.
 */
#include "forms/framework/KeysetQueryModel.h"

#include "db/Tdm_bpr1.h"
#include "ui/GridColourDelegate.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace kivu {

void KeysetQueryModel::setQuery(const QString& select, const SqlCondition& where, const QStringList& keys) {
    // A query that fails (a lost connection) leaves the rows and columns shown as they were, beside the count
    // and total that were read with them.
    const auto kept = std::make_tuple(select_, where_, keys_, keyAt_, fields_, rows_, more_, before_, offset_);
    beginResetModel();
    select_ = select;
    where_ = where;
    keys_ = keys;
    keyAt_.clear();
    rows_.clear();
    // Emptied so that readRows takes the columns and key positions from the new query; columns
    // left from SetColumns would keep keyAt_ empty and no key could be read from a row.
    fields_ = QSqlRecord();
    more_ = false;
    before_ = false;
    offset_ = 0;
    try {
        // rows_ is empty here, so readBatch starts at the first key and sends no insert signals
        // inside the reset.
        readBatch();
    } catch (...) {
        // Put back before endResetModel, because views read the model again on that signal.
        std::tie(select_, where_, keys_, keyAt_, fields_, rows_, more_, before_, offset_) = kept;
        endResetModel();
        throw;
    }
    endResetModel();
}

void KeysetQueryModel::SetColumns(const QSqlRecord& fields) {
    beginResetModel();
    fields_ = fields;
    endResetModel();
}

// Joins up to three tests with AND: the query's own condition, the key comparison and `extra`. The
// values are bound by position, so they are appended in the same order as the tests. The brackets
// keep an OR inside one test from swallowing the next.
SqlCondition KeysetQueryModel::keyCondition(const QString& op, const QVariantList& key,
                                            const SqlCondition& extra) const {
    QStringList tests;
    SqlCondition c;
    c.values = where_.values;
    if (!where_.isEmpty())
        tests << "(" + where_.text.mid(QStringLiteral("WHERE ").size()) + ")";
    if (!key.isEmpty()) {
        QStringList idents;
        QStringList marks;
        for (const QString& k : keys_) {
            idents << Tdm_bpr1::Ident(k);
            marks << "?";
        }
        // A row comparison goes column by column: after key (2, 5), ">" takes (2, 6) and (3, 1)
        // but not (2, 4).
        tests << "(" + idents.join(", ") + ") " + op + " (" + marks.join(", ") + ")";
        c.values += key;
    }
    if (!extra.isEmpty()) {
        tests << "(" + extra.text + ")";
        c.values += extra.values;
    }
    if (!tests.isEmpty())
        c.text = "WHERE " + tests.join(" AND ");
    return c;
}

// DESC goes on each key column, since a single one at the end would reverse only the last column
// and the order would no longer mirror the ascending one.
QString KeysetQueryModel::orderBy(bool descending) const {
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k) + (descending ? " DESC" : "");
    return " ORDER BY " + keyIdents.join(", ");
}

QList<QVariantList> KeysetQueryModel::readRows(const QString& op, const QVariantList& key, bool descending, int limit) {
    const SqlCondition where = keyCondition(op, key);
    QString sql = select_;
    if (!where.isEmpty())
        sql += " " + where.text;
    sql += orderBy(descending) + " LIMIT " + QString::number(limit);
    QSqlQuery q = dm_bpr1().Query(sql, where.values);
    if (fields_.isEmpty()) {
        // Taken before the first next(), so fields_ describes the columns without carrying a row's
        // values.
        fields_ = q.record();
        for (const QString& k : keys_)
            keyAt_ << fields_.indexOf(k);
    }
    // Values only: a record per row would carry every field's description again.
    QList<QVariantList> rows;
    const int columns = fields_.count();
    while (q.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << q.value(c);
        rows << values;
    }
    // A descending read makes LIMIT keep the rows nearest the key: before key 300 with a limit of
    // 256 it gets 299 down to 44. They are turned round because rows_ is held in ascending order.
    if (descending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

void KeysetQueryModel::readBatch() {
    const QList<QVariantList> batch =
        readRows(">", rows_.isEmpty() ? QVariantList() : keyOf(int(rows_.size()) - 1), false, BatchSize);
    // A full batch only suggests that more follow. A query of exactly 256 rows leaves more_ true,
    // and the next read comes back empty and clears it.
    more_ = batch.size() == BatchSize;
    if (batch.isEmpty())
        return;
    const bool inModel = !rows_.isEmpty();
    // The last index is inclusive: 256 rows held and 256 read gives 256 to 511.
    if (inModel)
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + batch.size() - 1));
    rows_ += batch;
    if (inModel)
        endInsertRows();
}

int KeysetQueryModel::FetchBefore() {
    if (!before_ || rows_.isEmpty())
        return 0;
    QList<QVariantList> batch;
    try {
        batch = readRows("<", keyOf(0), true, BatchSize);
    } catch (const DbError& e) {
        before_ = false;
        emit fetchFailed(e.clerkText());
        return 0;
    }
    before_ = batch.size() == BatchSize;
    if (batch.isEmpty())
        return 0;
    beginInsertRows({}, 0, int(batch.size()) - 1);
    rows_ = batch + rows_;
    // With offset_ 872 a full batch of 256 gives 616. A short batch has reached the first row, so
    // the number is 0 whatever the earlier count said; qMax covers rows added since that count.
    offset_ = before_ ? qMax<qlonglong>(0, offset_ - batch.size()) : 0;
    endInsertRows();
    return int(batch.size());
}

int KeysetQueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int KeysetQueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fields_.count();
}

QVariant KeysetQueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    // Counted from 0, while the vertical header counts from 1: with offset_ 616 the top row gives
    // 616 here and 617 there.
    if (role == GridColourDelegate::RowNumberRole)
        return offset_ + index.row();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return rows_[index.row()].value(index.column());
}

QVariant KeysetQueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fields_.fieldName(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return offset_ + section + 1; // the row's number in the whole query
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool KeysetQueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void KeysetQueryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_)
        return;
    try {
        readBatch();
    } catch (const DbError& e) {
        // Asked for while the grid paints or scrolls: the window tells it once the paint is over.
        more_ = false;
        emit fetchFailed(e.clerkText());
    }
}

QSqlRecord KeysetQueryModel::record(int row) const {
    if (row < 0 || row >= rows_.size())
        return fields_;
    QSqlRecord r = fields_;
    const QVariantList& values = rows_[row];
    for (int c = 0; c < values.size(); ++c)
        r.setValue(c, values[c]);
    return r;
}

QVariantList KeysetQueryModel::keyOf(int row) const {
    QVariantList key;
    if (row < 0 || row >= rows_.size())
        return key;
    for (const int at : keyAt_)
        key << rows_[row].value(at);
    return key;
}

// Compares values exactly, without the server's collation, which is why rowOfKey first asks the
// server for the stored key.
int KeysetQueryModel::loadedRowOf(const QVariantList& key) const {
    for (int row = 0; row < rows_.size(); ++row)
        if (keyOf(row) == key)
            return row;
    return -1;
}

QVariantList KeysetQueryModel::FirstKeyWhere(const SqlCondition& extra) const {
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k);
    // The empty key leaves out the key comparison, so the empty operator is never used.
    const SqlCondition where = keyCondition({}, {}, extra);
    QSqlQuery q = dm_bpr1().Query("SELECT " + keyIdents.join(", ") + " FROM (" + select_ + " " + where.text +
                                      orderBy(false) + " LIMIT 1) AS k",
                                  where.values);
    QVariantList key;
    if (q.next())
        for (int i = 0; i < keys_.size(); ++i)
            key << q.value(i);
    return key;
}

void KeysetQueryModel::anchorAt(const QVariantList& key) {
    // The rows just before the key and a batch from it on; the rows before those are read as the grid reaches them.
    QList<QVariantList> before = readRows("<", key, true, BatchSize / 2);
    const QList<QVariantList> from = readRows(">=", key, false, BatchSize);
    qlonglong offset = 0;
    // Fewer than 128 rows before the key means the window starts at the query's first row, and the
    // offset stays 0. For a key with 1000 rows before it, the window starts at row 872 and the
    // count gives 872.
    if (before.size() == BatchSize / 2) {
        QVariantList first;
        for (const int at : keyAt_)
            first << before.first().value(at);
        // Counted once, so that the rows keep their numbers (the grid's banding counts from the first row).
        const SqlCondition earlier = keyCondition("<", first);
        QSqlQuery count =
            dm_bpr1().Query("SELECT COUNT(*) FROM (" + select_ + " " + earlier.text + ") AS c", earlier.values);
        offset = count.next() ? count.value(0).toLongLong() : 0;
    }
    // The reset starts after the last query, so a read that raises leaves the window as it was.
    beginResetModel();
    before_ = offset > 0;
    offset_ = offset;
    more_ = from.size() == BatchSize;
    rows_ = before + from;
    endResetModel();
}

int KeysetQueryModel::rowOfKey(const QVariantList& key) {
    if (rows_.isEmpty())
        return -1;
    // A key with the wrong number of values, an empty one included, cannot be compared; the first
    // row held is taken.
    if (key.size() != keys_.size())
        return 0;
    // The server says which stored key stands at that place in its own order (collation included).
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k);
    const SqlCondition atOrAfter = keyCondition(">=", key);
    QSqlQuery q = dm_bpr1().Query("SELECT " + keyIdents.join(", ") + " FROM (" + select_ + " " + atOrAfter.text +
                                      orderBy(false) + " LIMIT 1) AS k",
                                  atOrAfter.values);
    QVariantList wanted;
    if (q.next()) {
        for (int i = 0; i < keys_.size(); ++i)
            wanted << q.value(i);
    } else {
        // After the last row: the last row.
        if (!more_)
            return int(rows_.size()) - 1;
        QSqlQuery last = dm_bpr1().Query("SELECT " + keyIdents.join(", ") + " FROM (" + select_ + " " +
                                             keyCondition({}, {}).text + orderBy(true) + " LIMIT 1) AS k",
                                         where_.values);
        if (!last.next())
            return -1;
        for (int i = 0; i < keys_.size(); ++i)
            wanted << last.value(i);
    }
    int row = loadedRowOf(wanted);
    if (row >= 0)
        return row;
    anchorAt(wanted);
    row = loadedRowOf(wanted);
    // The row may have gone between the queries; then the last row held is used, or -1 if the
    // window came back empty.
    return row >= 0 ? row : int(rows_.size()) - 1;
}

} // namespace kivu
