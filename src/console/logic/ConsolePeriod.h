#pragma once

#include <QDate>
#include <QString>

// The codes of the reporting bank and the current report period, as the console shows them.
struct ConsolePeriod {
    QString kodeSektorLjk;
    QString kodeLjk;
    QDate tglAwal; // first day: the day after the last closed report date ("TGL_KIVU")
    QDate perTgl;  // report date: get_tgl_akhir_kivu(), never before 31/12/2018

    // Reads the period from the database (the console's creation steps); raises DbError or ConversionError.
    static ConsolePeriod Read();
    // The installation's institution code, used when the parameter store has none yet.
    static QString DefaultKodeLjk();
};

// Ganti Periode: moves the period on once its report date has been archived.
enum class PeriodChange { NotArchived, Declined, Failed, Changed };
PeriodChange ChangePeriod(const QDate& perTgl);
QString PeriodChangedMessage();

// Setting Max. Record Per File: asks for the value and stores a changed, non-blank answer as typed.
void EditMaxRecordsPerFile();
