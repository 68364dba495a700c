#include "cli/CliCommon.h"
#include "cli/CliGuard.h"
#include "cli/TerminalPrompter.h"
#include "console/logic/ConsolePeriod.h"
#include "core/Errors.h"

#include <cstdio>

// kivu-cli period: the codes and the report period, as the console shows them.
int RunPeriodCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames(), {});
    if (!o.error.isEmpty()) {
        std::fprintf(stderr,
                     "%s\npemakaian: kivu-cli period [--ini FILE] [--profile 1..25] [--user NAMA] "
                     "[--date YYYY-MM-DD]\n",
                     o.error.toLocal8Bit().constData());
        return CliUsage;
    }
    CliGuard guard;
    TerminalPrompter prompter;
    CliSession session;
    if (const int status = session.Open(o); status != CliOk)
        return guard.Status(status);
    try {
        const ConsolePeriod p = ConsolePeriod::Read();
        std::printf("Kode Sektor LJK: %s\nKode LJK: %s\nTanggal Awal: %s\nTanggal Laporan: %s\n",
                    p.kodeSektorLjk.toLocal8Bit().constData(), p.kodeLjk.toLocal8Bit().constData(),
                    p.tglAwal.toString("dd/MM/yyyy").toLocal8Bit().constData(),
                    p.perTgl.toString("dd/MM/yyyy").toLocal8Bit().constData());
    } catch (const KivuError& e) {
        std::fprintf(stderr, "%s\n", TerminalText(e.message()).toLocal8Bit().constData());
        return guard.Status(CliFailed);
    }
    return guard.Status(CliOk);
}
