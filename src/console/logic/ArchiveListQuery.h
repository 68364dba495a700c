#pragma once

#include <QString>
#include <QVariantList>

namespace kivu {

// The archive list's query over kivu_backup_log, ordered by the archive code as text.
struct ArchiveListQuery {
    QString sql;
    QVariantList values;

    // Blank search text: every archive; otherwise the codes that contain the text, where "%", "_" and
    // "!" stand for themselves.
    static ArchiveListQuery For(const QString& searchText);
    // "%" + text + "%" with the LIKE wildcards escaped by "!".
    static QString ContainsPattern(const QString& text);
};

} // namespace kivu
