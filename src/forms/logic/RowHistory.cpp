/*
 * Turns stored history entries into the ten text cells of a grid line, and a row's key columns
 * into the key text under which its history is stored. Titles and Shown list their cells in the
 * same order, so a column added to one must be added to the other at the same place.
 */
#include "forms/logic/RowHistory.h"

#include "forms/logic/FormStatements.h"

namespace kivu {

namespace RowHistory {

namespace {

QString shownValue(const FormDescriptor& d, const QString& column, const QVariant& value) {
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // A column the descriptor does not know has no type to format by, so its stored text is shown
    // unchanged.
    const ReportColumn* c = d.column(column);
    if (!c)
        return text;
    switch (c->type) {
    case ColumnType::Number: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? FormSql::FormatAmount(number) : text;
    }
    case ColumnType::Date: {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? day.toString("dd/MM/yyyy") : text;
    }
    case ColumnType::Text:
        break;
    }
    return text;
}

// A count that was not recorded stays an empty cell, which keeps it apart from a count of 0.
QString shownCount(const QVariant& count) {
    return count.isNull() ? QString() : FormSql::FormatCount(count.toLongLong());
}

} // namespace

QStringList Titles() {
    return {"Waktu", "User",       "Workstation", "Aksi",           "Kunci",
            "Kolom", "Nilai Lama", "Nilai Baru",  "Jumlah Sebelum", "Jumlah Sesudah"};
}

QStringList Shown(const FormDescriptor& d, const HistoryEntry& e) {
    return {e.waktu.toString("dd/MM/yyyy HH:mm:ss"),
            e.user,
            e.workstation,
            e.aksi,
            e.kunci,
            e.kolom,
            shownValue(d, e.kolom, e.nilaiLama),
            shownValue(d, e.kolom, e.nilaiBaru),
            shownCount(e.jumlahSebelum),
            shownCount(e.jumlahSesudah)};
}

QString KeyOf(const FormDescriptor& d, const QSqlRecord& row) {
    QVariantList key;
    for (const QString& k : d.keyColumns)
        key << row.value(k);
    return ChangeHistory::KeyText(key);
}

} // namespace RowHistory

} // namespace kivu
