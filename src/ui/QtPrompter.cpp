#include "ui/QtPrompter.h"

#include "ui/ColourSelect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kivu {

namespace {

QWidget* owner() {
    return QApplication::activeWindow();
}

// Qt names its buttons in English unless a translation is loaded; the program's questions say it themselves.
void nameButtons(QMessageBox& box) {
    if (QAbstractButton* b = box.button(QMessageBox::Yes))
        b->setText("&Ya");
    if (QAbstractButton* b = box.button(QMessageBox::No))
        b->setText("&Tidak");
    if (QAbstractButton* b = box.button(QMessageBox::Ok))
        b->setText("OK");
}

// "\r\n" in the program's texts is a line break.
QString boxText(const QString& text) {
    QString t = text;
    return t.replace("\r\n", "\n");
}

} // namespace

bool QtPrompter::ShowMsg(int kind, const QString& text) {
    if (kind < 1 || kind > 3)
        return false;
    QApplication::beep(); // every kind sounds first; Qt has one sound for all three
    QMessageBox box(owner());
    box.setText(boxText(text));
    switch (kind) {
    case 1:
        box.setWindowTitle("Informasi");
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        nameButtons(box);
        return box.exec() == QMessageBox::Ok;
    case 2:
        box.setWindowTitle("Perhatian");
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        nameButtons(box);
        return box.exec() == QMessageBox::Ok;
    case 3:
        box.setWindowTitle("Konfirmasi");
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        nameButtons(box);
        return box.exec() == QMessageBox::Yes;
    default:
        return false;
    }
}

void QtPrompter::ShowError(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, boxText(text), QMessageBox::Ok, owner());
    nameButtons(box);
    box.exec();
}

bool QtPrompter::InputBox(const QString& caption, const QString& prompt, QString& value) {
    QInputDialog box(owner());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(value);
    box.setOkButtonText("OK");
    box.setCancelButtonText("Batal");
    // Wide enough for its title beside the window's own buttons: the clerk reads which setting the box changes.
    // (The dialog's layout fixes its own size, so the width goes on the edit.)
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMinimumWidth(box.fontMetrics().horizontalAdvance(caption) + 140);
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString QtPrompter::ChooseFolder(const QString& caption, const QString& initialFolder) {
    return QFileDialog::getExistingDirectory(owner(), caption, initialFolder);
}

bool QtPrompter::ChooseColour(const QString& caption, int& colour) {
    const QColor chosen = QColorDialog::getColor(ColourOfValue(colour), owner(), caption);
    if (!chosen.isValid())
        return false;
    colour = ValueOfColour(chosen);
    return true;
}

void QtPrompter::ProcessEvents() {
    // Called per row of long loops: fifty times a second keeps the window painting without costing the loop.
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 20)
        return;
    QCoreApplication::processEvents();
    since.start();
}

} // namespace kivu
