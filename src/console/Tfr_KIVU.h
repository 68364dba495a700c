#pragma once

#include <QDialog>

// The report console (placeholder until the console window is built).
class Tfr_KIVU : public QDialog {
    Q_OBJECT
public:
    explicit Tfr_KIVU(QWidget* parent = nullptr);
};
