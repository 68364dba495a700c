#pragma once

#include <QDate>
#include <QString>

namespace kivu {

// The codes of the reporting bank and the current report period, as the console shows them.
struct ConsolePeriod {
    QString kodeSektorLjk;
    QString kodeLjk;
    QDate periodStart; // first day: the day after the last closed report date ("TGL_KIVU")
    QDate periodEnd;   // report date: get_tgl_akhir_kivu(), never before 31/12/2018

    // Reads the period from the database (the console's creation steps). A period that cannot be read (a database
    // error, no "TGL_KIVU" row, no date from get_tgl_akhir_kivu()) raises KivuError, whose text says so.
    // kodeLjk stays empty while neither the parameter store nor the installation has the bank's code.
    static ConsolePeriod Read();
    // The installation's institution code (INI Configuration/KodeLJK), stored when the parameter store has
    // none yet; empty when not set.
    static QString DefaultKodeLjk();
};

// Ganti Periode: moves the period on once its report date has been archived.
enum class PeriodChange { NotArchived, Declined, Failed, Changed };
PeriodChange ChangePeriod(const QDate& periodEnd);
// The report date of the period that follows the report date periodEnd (nothing is changed).
QDate NextReportDate(const QDate& periodEnd);
QString PeriodChangedMessage();

// Setting Max. Record Per File: asks for the value and stores a changed, non-blank answer as typed.
void EditMaxRecordsPerFile();

} // namespace kivu
