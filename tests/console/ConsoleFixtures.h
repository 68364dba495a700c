#pragma once

#include "ReportTables.h"
#include "TestDatabase.h"
#include "console/logic/SubmissionExport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kivu {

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
    DbSuite::exec("DELETE FROM kivu_proses_log");
}

} // namespace kivu
