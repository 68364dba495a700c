#include "console/Tfr_KIVU.h"

Tfr_KIVU::Tfr_KIVU(QWidget* parent) : QDialog(parent) {
    setObjectName("fr_KIVU");
    setWindowTitle("KIVU - Aplikasi OJK KIVU");
}
