// Opens CR006-A's list window against a database and reports, in milliseconds, when its first rows were painted
// and when its totals were there; with "search", also how long a search that finds nothing takes.
// Usage: kivu-bench-list HOST PORT USER DATABASE open|search   (password from KIVU_DB_PASSWORD)
// Built with -DKIVU_BUILD_BENCH=ON; bench/list.sh runs it.
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/KeysetQueryModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>

using namespace kivu;

namespace {
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 6)
        return 2;
    SessionProfileIndex = -1;
    SessionDatabase = argv[4];
    QSqlDatabase& db = dm_bpr1().Connection();
    db.setHostName(argv[1]);
    db.setPort(QString(argv[2]).toInt());
    db.setUserName(argv[3]);
    db.setPassword(qEnvironmentVariable("KIVU_DB_PASSWORD"));
    db.setDatabaseName(argv[4]);
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(argv[4]);

    QElapsedTimer clock;
    clock.start();
    Tfr_FormKivuCR006 list;
    list.PeriodStart = QDate(2026, 12, 5);
    list.PeriodEnd = QDate(2026, 12, 11);
    list.OpenList();
    PaintWatch watch;
    list.rowsGrid->viewport()->installEventFilter(&watch);
    list.resize(980, 620);
    list.show();
    while (!(watch.painted && list.MainQuery()->rowCount() > 0) && clock.elapsed() < 600000)
        app.processEvents();
    const qint64 firstRows = clock.elapsed();
    while (list.jml_rec->text().isEmpty() && clock.elapsed() < 600000)
        app.processEvents();
    std::printf("first rows %lld ms, totals %lld ms (%s rows)\n", firstRows, clock.elapsed(),
                list.jml_rec->text().toLocal8Bit().constData());
    if (QString(argv[5]) == "search") {
        clock.restart();
        list.searchBox->setText("TIDAK-ADA-999");
        list.bt_searchClick();
        std::printf("search without a match %lld ms, %d rows held\n", clock.elapsed(), list.MainQuery()->rowCount());
    }
    return 0;
}
