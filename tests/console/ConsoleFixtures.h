#pragma once

#include "TestDatabase.h"
#include "console/logic/SubmissionExport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The eleven registry codes and tables, in kode_form order.
inline const QList<QPair<QString, QString>>& ReportRegistry() {
    static const QList<QPair<QString, QString>> rows{
        {"0000", "kivu_cr006"}, {"0001", "kivu_cr007"}, {"0002", "kivu_cr008"}, {"0003", "kivu_cr009"},
        {"0011", "kivu_op001"}, {"0012", "kivu_op002"}, {"0100", "kivu_op003"}, {"0800", "kivu_lq003"},
        {"0900", "kivu_lq004"}, {"0901", "kivu_lq005"}, {"1000", "kivu_lq006"}};
    return rows;
}

inline std::string ReadBytes(const QString& path) {
    QFile f(path);
    return (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing: " + path.toUtf8() + ">")).toStdString();
}

// The files of a folder, by name.
inline QStringList FilesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Empties the report tables and the export's records.
inline void ClearReportTables() {
    for (const auto& [code, table] : ReportRegistry())
        DbSuite::exec("DELETE FROM " + table);
    DbSuite::exec("DELETE FROM kivu_header");
    DbSuite::exec("DELETE FROM kivu_backup_log");
}
