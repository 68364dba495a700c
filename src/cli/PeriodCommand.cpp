#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"

#include <cstdio>

// kivu-cli period: the codes and the report period, as the console shows them.
int RunPeriodCommand(const QStringList& args) {
    const CliOptions o = ParseCliOptions(args, LoginOptionNames(), {});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("period"));
    return RunLoggedIn(o, [] {
        const ConsolePeriod p = ConsolePeriod::Read();
        std::printf("Kode Sektor LJK: %s\nKode LJK: %s\nTanggal Awal: %s\nTanggal Laporan: %s\n",
                    p.kodeSektorLjk.toLocal8Bit().constData(), p.kodeLjk.toLocal8Bit().constData(),
                    p.tglAwal.toString("dd/MM/yyyy").toLocal8Bit().constData(),
                    p.perTgl.toString("dd/MM/yyyy").toLocal8Bit().constData());
        return CliOk;
    });
}
