/*
 * Reads a code list from a text file and brings a reference table into line with it. ReadFile
 * hands the bytes to Parse, which checks every line and raises at the first bad one, so Import
 * gets either a complete list or none. The constructor checks the table and finds its description
 * column, which Import needs for its statements. Import then compares the rows with the stored
 * ones by code, writes the differences, and deletes or retires the codes the list lacks, all
 * within one transaction.
 */
#include "forms/logic/ReferenceList.h"

#include "core/Errors.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"
#include "forms/logic/FormCatalog.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>

namespace kivu {

namespace {

QString lineError(int line, const QString& what) {
    return QString("Baris %1: %2").arg(line).arg(what);
}

// Fields of one line; a field in double quotes may hold the separator and "" for a quote.
QStringList splitLine(const QString& line, QChar separator) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Tested before the closing quote: inside quotes "" is one literal quote, so "a ""b"""
            // in a file reads as a "b".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                field += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && field.trimmed().isEmpty()) {
            // Drops the blanks that stood before the opening quote. A quote after other text does
            // not open anything and stays a plain character, as in 5" pipa.
            field.clear();
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it, so it is added here; "a;b;" therefore gives three
    // fields, the last one empty.
    return fields << field.trimmed();
}

// The separator the first line uses most: a spreadsheet's CSV takes "," or ";" by its locale.
QChar separatorOf(const QString& firstLine) {
    QChar best = ',';
    qsizetype most = 0;
    // Only a higher count replaces the choice, so a tie goes to the one listed first: "01;Kas,
    // bank" has one of each and is split at ";". A line with none of the four falls back to the
    // comma.
    for (const QChar c : {QChar('|'), QChar('\t'), QChar(';'), QChar(',')})
        if (firstLine.count(c) > most)
            most = firstLine.count(c), best = c;
    return best;
}

// A missing or empty field counts as selectable. For an unknown word the result is false and value
// keeps what it had.
bool selectableOf(const QString& text, int& value) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty() || t == "1" || t == "Y" || t == "YA")
        return (value = 1), true;
    if (t == "0" || t == "N" || t == "T" || t == "TIDAK")
        return (value = 0), true;
    return false;
}

} // namespace

QList<ReferenceRow> ReferenceList::ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KivuError("Berkas " + path + " tidak dapat dibaca: " + f.errorString());
    return Parse(f.readAll());
}

QList<ReferenceRow> ReferenceList::Parse(const QByteArray& bytes) {
    QByteArray data = bytes;
    // Removed ahead of both decodings, so the mark cannot stick to the first field and hide a
    // header name.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // The error state is known only after the text has been decoded, so this test has to follow
    // the decoding.
    if (utf8.hasError())
        text = FromAnsi(data); // not UTF-8: the Windows code page a spreadsheet saves in
    QList<ReferenceRow> rows;
    QHash<QString, int> seen;
    // Stays null until the first line that is not blank. That line sets the separator for the
    // whole file and is the only one that can be a header.
    QChar separator;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (separator.isNull()) {
            separator = separatorOf(line);
            const QString first = splitLine(line, separator).value(0).toLower();
            if (first == "sandi" || first == "kode" || first == "code")
                continue;
        }
        const QStringList fields = splitLine(line, separator);
        ReferenceRow row;
        // Counted from 1 over all lines, blank ones and the header included, so the number matches
        // what a text editor shows.
        row.line = i + 1;
        row.code = fields.value(0);
        row.description = fields.value(1);
        // value() gives an empty text for a field that is not there, so a line with too few fields
        // is refused here as well.
        if (row.code.isEmpty() || row.description.isEmpty())
            throw KivuError(lineError(row.line, "kode dan keterangan wajib diisi"));
        if (fields.size() > 3)
            throw KivuError(lineError(
                row.line, QString("%1 kolom, paling banyak 3 (kode, keterangan, selectable)").arg(fields.size())));
        // This also catches many descriptions with an unquoted separator: "01,Kas, bank" splits
        // into three fields and "bank" is no valid selectable.
        if (!selectableOf(fields.value(2), row.selectable))
            throw KivuError(lineError(row.line, "selectable '" + fields.value(2) + "' harus 1/0, Y/N atau ya/tidak"));
        if (seen.contains(row.code))
            throw KivuError(
                lineError(row.line, QString("kode %1 sudah ada di baris %2").arg(row.code).arg(seen.value(row.code))));
        seen.insert(row.code, row.line);
        rows << row;
    }
    // An empty list must not reach Import, which would take every stored code as dropped and
    // delete or retire it.
    if (rows.isEmpty())
        throw KivuError("Berkas tidak berisi kode satu pun: daftar kode tidak diubah.");
    return rows;
}

ReferenceList::ReferenceList(const QString& table) : table_(table) {
    // The form registry shares the prefix of the code lists, so it has to be excluded by name.
    if (!table.startsWith("kivu_ref_") || table == "kivu_ref_kode_form" || !Tdm_bpr1::IsIdent(table))
        throw KivuError("Tabel " + table + " bukan daftar kode (kivu_ref_…).");
    const QStringList columns = dm_bpr1().TableColumns(table);
    if (columns.isEmpty())
        throw KivuError("Tabel " + table + " tidak ada di database " + SessionDatabase + ".");
    // The description column has no fixed name: it is whichever column is none of the three known
    // ones, the last such if there are several.
    for (const QString& c : columns)
        if (c != "id" && c != "sandi" && c != "selectable")
            descriptionColumn_ = c;
    if (!columns.contains("sandi") || !columns.contains("id") || descriptionColumn_.isEmpty())
        throw KivuError("Tabel " + table + " tidak berkolom id, sandi dan keterangan.");
}

ReferenceImportResult ReferenceList::Import(const QList<ReferenceRow>& rows, bool dryRun) {
    ReferenceImportResult result;
    Tdm_bpr1& dm = dm_bpr1();
    const QString table = Tdm_bpr1::Table(table_);
    // Where report rows use this list: every entry field whose codes it holds.
    QList<QPair<QString, QString>> uses; // form code, "table.column"
    // One list can serve several fields and forms; each use is kept apart so that the result can
    // name them all.
    for (const CatalogForm& f : FormCatalog())
        if (f.descriptor)
            for (const EntryField& field : f.descriptor->fields)
                if (field.refTable == table_ && !field.column.isEmpty())
                    uses.append({f.code, f.descriptor->table + "." + field.column});

    // The return value decides whether the transaction is kept; result is filled on the way, by
    // reference.
    auto work = [&] {
        struct Stored {
            QString description;
            int selectable;
        };
        QHash<QString, Stored> stored;
        qint64 nextId = 0;
        // FOR UPDATE locks the rows read, so nobody else can change them between this comparison
        // and the writes below.
        QSqlQuery q = dm.Query("SELECT id, sandi, " + Tdm_bpr1::Ident(descriptionColumn_) + ", selectable FROM " +
                               table + " FOR UPDATE");
        while (q.next()) {
            // Ends as the highest id in use: with ids up to 7 the first new code gets 8, and an
            // empty table starts at 1. Codes already stored keep their id, so in RefQuery's order
            // new ones come last.
            nextId = qMax(nextId, q.value(0).toLongLong());
            stored.insert(q.value(1).toString(), {q.value(2).toString(), q.value(3).toInt()});
        }
        QHash<QString, bool> inFile;
        for (const ReferenceRow& r : rows) {
            inFile.insert(r.code, true);
            const auto at = stored.constFind(r.code);
            if (at == stored.cend()) {
                ++result.added;
                dm.ExecSqlRaise("INSERT INTO " + table + " (id, sandi, " + Tdm_bpr1::Ident(descriptionColumn_) +
                                    ", selectable) VALUES (?, ?, ?, ?)",
                                {++nextId, r.code, r.description, r.selectable});
            } else if (at->description != r.description || at->selectable != r.selectable) {
                ++result.changed;
                dm.ExecSqlRaise("UPDATE " + table + " SET " + Tdm_bpr1::Ident(descriptionColumn_) +
                                    " = ?, selectable = ? WHERE sandi = ?",
                                {r.description, r.selectable, r.code});
            } else {
                ++result.kept;
            }
        }
        // Codes the new list lacks: gone, unless report rows still use them.
        QHash<QString, QStringList> usedBy;
        // Each report column is counted once with GROUP BY, for all its codes together, instead of
        // once for every missing code.
        for (const auto& [form, place] : uses) {
            const QString reportTable = place.section('.', 0, 0);
            const QString column = place.section('.', 1);
            QSqlQuery u = dm.Query("SELECT " + Tdm_bpr1::Ident(column) + ", COUNT(*) FROM " +
                                   Tdm_bpr1::Table(reportTable) + " GROUP BY " + Tdm_bpr1::Ident(column));
            while (u.next())
                usedBy[u.value(0).toString()]
                    << QString("%1 %2: %3 baris").arg(form, column).arg(u.value(1).toLongLong());
        }
        QStringList missing = stored.keys();
        // A hash returns its keys in no fixed order; sorting keeps the retired list the same from
        // run to run.
        missing.sort();
        for (const QString& code : missing) {
            if (inFile.contains(code))
                continue;
            if (usedBy.contains(code)) {
                result.retired << code + " (" + usedBy.value(code).join(", ") + ")";
                // Deleting it would leave report rows with a code that has no description;
                // unselectable, it fails RefCodeCount and so is not counted as a valid choice.
                dm.ExecSqlRaise("UPDATE " + table + " SET selectable = 0 WHERE sandi = ?", {code});
            } else {
                ++result.removed;
                dm.ExecSqlRaise("DELETE FROM " + table + " WHERE sandi = ?", {code});
            }
        }
        // A dry run has executed every statement by now, so its counts come from the real work and
        // a refused statement shows up too; false has it all undone.
        return !dryRun;
    };
    TransactionGuard::RunCommitIf(work);
    return result;
}

QList<QPair<QString, qint64>> ReferenceList::Tables() {
    Tdm_bpr1& dm = dm_bpr1();
    QList<QPair<QString, qint64>> out;
    // In LIKE a bare "_" matches any character, so it is escaped to match only a real underscore.
    QSqlQuery q = dm.Query("SELECT table_name FROM information_schema.tables WHERE table_schema = ? AND table_name "
                           "LIKE 'kivu\\_ref\\_%' AND table_name <> 'kivu_ref_kode_form' ORDER BY table_name",
                           {SessionDatabase});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // The counts are exact, at the price of one query per table, and start once the list of names
    // has been read to its end.
    for (const QString& name : names)
        out.append({name, dm.QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table(name)).toLongLong()});
    return out;
}

} // namespace kivu
