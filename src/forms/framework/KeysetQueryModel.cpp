#include "forms/framework/KeysetQueryModel.h"

#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

void KeysetQueryModel::setQuery(const QString& select, const SqlCondition& where, const QStringList& keys) {
    beginResetModel();
    select_ = select;
    where_ = where;
    keys_ = keys;
    rows_.clear();
    fields_ = QSqlRecord();
    more_ = false;
    try {
        readBatch();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

SqlCondition KeysetQueryModel::keyCondition(const QString& op, const QVariantList& key) const {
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
        tests << "(" + idents.join(", ") + ") " + op + " (" + marks.join(", ") + ")";
        c.values += key;
    }
    if (!tests.isEmpty())
        c.text = "WHERE " + tests.join(" AND ");
    return c;
}

void KeysetQueryModel::readBatch() {
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k);
    const SqlCondition where = keyCondition(">", rows_.isEmpty() ? QVariantList() : keyOf(int(rows_.size()) - 1));
    QString sql = select_;
    if (!where.isEmpty())
        sql += " " + where.text;
    sql += " ORDER BY " + keyIdents.join(", ") + " LIMIT " + QString::number(BatchSize);
    const QVariantList& values = where.values;
    QSqlQuery q = dm_bpr1().Query(sql, values);
    if (fields_.isEmpty())
        fields_ = q.record();
    QList<QSqlRecord> batch;
    while (q.next())
        batch << q.record();
    more_ = batch.size() == BatchSize;
    if (batch.isEmpty())
        return;
    const bool inModel = !rows_.isEmpty();
    if (inModel)
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + batch.size() - 1));
    rows_ += batch;
    if (inModel)
        endInsertRows();
}

int KeysetQueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int KeysetQueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fields_.count();
}

QVariant KeysetQueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_[index.row()].value(index.column());
}

QVariant KeysetQueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fields_.fieldName(section);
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
        emit fetchFailed(e.message());
    }
}

QSqlRecord KeysetQueryModel::record(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row] : fields_;
}

QVariantList KeysetQueryModel::keyOf(int row) const {
    QVariantList key;
    for (const QString& k : keys_)
        key << record(row).value(k);
    return key;
}

int KeysetQueryModel::loadedRowOf(const QVariantList& key, int from) const {
    for (int row = from; row < rows_.size(); ++row)
        if (keyOf(row) == key)
            return row;
    return -1;
}

int KeysetQueryModel::rowOfKey(const QVariantList& key) {
    if (rows_.isEmpty())
        return -1;
    if (key.size() != keys_.size())
        return 0;
    // The server says which stored key stands at that place in its own order (collation included).
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k);
    const SqlCondition atOrAfter = keyCondition(">=", key);
    QSqlQuery q = dm_bpr1().Query("SELECT " + keyIdents.join(", ") + " FROM (" + select_ + " " + atOrAfter.text +
                                      " ORDER BY " + keyIdents.join(", ") + " LIMIT 1) AS k",
                                  atOrAfter.values);
    if (!q.next()) {
        while (canFetchMore())
            fetchMore();
        return int(rows_.size()) - 1;
    }
    QVariantList wanted;
    for (int i = 0; i < keys_.size(); ++i)
        wanted << q.value(i);
    int from = 0;
    for (;;) {
        const int row = loadedRowOf(wanted, from);
        if (row >= 0 || !canFetchMore())
            return row >= 0 ? row : int(rows_.size()) - 1;
        from = int(rows_.size());
        fetchMore();
    }
}
