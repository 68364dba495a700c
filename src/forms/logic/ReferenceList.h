#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kivu {

// A regulator's code list for one `kivu_ref_*` table, as the regulator publishes it (a spreadsheet saved as CSV,
// with "," or ";", or as pipe- or TAB-separated text): code, description and, optionally, selectable (1/0, Y/N,
// ya/tidak; 1 when missing). UTF-8 (with or without its mark) or Windows-1252; a first line naming the columns
// ("sandi", "kode", "code") is a header.
struct ReferenceRow {
    QString code;
    QString description;
    int selectable = 1;
    int line = 0; // in the file, for messages
};

struct ReferenceImportResult {
    qint64 added = 0;
    qint64 changed = 0; // description or selectable differ
    qint64 kept = 0;
    qint64 removed = 0; // codes the new list lacks and no report row uses
    // Codes the new list lacks that report rows still use: kept, no longer selectable, named with where they stand
    // ("01 (CR006-A sandi_kantor: 3 baris)").
    QStringList retired;
};

class ReferenceList {
public:
    // Raises KivuError naming the file's line for a line without code or description, a duplicate code or an
    // unreadable selectable.
    static QList<ReferenceRow> ReadFile(const QString& path);
    static QList<ReferenceRow> Parse(const QByteArray& bytes);

    // `table` must be a code list (kivu_ref_*, not the form registry kivu_ref_kode_form); raises KivuError
    // otherwise or when it does not exist.
    explicit ReferenceList(const QString& table);
    // Brings the table to `rows` in one transaction; a dry run works out the same answer and changes nothing.
    ReferenceImportResult Import(const QList<ReferenceRow>& rows, bool dryRun);

    // Every code list of the report schema with its row count, by name.
    static QList<QPair<QString, qint64>> Tables();

private:
    QString table_;
    QString descriptionColumn_;
};

} // namespace kivu
