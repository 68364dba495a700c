#include "forms/framework/FormRegistry.h"

bool OpenReportForm(const QString&, const QDate&, const QDate&, QWidget*) { return false; }
