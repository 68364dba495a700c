#pragma once

#include <QList>
#include <QString>

namespace kivu {

// One row of the report registry kivu_ref_kode_form.
struct RegisteredForm {
    QString id;
    QString kodeForm; // four characters; file names and kivu_header carry it
    QString namaForm;
    QString namaTable; // bare name of the form's report table in SessionDatabase
};

// The registry that every run-wide action walks.
class KodeFormRegistry {
public:
    // All rows in kode_form order; raises DbError.
    static QList<RegisteredForm> Read();
};

} // namespace kivu
