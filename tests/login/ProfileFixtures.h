#pragma once

#include "support/TestDatabase.h"

#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace kivu {

// INI fixtures of connection profiles: a file before, the sections expected after.
namespace profile_fixture {

// Section KONEKSI_<slot> holding profile number `n`'s ten keys (enciphered account and password of their own).
inline QString P(int slot, int n, const QString& name, const QString& extra = {}) {
    static QMap<int, QPair<QString, QString>> secrets; // one cipher text per profile, stable within a run
    if (!secrets.contains(n))
        secrets[n] = {EncryptText("akun" + QString::number(n)), EncryptText("sandi" + QString::number(n))};
    return QString("[KONEKSI_%1]\nName=%2\nHost=10.0.0.%3\nPort=33%4\nUserName=%5\nPassword=%6\nDatabaseName=kivu%3\n"
                   "DatabaseCore=inti%3\nId=C%3\nHostVPN=172.16.0.%3\nOnline=N\n%7\n")
        .arg(ZeroPad(slot, 2), name, QString::number(n), ZeroPad(n, 2), secrets[n].first, secrets[n].second, extra);
}

using Sections = QMap<QString, QMap<QString, QString>>;

inline Sections SectionsOf(const QString& file) {
    const IniFile ini(file);
    Sections out;
    for (const QString& s : ini.Sections()) {
        out[s.toUpper()]; // a section without keys still counts
        for (const QString& k : ini.Keys(s))
            out[s.toUpper()][k] = ini.Read(s, k, "");
    }
    return out;
}

inline QString Render(const Sections& sections) {
    QString out;
    for (auto s = sections.begin(); s != sections.end(); ++s) {
        out += "[" + s.key() + "]";
        for (auto k = s.value().begin(); k != s.value().end(); ++k)
            out += " " + k.key() + "=" + k.value();
        out += "\n";
    }
    return out;
}

inline void WriteText(const QString& file, const QString& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ToAnsi(text));
}

// The sections an INI text holds.
inline Sections SectionsOfText(const QString& text) {
    QTemporaryDir dir;
    const QString file = dir.filePath("expected.ini");
    WriteText(file, text);
    return SectionsOf(file);
}

} // namespace profile_fixture

} // namespace kivu
