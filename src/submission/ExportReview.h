#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace kivu {

class RowStream;

// A check that reads each form's rows as Export All writes them (the week's review), so that a week is read once
// and the files hold exactly the rows that were checked.
class ExportReview {
public:
    // The checks of one form's rows.
    class FormRows {
    public:
        virtual ~FormRows() = default;
        // The columns of the rows that will be fed; false (nothing is checked) when one the checks read is missing.
        virtual bool Bind(const QList<QString>& columnNames) = 0;
        // One row; no statement may be sent meanwhile (the rows are still streaming).
        virtual void Check(const RowStream& row) = 0;
        // After the last row: the form counts as checked.
        virtual void End() = 0;
    };

    virtual ~ExportReview() = default;
    // Null when the form is not checked this way. Sends what it needs to read now, before the rows' query.
    virtual std::unique_ptr<FormRows> FeedRows(const QString& kodeForm, const QString& table) = 0;
};

} // namespace kivu
