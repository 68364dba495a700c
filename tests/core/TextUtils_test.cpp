/*
 * Pins down the text helpers with fixed inputs and results: fields of a separated line,
 * substrings, padding, dates, MD5, the ANSI code page and appending lines. Fields and positions
 * count from 1. The tests share no state, and only the last one touches the disk.
 */
#include "core/Errors.h"
#include "core/Session.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivu;

namespace {
// As std::string a failed comparison prints readable text.
std::string s(const QString& q) {
    return q.toStdString();
}
} // namespace

TEST(TextUtils, TokenAtRules) {
    // A field number of 0 or past the end gives the last field: 9 in "a|b|c" is "c". Fields before
    // a separator come back trimmed, while the last keeps its trailing space ("c ").
    struct Case {
        const char* text;
        int field;
        const char* expected;
    } cases[] = {
        {"a | b |c", 2, "b"}, {"a | b |c ", 3, "c "}, {"abc", 1, "abc"}, {"abc", 7, "abc"}, {" a |b", 1, "a"},
        {"a|b|c", 0, "c"},    {"a|b|c", 9, "c"},      {"a|b|", 3, ""},   {"a||c", 2, ""},   {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(TokenAt(c.text, c.field, '|')), c.expected) << c.text << " field " << c.field;
}

TEST(TextUtils, TokenCountAndPositions) {
    // The count is separators plus one, so empty text is one field and "a|b|" has an empty third.
    EXPECT_EQ(TokenCount("", '|'), 1);
    EXPECT_EQ(TokenCount("a|b|", '|'), 3);
    EXPECT_EQ(TokenCount("a|b|c", '|'), 3);
    EXPECT_EQ(TextPos("cd", "abcdef"), 3);
    EXPECT_EQ(TextPos("x", "abcdef"), 0);
}

TEST(TextUtils, TakeHelpers) {
    // A count of 0 still takes one character.
    EXPECT_EQ(s(TakeMid("abcdef", 3, 0)), "c");
    // A count past the end is cut to what remains.
    EXPECT_EQ(s(TakeMid("abcdef", 5, 10)), "ef");
    EXPECT_EQ(s(TakeMid("abc", 9, 1)), "");
    EXPECT_EQ(s(TakeMid("abcdef", 2, 3)), "bcd");
    EXPECT_EQ(s(TakeLeft("abc", 5)), "abc");
    EXPECT_EQ(s(TakeLeft("abc", 2)), "ab");
    EXPECT_EQ(s(TakeFrom("abcdef", 4)), "def");
    EXPECT_EQ(s(TakeFrom("abc", 4)), "");
}

TEST(TextUtils, ZeroPadBlankRepeat) {
    EXPECT_EQ(s(ZeroPad(5, 2)), "05");
    EXPECT_EQ(s(ZeroPad(25, 2)), "25");
    EXPECT_EQ(s(ZeroPad(123, 2)), "123");
    // The zeros go before the sign: "-5" has two characters, so width 3 adds one.
    EXPECT_EQ(s(ZeroPad(-5, 3)), "0-5");
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_EQ(s(RepeatChar('*', 3)), "***");
    EXPECT_EQ(s(RepeatChar('*', -1)), "");
}

TEST(TextUtils, IndonesianDates) {
    EXPECT_EQ(s(DateTextId(QDate(2024, 2, 5))), "05 Pebruari 2024");
    EXPECT_EQ(s(DayNameId(QDate(2024, 3, 8))), "Jum'at");
    EXPECT_EQ(s(DayNameId(QDate(2024, 3, 10))), "Minggu");
    EXPECT_EQ(s(MonthNameId(QDate(2024, 12, 1))), "Desember");
    // The quotes are part of the result, so a statement must not add its own.
    EXPECT_EQ(s(SqlDate(QDate(2024, 3, 5))), "'2024-03-05'");
    EXPECT_EQ(s(SqlDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))), "'2024-03-05 14:07:09'");
}

TEST(TextUtils, ProcessDateFormatIsMonthFirst) {
    EXPECT_EQ(s(DateToText(QDate(2024, 3, 5))), "03/05/2024");
    EXPECT_EQ(TextToDate("03/05/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(TextToDate("3/5/2024"), QDate(2024, 3, 5));
    EXPECT_THROW(TextToDate(""), ConversionError);
    EXPECT_THROW(TextToDate("2024-03-05"), ConversionError);
    // 13 is refused as a month; day and month are not swapped to make it fit.
    EXPECT_THROW(TextToDate("13/01/2024"), ConversionError);
}

TEST(TextUtils, Md5Hex) {
    EXPECT_EQ(s(Md5Hex("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(s(Md5Hex("admin123")), "0192023a7bbd73250516f069df18b500");
}

TEST(TextUtils, AnsiCodePage) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("é€x")), QByteArray("\xE9\x80x"));
    // A character outside the code page becomes "?", so the conversion cannot be undone for it.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("日")), QByteArray("?"));
    EXPECT_EQ(FromAnsi(QByteArray("\xE9\x80")), QString::fromUtf8("é€"));
}

TEST(TextUtils, AppendLineCreatesAndAppendsWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.err");
    EXPECT_TRUE(AppendLine(path, "one"));
    EXPECT_TRUE(AppendLine(path, "two"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without the Text flag, which could hide the CR of each line end.
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\n"));
    // Only the file is created, not its missing folders.
    EXPECT_FALSE(AppendLine(dir.filePath("missing/dir/log.err"), "x"));
}
