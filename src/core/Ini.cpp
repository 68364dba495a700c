/*
 * Loads an INI file into a SimpleIni document in memory, edits it there and writes it back whole.
 * The constructor sets the parsing rules and reads the bytes; Write, DeleteKey and EraseSection
 * alter only the copy in memory, and Save puts the result on disk. Names and values pass through
 * bytes() on the way in and FromAnsi on the way out. The free functions at the end build a
 * short-lived IniFile per call, and Save leaves its failure text in a shared variable that
 * IniLastError reads.
 */
#include "core/Ini.h"

#include "core/AtomicFile.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

// Single-byte text: no wide-character converter needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace kivu {

namespace {

// INI files are single-byte text in the Windows code page.
using Ini = CSimpleIniA; // keys and sections compare without case, as Windows does

// Shared by all IniFile objects. Save clears it first, so it tells only of the latest Save; reads
// leave it alone.
QString lastError;

// The folder of a new INI file (a fresh account's ~/.config/kivu), made with every missing level private to its
// owner: the file holds the database account.
bool makeFolder(const QString& folder, QString* why) {
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    // The recursion stops at a folder that exists, or at the root, where the parent equals the
    // folder itself. Parents come first because mkdir makes one level at a time.
    if (parent != folder && !makeFolder(parent, why))
        return false;
    // EEXIST is no failure: another process may have made the folder since the check above.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        *why = "tidak dapat membuat folder " + folder + ": " + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

QByteArray bytes(const QString& s) {
    return ToAnsi(s);
}

// Names in the order they stand in the file.
QStringList inOrder(Ini::TNamesDepend names) {
    // SimpleIni hands the names over in its own sort order, so they are put back by load position.
    names.sort(Ini::Entry::LoadOrder());
    QStringList out;
    for (const Ini::Entry& e : names)
        out << FromAnsi(QByteArray(e.pItem));
    return out;
}

} // namespace

struct IniFile::Data {
    Ini ini;
};

IniFile::IniFile(const QString& file) : d_(std::make_unique<Data>()), path_(file) {
    Ini& ini = d_->ini;
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false); // "Key=Value", as Windows writes it
    // loaded_ stays true here, so Save may create the file.
    if (!QFile::exists(file))
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        loaded_ = false;
        error_ = f.errorString();
        return;
    }
    const QByteArray text = f.readAll();
    // readAll returns what it got even after a read error, so the error state is checked before
    // the text is parsed.
    if (f.error() != QFileDevice::NoError || ini.LoadData(text.constData(), size_t(text.size())) < 0) {
        loaded_ = false;
        error_ = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("isi berkas tidak terbaca");
    }
}

// Defined here because unique_ptr needs the complete Data to delete it.
IniFile::~IniFile() = default;

QString IniFile::Read(const QString& section, const QString& key, const QString& def) const {
    const char* v = d_->ini.GetValue(bytes(section).constData(), bytes(key).constData(), nullptr);
    // An empty value ("Key=") gives the default as well, though HasKey still reports the key.
    if (!v || !*v)
        return def;
    return FromAnsi(QByteArray(v));
}

bool IniFile::HasSection(const QString& section) const {
    return d_->ini.GetSection(bytes(section).constData()) != nullptr;
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    return d_->ini.GetValue(bytes(section).constData(), bytes(key).constData(), nullptr) != nullptr;
}

QStringList IniFile::Sections() const {
    Ini::TNamesDepend names;
    d_->ini.GetAllSections(names);
    return inOrder(names);
}

QStringList IniFile::Keys(const QString& section) const {
    Ini::TNamesDepend names;
    d_->ini.GetAllKeys(bytes(section).constData(), names);
    return inOrder(names);
}

void IniFile::Write(const QString& section, const QString& key, const QString& value) {
    // A line break would end the line early and start a key or section of the text's choosing.
    auto breaks = [](const QString& t) {
        return t.contains('\r') || t.contains('\n');
    };
    // refused_ is never cleared, so one refused value makes each later Save of this object fail,
    // its good changes included. simplified() keeps the message on one line when the key or
    // section holds the break.
    if (breaks(section) || breaks(key) || breaks(value)) {
        refused_ = QString("nilai %1 pada [%2] berisi ganti baris (CR/LF)").arg(key, section).simplified();
        return;
    }
    // Compared as code page bytes: writing the value already stored leaves changed_ as it was, so
    // that alone causes no rewrite of the file.
    const char* old = d_->ini.GetValue(bytes(section).constData(), bytes(key).constData(), nullptr);
    if (old && bytes(value) == old)
        return;
    d_->ini.SetValue(bytes(section).constData(), bytes(key).constData(), bytes(value).constData());
    changed_ = true;
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    if (d_->ini.Delete(bytes(section).constData(), bytes(key).constData()))
        changed_ = true;
}

void IniFile::EraseSection(const QString& section) {
    // A null key makes SimpleIni remove the section with all its keys.
    if (d_->ini.Delete(bytes(section).constData(), nullptr))
        changed_ = true;
}

QByteArray IniFile::Text() const {
    std::string out;
    d_->ini.Save(out, false);
    return QByteArray::fromStdString(out);
}

bool IniFile::Save() {
    lastError.clear();
    if (!loaded_) {
        lastError = error_ = "berkas tidak dapat dibaca, jadi tidak ditulis ulang: " + error_;
        return false;
    }
    // Checked before changed_, or a refused value with no other edit would pass as saved.
    if (!refused_.isEmpty()) {
        lastError = error_ = refused_;
        return false;
    }
    if (!changed_)
        return true;
    QString why;
    // The folder must exist first, since the new file is made beside the old one. On failure
    // changed_ stays true, so a later Save tries again.
    if (!makeFolder(QFileInfo(path_).absolutePath(), &why) || !WriteFileAtomically(path_, Text(), &why)) {
        lastError = error_ = why;
        return false;
    }
    changed_ = false;
    error_.clear();
    return true;
}

QString IniLastError() {
    return lastError;
}

QString IniWriteFailedMessage(const QString& file, const QString& reason) {
    return "Setting tidak dapat disimpan ke berkas " + file + " !\r\n" + reason +
           "\r\nIsi berkas yang lama tidak berubah.";
}

QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def) {
    if (!QFile::exists(file))
        return def;
    return IniFile(file).Read(section, key, def);
}

bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    IniFile ini(file);
    ini.Write(section, key, value);
    return ini.Save();
}

bool IniDeleteKey(const QString& file, const QString& section, const QString& key) {
    // With no file there is nothing to delete: changed_ stays false and Save returns true without
    // creating one.
    IniFile ini(file);
    ini.DeleteKey(section, key);
    return ini.Save();
}

bool IniEraseSection(const QString& file, const QString& section) {
    IniFile ini(file);
    ini.EraseSection(section);
    return ini.Save();
}

} // namespace kivu
