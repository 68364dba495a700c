#pragma once

#include "db/RowStream.h"
#include "submission/SubmissionFormat.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QVariant>

namespace kivu {

// The detail lines of one report table, built from streamed rows: the same bytes as DetailValues joined with "|"
// and turned into the Windows code page, with every value checked as ValueProblem checks it.
// Plain values (ASCII text, canonical numbers, dates) are written straight from the server's text; any other
// value takes the general path over the value as the driver would have delivered it.
class DetailLineFormat {
public:
    DetailLineFormat(const QList<RowStream::Column>& columns, const TableRules& rules);

    // Appends the row's line (without CR LF); each value that would corrupt the file adds its column and problem.
    void Append(const RowStream& row, QByteArray& line, QList<QPair<int, QString>>& problems) const;
    // A column's value as the driver delivers it (numbers as their decimal text).
    QVariant Value(const RowStream& row, int column) const;
    QString ColumnName(int column) const { return columns_[column].name; }

private:
    enum class Kind { Text, FixedChar, Integer, Number, Date, Other };
    struct Column {
        QString name;
        Kind kind = Kind::Other;
        QMetaType type; // the driver's type of the column
        ColumnRule rule = ColumnRule::General;
        bool dateRule = false;
        bool binary = false;
        int serverType = 0;
    };
    bool appendPlain(const Column& c, const char* data, qsizetype length, bool isNull, QByteArray& line) const;

    QList<Column> columns_;
    bool known_ = false;
};

} // namespace kivu
