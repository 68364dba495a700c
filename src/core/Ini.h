#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace kivu {

// Windows-style INI access: case-insensitive sections and keys, single-byte text in the Windows code page.
// A missing file, section or key, or an empty value, reads as the default; a write creates what is missing.
//
// Every write replaces the whole file in one step (a new file beside it, flushed to disk, renamed over the
// old one; mode 0600), so a failure - a full disk, a read-only folder - leaves the old file whole. The four
// functions below each open, change and save the file; IniFile changes many keys and saves them at once.
QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def);
bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);
bool IniDeleteKey(const QString& file, const QString& section, const QString& key);
bool IniEraseSection(const QString& file, const QString& section);

// Why the last write of the functions above or of an IniFile failed (empty after a write that worked).
QString IniLastError();
// The warning a window shows when an INI file cannot be written.
QString IniWriteFailedMessage(const QString& file, const QString& reason = IniLastError());

// A batch edit of one INI file: load, change any number of keys and sections, save once, all or nothing.
//   IniFile ini(IniFilePath);
//   ini.Write("KONEKSI_02", "Name", "Cabang");
//   ini.EraseSection("SID");
//   if (!ini.Save()) ShowMsg(2, IniWriteFailedMessage(IniFilePath, ini.Error()));
class IniFile {
public:
    explicit IniFile(const QString& file); // a missing file loads as empty
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& Path() const { return path_; }
    // False when the file exists but could not be read; Save then refuses rather than lose its content.
    bool Loaded() const { return loaded_; }
    bool Changed() const { return changed_; }

    QString Read(const QString& section, const QString& key, const QString& def) const;
    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QStringList Sections() const;                   // in file order
    QStringList Keys(const QString& section) const; // in file order

    // A section, key or value holding CR or LF is not written: Save then refuses, and the file stays as it was.
    void Write(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key); // an emptied section stays
    void EraseSection(const QString& section);

    // Writes the file when something changed; true when the file holds the changes (or nothing changed).
    bool Save();
    QString Error() const { return error_; }
    // The text the file would hold.
    QByteArray Text() const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
    QString path_;
    bool loaded_ = true;
    bool changed_ = false;
    QString error_;
    QString refused_; // a Write that would have broken the file's lines
};

} // namespace kivu
