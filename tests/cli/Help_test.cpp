/*
 * Checks how kivu-cli answers a request for help or its version and how it answers wrong usage, by
 * running tables of argument lists through RunKivuCli without login options. The two tests mirror
 * each other: an answer fills standard output, leaves standard error empty and ends in 0, while a
 * usage error does the reverse and ends in 2. Texts are mostly looked up as pieces of the output,
 * so wording around them may change freely.
 */
#include "KivuCli.h"
#include "core/Machine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kivu;

// Help and version are answers, not errors: standard output and exit 0. No database is needed.
TEST(CliHelp, HelpAndVersionOnStandardOutput) {
    // These names are joined to the general texts below, so dropping one of them from the overview
    // fails all three spellings of the help request.
    const QStringList commands{"profile", "period", "export", "fill", "import", "archive"};
    struct Case {
        QStringList args;
        QStringList expected; // texts the output holds
    };
    const QStringList overview = QStringList{"pemakaian: kivu-cli PERINTAH",
                                             "status keluar:",
                                             "KIVU_PASSWORD",
                                             "KIVU_DB_PASSWORD",
                                             "--version",
                                             "opsi login"} +
                                 commands;
    // The help option counts wherever it stands: "fill --form CR007-A -h" is a complete import
    // command, yet it has to print the usage. The sub-command restore-data is answered with the
    // usage line it shares with restore-point.
    const QList<Case> cases{
        {{"--help"}, overview},
        {{"-h"}, overview},
        {{"help"}, overview},
        {{"help", "export"}, {"pemakaian: kivu-cli export --folder FOLDER", "--ini FILE", "KIVU_PASSWORD", "128+N"}},
        {{"export", "--help"}, {"pemakaian: kivu-cli export --folder FOLDER", "status keluar:"}},
        {{"fill", "--form", "CR007-A", "-h"}, {"pemakaian: kivu-cli fill --form KODE"}},
        {{"archive", "restore-data", "--help"}, {"kivu-cli archive restore-data|restore-point --code DDMMYYYY"}},
        {{"profile", "list", "--help"}, {"kivu-cli profile list --ini FILE", "KIVU_DB_PASSWORD"}},
        {{"--version"}, {"kivu-cli " + AppVersion() + "\n"}},
    };
    for (const Case& c : cases) {
        const CliRun r = RunKivuCli(c.args);
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_TRUE(r.err.isEmpty()) << name << ": " << r.err.toStdString();
        // Each text is looked up separately, so their order in the output does not matter; a
        // missing one is named along with the whole output.
        for (const QString& text : c.expected)
            EXPECT_TRUE(r.out.contains(text)) << name << " lacks " << text.toStdString() << ":\n"
                                              << r.out.toStdString();
    }
    // The version is the four-part one the program shows and writes into update.ini.
    EXPECT_TRUE(QRegularExpression("^kivu-cli [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\n$")
                    .match(RunKivuCli({"--version"}).out)
                    .hasMatch());
    // A command's help names only its own usage; a sub-command with a help of its own only that one.
    const CliRun exportHelp = RunKivuCli({"export", "--help"});
    EXPECT_FALSE(exportHelp.out.contains("kivu-cli archive")) << exportHelp.out.toStdString();
    // The output has to begin with usage, and none of the texts in others may appear in it.
    struct Own {
        QStringList args;
        const char* usage;
        QStringList others;
    };
    const QList<Own> own{
        {{"profile", "list", "--help"}, "pemakaian: kivu-cli profile list --ini FILE\n", {"profile new", "--slot"}},
        {{"archive", "list", "-h"},
         "pemakaian: kivu-cli archive list [--search TEKS]",
         {"restore-data", "save|status"}},
    };
    for (const Own& o : own) {
        const CliRun r = RunKivuCli(o.args);
        EXPECT_EQ(r.exitCode, 0);
        // Stricter than the lookups above: nothing may come before the sub-command's own usage.
        EXPECT_TRUE(r.out.startsWith(o.usage)) << r.out.toStdString();
        for (const QString& other : o.others)
            EXPECT_FALSE(r.out.contains(other)) << o.args.join(' ').toStdString() << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("status keluar:")) << r.out.toStdString();
    }
    // Every exit status a scheduler can meet, and the scheduled run's password, are in the overview.
    const CliRun overall = RunKivuCli({"--help"});
    // The line break and the two blanks tie each digit to the start of an indented line, so a
    // digit elsewhere in the text does not pass for a listed status.
    for (const char* text : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "--password-file", "masukan standar"})
        EXPECT_TRUE(overall.out.contains(text)) << text << ":\n" << overall.out.toStdString();
}

TEST(CliHelp, UsageErrorsStayOnStandardErrorWithTwo) {
    // In turn: no command at all, an unknown command, help for an unknown command, an option that
    // merely begins like --help, and a known command without the form it needs.
    const QList<QStringList> cases{{}, {"nothing"}, {"help", "nothing"}, {"--helpme"}, {"fill"}};
    for (const QStringList& args : cases) {
        const CliRun r = RunKivuCli(args);
        const std::string name = args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_TRUE(r.out.isEmpty()) << name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("pemakaian: kivu-cli")) << name << ": " << r.err.toStdString();
    }
}
