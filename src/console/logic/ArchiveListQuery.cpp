/*
 * Builds the SELECT for the archive list, with the search text bound as a value and not pasted
 * into the SQL.
 */
#include "console/logic/ArchiveListQuery.h"

#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

namespace kivu {

QString ArchiveListQuery::ContainsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The escape sign itself is escaped too, or a typed "!" would change the meaning of the
        // character after it. "5%_a!" becomes "%5!%!_a!!%".
        if (c == '!' || c == '%' || c == '_')
            escaped += '!';
        escaped += c;
    }
    return "%" + escaped + "%";
}

ArchiveListQuery ArchiveListQuery::For(const QString& searchText) {
    ArchiveListQuery q;
    q.sql = "SELECT `kode_arsip`, `tgl_laporan`, `created_by`, `last_created`, `last_updated`, tgl_awal FROM " +
            Tdm_bpr1::Table("kivu_backup_log");
    const QString text = searchText.trimmed();
    if (!IsBlank(text)) {
        // "!" rather than the backslash: its meaning does not depend on the server's SQL mode.
        q.sql += " WHERE kode_arsip LIKE ? ESCAPE '!'";
        q.values << ContainsPattern(text);
    }
    q.sql += " ORDER BY `kode_arsip`";
    return q;
}

} // namespace kivu
