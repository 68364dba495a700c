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

void KeysetQueryModel::readBatch() {
    QStringList tests;
    QVariantList values = where_.values;
    if (!where_.isEmpty())
        tests << "(" + where_.text.mid(QStringLiteral("WHERE ").size()) + ")";
    QStringList keyIdents;
    for (const QString& k : keys_)
        keyIdents << Tdm_bpr1::Ident(k);
    if (!rows_.isEmpty()) {
        QStringList marks;
        for (const QString& k : keys_) {
            marks << "?";
            values << rows_.last().value(k);
        }
        tests << "(" + keyIdents.join(", ") + ") > (" + marks.join(", ") + ")";
    }
    QString sql = select_;
    if (!tests.isEmpty())
        sql += " WHERE " + tests.join(" AND ");
    sql += " ORDER BY " + keyIdents.join(", ") + " LIMIT " + QString::number(BatchSize);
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
    } catch (const DbError&) {
        more_ = false; // asked for while painting: the next refresh reports the failure
    }
}

QSqlRecord KeysetQueryModel::record(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row] : fields_;
}
