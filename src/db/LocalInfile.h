#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

namespace kivu {

// LOAD DATA LOCAL on the data module's connection, its rows handed to the client library from memory: no file is
// written. A server may ask the client for any file in answer to any statement; once Guard ran on a connection, the
// only request it answers is the one the running load armed (its own name, once), every other is refused without
// anything being opened.
class LocalInfile {
public:
    // Installs the refusing handler on the connection; after every open.
    static void Guard(QSqlDatabase& db);
    // Why the module's connection cannot load this way now: the client library forbids it, the server's
    // local_infile is off, or a cluster node would commit a long load in parts. Empty when it can.
    static QString Unavailable();

    struct Outcome {
        qint64 rows = 0;       // rows the statement stored
        unsigned warnings = 0; // the server's warnings and notes
    };
    // Runs "LOAD DATA LOCAL INFILE '<name>' " + rest; the server's request for <name> is answered with what `feed`
    // writes into the buffer it is given (the byte count; 0 ends the data). An exception of `feed` ends the data
    // early and is raised once the statement is over; a failed statement raises as every statement does (DbError,
    // TransactionAborted). `asked` tells whether the server asked for the data at all.
    static Outcome Run(const QString& rest, const std::function<qsizetype(char*, qsizetype)>& feed, bool& asked);
};

} // namespace kivu
