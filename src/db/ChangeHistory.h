#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kivu {

// One column of a report row as it was and as it became (text, or null for "no value").
struct ColumnChange {
    QString column;
    QVariant oldValue;
    QVariant newValue;
};

// One row of the history table kivu_riwayat.
struct HistoryEntry {
    qint64 id = 0;
    QDateTime waktu;
    QString user;
    QString workstation;
    QDate periodEnd;
    QString kodeForm;
    QString aksi;
    QString kunci;
    QString kolom;
    QVariant nilaiLama;
    QVariant nilaiBaru;
    QVariant jumlahSebelum;
    QVariant jumlahSesudah;
};

struct HistoryFilter {
    QString kodeForm;
    QString kunci; // empty: every row of the form
    QDate since;   // invalid: from the start
    int limit = 0; // 0: all
};

// The history of every change to the report tables. Rows are only ever inserted, in the transaction of the change
// they describe, so a change without its history cannot be kept; the program has no statement that updates or
// deletes them. Each row carries the login, the workstation, the server's time and the open period's report date.
namespace ChangeHistory {

QString TableName(); // "kivu_riwayat"

// Action names as stored and shown.
inline const char* const kTambah = "Tambah";
inline const char* const kEdit = "Edit";
inline const char* const kDelete = "Delete";
inline const char* const kFill = "Fill";
inline const char* const kImportAll = "Import All";
inline const char* const kRestoreData = "Restore Data";
inline const char* const kRestorePoint = "Restore Point";

// A row's key as stored: its values in key order joined by "|" (dates as yyyy-MM-dd).
QString KeyText(const QVariantList& key);
// A value as stored: null stays null, dates as yyyy-MM-dd, numbers as their exact decimal text.
QVariant ValueText(const QVariant& value);

// One history row per change (changes equal before and after are left out). Raises DbError: the caller's
// guarded block then undoes the change itself.
void RecordRowChange(const QString& kodeForm, const QString& aksi, const QString& kunci,
                     const QList<ColumnChange>& changes);
// One row for a run-wide action on a form: its row counts before and after. Raises DbError.
void RecordRunAction(const QString& kodeForm, const QString& aksi, qlonglong before, qlonglong after);
// Rows of a report table (a bare name of the session's schema). Raises DbError.
qlonglong CountRows(const QString& table);

// Newest first. Raises DbError.
QList<HistoryEntry> Read(const HistoryFilter& filter);
// The logins whose changes are recorded for the report date, and the last history row of that date (0: none).
QStringList ChangersOf(const QDate& periodEnd);
qint64 LastIdOf(const QDate& periodEnd);

} // namespace ChangeHistory

} // namespace kivu
