#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kivu {

// The eleven registry codes and tables, in kode_form order.
inline const QList<QPair<QString, QString>>& ReportRegistry() {
    static const QList<QPair<QString, QString>> rows{
        {"0000", "kivu_cr006"}, {"0001", "kivu_cr007"}, {"0002", "kivu_cr008"}, {"0003", "kivu_cr009"},
        {"0011", "kivu_op001"}, {"0012", "kivu_op002"}, {"0100", "kivu_op003"}, {"0800", "kivu_lq003"},
        {"0900", "kivu_lq004"}, {"0901", "kivu_lq005"}, {"1000", "kivu_lq006"}};
    return rows;
}

// The eleven report tables, in kode_form order.
inline QStringList ReportTables() {
    QStringList tables;
    for (const auto& [code, table] : ReportRegistry())
        tables << table;
    return tables;
}

// The eleven registry codes, in order.
inline QStringList ReportCodes() {
    QStringList codes;
    for (const auto& [code, table] : ReportRegistry())
        codes << code;
    return codes;
}

} // namespace kivu
