#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kivu {

// Text helpers; positions count from 1.
QString RepeatChar(QChar c, int count);
QString ZeroPad(int value, int width);
bool IsBlank(const QString& text);
QString TakeLeft(const QString& text, int count);
QString TakeMid(const QString& text, int start, int count);
QString TakeFrom(const QString& text, int start);
int TextPos(const QString& part, const QString& text);
int TokenCount(const QString& text, QChar separator);
QString TokenAt(const QString& text, int field, QChar separator);

// Dates.
QString SqlDate(const QDate& date);             // '2024-03-05' with the quotes
QString SqlDateTime(const QDateTime& dateTime); // '2024-03-05 14:07:09' with the quotes
QString MonthNameId(const QDate& date);         // "Pebruari"
QString MonthNameId(int month);
QString DayNameId(const QDate& date);  // "Jum'at"
QString DateTextId(const QDate& date); // "05 Pebruari 2024"

// Appends the line and CR LF, creating the file; false on any input/output error.
bool AppendLine(const QString& file, const QString& line);

// MD5 of the text's single-byte form, 32 lower-case hexadecimal digits.
QString Md5Hex(const QString& text);

// Text as the single-byte Windows code page holds it (a character it cannot hold becomes "?").
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

} // namespace kivu
