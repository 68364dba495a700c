#include "core/Ini.h"

#include "core/TextUtils.h"

#include <QFile>

// Single-byte text: no wide-character converter needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

// INI files are single-byte text in the Windows code page.
using Ini = CSimpleIniA; // keys and sections compare without case, as Windows does

bool load(Ini& ini, const QString& file) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false); // "Key=Value", as Windows writes it
    if (!QFile::exists(file))
        return true;
    return ini.LoadFile(QFile::encodeName(file).constData()) >= 0;
}

bool save(Ini& ini, const QString& file) {
    return ini.SaveFile(QFile::encodeName(file).constData(), false) >= 0;
}

QByteArray bytes(const QString& s) {
    return ToAnsi(s);
}

} // namespace

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def) {
    Ini ini;
    if (!load(ini, file))
        return def;
    const char* v = ini.GetValue(bytes(section).constData(), bytes(key).constData(), nullptr);
    if (!v || !*v)
        return def;
    return FromAnsi(QByteArray(v));
}

bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    Ini ini;
    if (!load(ini, file))
        return false;
    if (ini.SetValue(bytes(section).constData(), bytes(key).constData(), bytes(value).constData()) < 0)
        return false;
    return save(ini, file);
}

bool IniDeleteKey(const QString& file, const QString& section, const QString& key) {
    Ini ini;
    if (!load(ini, file))
        return false;
    if (!ini.Delete(bytes(section).constData(), bytes(key).constData()))
        return true;
    return save(ini, file);
}

bool IniEraseSection(const QString& file, const QString& section) {
    Ini ini;
    if (!load(ini, file))
        return false;
    if (!ini.Delete(bytes(section).constData(), nullptr))
        return true;
    return save(ini, file);
}
