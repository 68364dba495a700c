#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace kivu {

// The working-date rules of the bank's calendar, without windows (the date dialog and the command-line tool).
//   WorkingDateRules rules;                       // serverDate defaults to the schema's get_tgl()
//   QString text = rules.DayDescription(date);    // the dialog's description of the day
//   DateDecision d = rules.Decide(date);          // acceptance rules in order
// Decide writes the log lines to user_log itself ("fr_GetSystemDate") and, on acceptance, sets SessionDate.
// The caller shows the messages (ShowMsg kind 2, in order) and, on acceptance, closes the dialog.
// Driver and conversion errors (malformed closing dates, an unreadable server date) raise KivuError.
struct DateDecision {
    bool accepted = false;
    QStringList messages; // warnings to show, in order
    QStringList logLines; // user_log notes written, in order
};

class WorkingDateRules {
public:
    // The server's date; by default the text of get_tgl() of SessionDatabase read as month/day/year.
    std::function<QDate()> serverDate;

    WorkingDateRules();

    QString DayDescription(const QDate& date);
    DateDecision Decide(const QDate& date);

    static QDate ServerDate(); // get_tgl()
    static constexpr const char* kMenu = "fr_GetSystemDate";
};

} // namespace kivu
