/*
 * Loads the report registry from the database with one query per call; nothing is cached between
 * calls.
 */
#include "console/logic/KodeFormRegistry.h"

#include "db/Tdm_bpr1.h"

#include <QSqlQuery>

namespace kivu {

QList<RegisteredForm> KodeFormRegistry::Read() {
    // The selected columns must stay in RegisteredForm's field order, since the loop fills its
    // fields by position.
    QSqlQuery q = dm_bpr1().Query("SELECT id, kode_form, nama_form, nama_table FROM " +
                                  Tdm_bpr1::Table("kivu_ref_kode_form") + " ORDER BY kode_form");
    QList<RegisteredForm> rows;
    while (q.next())
        rows << RegisteredForm{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()};
    return rows;
}

} // namespace kivu
