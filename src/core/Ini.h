#pragma once

#include <QString>

// Windows-style INI access: case-insensitive sections and keys, each call opens and closes the file.
// A missing file, section or key, or an empty value, reads as the default; a write creates what is missing.
QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def);
bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);
bool IniDeleteKey(const QString& file, const QString& section, const QString& key);
bool IniEraseSection(const QString& file, const QString& section);
