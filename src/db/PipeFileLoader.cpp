#include "db/PipeFileLoader.h"

#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

constexpr int kBatchRows = 400;
// Bound values per statement; the protocol allows 65535.
constexpr int kMaxValues = 60000;

QString qualifiedTable(const QString& table) {
    const QStringList parts = table.split('.');
    if (parts.size() == 1)
        return Tdm_bpr1::Table(table);
    QStringList quoted;
    for (const QString& p : parts)
        quoted << Tdm_bpr1::Ident(p);
    return quoted.join('.');
}

bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isInteger(QStringView s) {
    if (!s.isEmpty() && (s[0] == '+' || s[0] == '-'))
        s = s.mid(1);
    return allDigits(s);
}

bool isNumber(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

// yyyyMMdd, yyyy-M-d or M/d/yyyy (the general form Export All writes for a DATE column without the date rule).
QDate parseDate(QStringView s) {
    if (s.size() == 8 && allDigits(s))
        return QDate(s.mid(0, 4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
    const QChar sep = s.contains('-') ? QChar('-') : QChar('/');
    const auto parts = s.split(sep);
    if (parts.size() != 3)
        return {};
    for (const auto& p : parts)
        if (!allDigits(p))
            return {};
    if (sep == '-') {
        if (parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2)
            return {};
        return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
        return {};
    return QDate(parts[2].toInt(), parts[0].toInt(), parts[1].toInt());
}

// Windows-1252 text; only the bytes 0x80..0x9F differ from Latin-1.
QString decodeLine(const char* data, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b < 0xA0)
            return FromAnsi(QByteArray(data, length));
    }
    return QString::fromLatin1(data, length);
}

QString valuesText(const QVariantList& values) {
    QStringList parts;
    for (const QVariant& v : values)
        parts << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString("yyyy-MM-dd") : v.toString());
    return parts.join(", ");
}

} // namespace

PipeFileText PipeFileText::Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError("File tidak dapat dibuka: " + QDir::toNativeSeparators(path) + "\r\n" + f.errorString());
    PipeFileText t;
    t.path = path;
    t.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError("File tidak dapat dibaca: " + QDir::toNativeSeparators(path) + "\r\n" + f.errorString());
    const char* d = t.bytes.constData();
    const qsizetype n = t.bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != '\r' && d[i] != '\n')
            continue;
        t.lines.append({start, i - start});
        if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        t.lines.append({start, n - start});
    return t;
}

QString PipeFileText::Line(qsizetype i) const {
    const Span s = lines.at(i);
    return decodeLine(bytes.constData() + s.offset, s.length);
}

FieldKind FieldKindOf(QMetaType columnType) {
    switch (columnType.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return FieldKind::Integer32;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Number;
    case QMetaType::QDate:
        return FieldKind::Date;
    default:
        return FieldKind::Text;
    }
}

bool FieldValue(const QString& field, FieldKind kind, QVariant& value, QString& reason) {
    if (kind == FieldKind::Text) {
        value = field;
        return true;
    }
    const QString t = field.trimmed();
    switch (kind) {
    case FieldKind::Integer32:
    case FieldKind::Integer:
        if (t.isEmpty()) {
            value = kind == FieldKind::Integer32 ? QStringLiteral("0") : QString();
            return true;
        }
        if (!isInteger(t)) {
            reason = "bukan bilangan bulat: '" + field + "'";
            return false;
        }
        value = t;
        return true;
    case FieldKind::Number:
        if (t.isEmpty()) {
            value = QStringLiteral("0");
            return true;
        }
        if (!isNumber(t)) {
            reason = "bukan angka: '" + field + "'";
            return false;
        }
        value = t;
        return true;
    case FieldKind::Date: {
        if (t.isEmpty()) {
            value = DayZero();
            return true;
        }
        const QDate d = parseDate(t);
        if (!d.isValid()) {
            reason = "bukan tanggal: '" + field + "'";
            return false;
        }
        value = d;
        return true;
    }
    case FieldKind::Text:
        break;
    }
    return false;
}

QStringList SplitPipeLine(const QString& line) {
    QStringList fields = line.split('|');
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        fields[i] = fields[i].trimmed();
    return fields;
}

PipeFileLoader::PipeFileLoader(const QString& table) : table_(qualifiedTable(table)) {
    QSqlQuery q = dm_bpr1().Query("SELECT * FROM " + table_ + " LIMIT 0");
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i) {
        names << Tdm_bpr1::Ident(r.fieldName(i));
        kinds_ << FieldKindOf(r.field(i).metaType());
    }
    columnList_ = names.join(", ");
}

int PipeFileLoader::BatchRows() const {
    return qMax(1, qMin(kBatchRows, kMaxValues / qMax(1, ColumnCount())));
}

QString PipeFileLoader::insertSql(int rows) const {
    const QString one = "(" + QStringList(ColumnCount(), "?").join(", ") + ")";
    return "INSERT INTO " + table_ + " (" + columnList_ + ") VALUES " + QStringList(rows, one).join(", ");
}

PipeLoadResult PipeFileLoader::Load(const PipeFileText& file, bool keepRows,
                                    const std::function<void(int, int)>& progress) {
    Tdm_bpr1& dm = dm_bpr1();
    if (!keepRows)
        dm.ExecSqlRaise("DELETE FROM " + table_);

    PipeLoadResult result;
    const int columns = ColumnCount();
    const int batchRows = BatchRows();
    const int total = int(qMax<qsizetype>(0, file.lines.size() - 1));
    const QString batchSql = insertSql(batchRows);
    const QString singleSql = insertSql(1);
    std::optional<QSqlQuery> batch, single;

    struct Row {
        int lineNo;
        QVariantList values;
    };
    QList<Row> pending;
    pending.reserve(batchRows);

    auto insertOne = [&](const Row& row) {
        if (!single)
            single = dm.Prepare(singleSql);
        for (int c = 0; c < columns; ++c)
            single->bindValue(c, row.values[c]);
        try {
            dm.ExecPrepared(*single, singleSql);
            ++result.inserted;
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError& e) {
            dm.LogFailure(singleSql + "\n-- baris " + QString::number(row.lineNo) + ": " + valuesText(row.values),
                          e.message(), true);
            ++result.refused;
        }
    };
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        const bool full = pending.size() == batchRows;
        if (full && !batch)
            batch = dm.Prepare(batchSql);
        const QString sql = full ? batchSql : insertSql(int(pending.size()));
        std::optional<QSqlQuery> tail;
        if (!full)
            tail = dm.Prepare(sql);
        QSqlQuery& q = full ? *batch : *tail;
        int at = 0;
        for (const Row& row : pending)
            for (const QVariant& v : row.values)
                q.bindValue(at++, v);
        try {
            dm.ExecPrepared(q, sql);
            result.inserted += int(pending.size());
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError&) {
            // The statement was refused as a whole; line by line only the bad lines stay out.
            for (const Row& row : pending)
                insertOne(row);
        }
        pending.clear();
    };

    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        const QString line = file.Line(i);
        if (IsBlank(line))
            continue;
        const QStringList fields = SplitPipeLine(line);
        Row row{int(i + 1), {}};
        QString reason;
        if (fields.size() != columns) {
            reason = QString("jumlah kolom %1, tabel memiliki %2 kolom").arg(fields.size()).arg(columns);
        } else {
            row.values.reserve(columns);
            for (int c = 0; c < columns && reason.isEmpty(); ++c) {
                QVariant v;
                if (FieldValue(fields[c], kinds_[c], v, reason))
                    row.values << v;
                else
                    reason = QString("kolom %1 %2").arg(c + 1).arg(reason);
            }
        }
        if (!reason.isEmpty()) {
            dm.LogFailure(singleSql + "\n-- " + QDir::toNativeSeparators(file.path) + " baris " +
                              QString::number(i + 1) + ": " + line,
                          reason, false);
            ++result.refused;
            continue;
        }
        pending << row;
        if (pending.size() == batchRows) {
            flush();
            if (progress)
                progress(int(i), total);
        }
    }
    flush();
    if (progress)
        progress(total, total);
    return result;
}
