#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "console/logic/ConsolePeriod.h"
#include "core/Prompter.h"

#include <cstdio>

namespace kivu {

namespace {

int printPeriod() {
    const ConsolePeriod p = ConsolePeriod::Read();
    std::printf("Kode Sektor LJK: %s\nKode LJK: %s\nTanggal Awal: %s\nTanggal Laporan: %s\n",
                p.kodeSektorLjk.toLocal8Bit().constData(), p.kodeLjk.toLocal8Bit().constData(),
                p.periodStart.toString("dd/MM/yyyy").toLocal8Bit().constData(),
                p.periodEnd.toString("dd/MM/yyyy").toLocal8Bit().constData());
    return CliOk;
}

} // namespace

// kivu-cli period: the codes and the report period, as the console shows them; "period next" is Ganti Periode.
int RunPeriodCommand(const QStringList& args) {
    const bool next = !args.isEmpty() && args.first() == "next";
    const CliOptions o =
        ParseCliOptions(next ? args.mid(1) : args, LoginOptionNames(), next ? QStringList{"yes"} : QStringList{});
    if (!o.error.isEmpty())
        return UsageError(o.error, CommandUsage("period"));
    return RunLoggedIn(o, [next] {
        if (!next)
            return printPeriod();
        // The console's checks and question; the period moved only when the new one reads back.
        if (ChangePeriod(ConsolePeriod::Read().periodEnd) != PeriodChange::Changed)
            return int(CliFailed);
        ShowMsg(1, PeriodChangedMessage());
        return printPeriod();
    });
}

} // namespace kivu
