/*
 * Appends rows to the history table and reads them back, through the data module that dm_bpr1()
 * returns. The two recorders build their INSERT from a shared column list, shared placeholders and
 * commonValues, so those three must stay in the same order. Row changes first pass through
 * ValueText, which makes old and new values comparable as text, and equal pairs are dropped before
 * the statement is built.
 */
#include "db/ChangeHistory.h"

#include "core/DecimalText.h"
#include "core/Machine.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

namespace kivu {

namespace ChangeHistory {

namespace {

QString table() {
    return Tdm_bpr1::Table(TableName());
}

// The columns every history row fills the same way; the report date is the server's, of the open period.
const char* const kCommonColumns = "waktu, `user`, workstation, tgl_laporan, kode_form, aksi";
// Four placeholders for six columns: waktu and tgl_laporan are computed by the server, so
// commonValues must supply just user, workstation, kode_form and aksi, in that order.
const char* const kCommonValues = "NOW(), ?, ?, get_tgl_akhir_kivu(), ?, ?";

QVariantList commonValues(const QString& kodeForm, const QString& aksi) {
    const QString host = ComputerNameOf();
    // An unknown computer name is stored as NULL, a long one is cut to 100 characters.
    return {SessionUser, host.isEmpty() ? QVariant() : QVariant(host.left(100)), kodeForm, aksi};
}

// Null equals only null, so a change from null to an empty text is recorded.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

} // namespace

QString TableName() {
    return QStringLiteral("kivu_riwayat");
}

QString KeyText(const QVariantList& key) {
    QStringList parts;
    for (const QVariant& v : key) {
        const QVariant text = ValueText(v);
        // A null part keeps its place as an empty text: the key (2024-03-05, null, 7) becomes
        // "2024-03-05||7".
        parts << (text.isNull() ? QString() : text.toString());
    }
    return parts.join('|');
}

QVariant ValueText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Milliseconds are dropped, so two times within the same second give the same text and
        // RecordRowChange sees no change.
        return value.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case QMetaType::Double:
    case QMetaType::Float:
        return DecimalTextOf(value);
    default:
        return value.toString();
    }
}

void RecordRowChange(const QString& kodeForm, const QString& aksi, const QString& kunci,
                     const QList<ColumnChange>& changes) {
    QStringList tuples;
    QVariantList values;
    for (const ColumnChange& c : changes) {
        const QVariant before = ValueText(c.oldValue);
        const QVariant after = ValueText(c.newValue);
        if (sameValue(before, after))
            continue;
        tuples << QString("(") + kCommonValues + ", ?, ?, ?, ?)";
        // Eight values per tuple, four common and four of the change: three changes of which one
        // is equal give two tuples and 16 values.
        values << commonValues(kodeForm, aksi) << kunci.left(500) << c.column << before << after;
    }
    // Without a tuple the INSERT would end after VALUES, so a save that changed nothing sends no
    // statement.
    if (tuples.isEmpty())
        return;
    dm_bpr1().ExecSqlLogRaise("INSERT INTO " + table() + " (" + kCommonColumns +
                                  ", kunci, kolom, nilai_lama, nilai_baru) VALUES " + tuples.join(", "),
                              values);
}

void RecordRunAction(const QString& kodeForm, const QString& aksi, qlonglong before, qlonglong after) {
    dm_bpr1().ExecSqlLogRaise("INSERT INTO " + table() + " (" + kCommonColumns +
                                  ", jumlah_sebelum, jumlah_sesudah) VALUES (" + kCommonValues + ", ?, ?)",
                              commonValues(kodeForm, aksi) << before << after);
}

qlonglong CountRows(const QString& reportTable) {
    QSqlQuery q = dm_bpr1().Query("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(reportTable));
    return q.next() ? q.value(0).toLongLong() : 0;
}

QList<HistoryEntry> Read(const HistoryFilter& filter) {
    QString sql = "SELECT id, waktu, `user`, workstation, tgl_laporan, kode_form, aksi, kunci, kolom, nilai_lama, "
                  "nilai_baru, jumlah_sebelum, jumlah_sesudah FROM " +
                  table() + " WHERE kode_form = ?";
    // Values are appended in step with the conditions below, since the placeholders are bound by
    // position.
    QVariantList values{filter.kodeForm};
    if (!filter.kunci.isEmpty()) {
        // A run-wide action has no key: it concerns every row of the form, so a row's history shows it too.
        sql += " AND (kunci = ? OR kunci IS NULL)";
        values << filter.kunci;
    }
    if (filter.since.isValid()) {
        sql += " AND waktu >= ?";
        // The day itself is included, from its first moment.
        values << filter.since.startOfDay();
    }
    sql += " ORDER BY id DESC";
    if (filter.limit > 0)
        sql += " LIMIT " + QString::number(filter.limit);
    QSqlQuery q = dm_bpr1().Query(sql, values);
    QList<HistoryEntry> rows;
    while (q.next()) {
        HistoryEntry e;
        e.id = q.value(0).toLongLong();
        e.waktu = q.value(1).toDateTime();
        e.user = q.value(2).toString();
        e.workstation = q.value(3).toString();
        e.periodEnd = q.value(4).toDate();
        e.kodeForm = q.value(5).toString();
        e.aksi = q.value(6).toString();
        e.kunci = q.value(7).toString();
        e.kolom = q.value(8).toString();
        // Kept as variants so that a stored NULL stays apart from an empty text, a difference the
        // string fields above lose.
        e.nilaiLama = q.value(9);
        e.nilaiBaru = q.value(10);
        e.jumlahSebelum = q.value(11);
        e.jumlahSesudah = q.value(12);
        rows << e;
    }
    return rows;
}

QStringList ChangersOf(const QDate& periodEnd) {
    QSqlQuery q = dm_bpr1().Query("SELECT DISTINCT `user` FROM " + table() + " WHERE tgl_laporan = ? ORDER BY `user`",
                                  {periodEnd});
    QStringList users;
    while (q.next())
        users << q.value(0).toString();
    return users;
}

// MAX over no rows is NULL, which COALESCE turns into 0.
qint64 LastIdOf(const QDate& periodEnd) {
    QSqlQuery q =
        dm_bpr1().Query("SELECT COALESCE(MAX(id), 0) FROM " + table() + " WHERE tgl_laporan = ?", {periodEnd});
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace ChangeHistory

} // namespace kivu
