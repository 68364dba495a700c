/*
 * Runs a caller's block inside a transaction on the data module's connection and turns its ending
 * into a commit, a rollback or an exception. Run opens a transaction at depth 0 and a savepoint at
 * deeper levels, closes that level after the block and throws any error on. The depth, the broken
 * flag and the held-back failures live in Tdm_bpr1, so nested calls share them. RunCommitIf builds
 * on Run by throwing a private marker when its block returns false.
 */
#include "db/TransactionGuard.h"

#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <exception>

namespace kivu {

namespace {

// The block of RunCommitIf chose not to commit.
struct QuietRollback {};

bool isQuiet(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const QuietRollback&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString reasonOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KivuError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("kesalahan tidak dikenal");
    }
}

// TransactionAborted is caught before its base DbError because it counts as lost whatever code it
// carries, while a plain DbError counts only with 1213.
bool transactionLostBy(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TransactionAborted&) {
        return true;
    } catch (const DbError& e) {
        // A deadlock rolls the whole transaction back on the server, savepoints included.
        return e.nativeCode() == "1213";
    } catch (...) {
        return false;
    }
}

} // namespace

void TransactionGuard::Run(const std::function<void()>& block) {
    Tdm_bpr1& dm = dm_bpr1();
    const int depth = dm.guardDepth_;
    // The first nested block gets kivu_sp1, one inside it kivu_sp2. Siblings reuse a name, which
    // the server then moves to the new position.
    const QString savepoint = QString("kivu_sp%1").arg(depth);
    if (depth == 0) {
        dm.guardBroken_ = false;
        dm.pending_.clear();
        dm.pendingOverflow_ = 0;
        dm.run("START TRANSACTION", {}, false);
    } else {
        dm.run("SAVEPOINT " + savepoint, {}, false);
    }
    // Raised only after the opening statement worked, so a throw there leaves the depth right.
    ++dm.guardDepth_;

    std::exception_ptr error;
    try {
        block();
    } catch (...) {
        error = std::current_exception();
    }
    --dm.guardDepth_;
    if (!error) {
        // A failing COMMIT or RELEASE becomes the error and takes the same rollback path as a
        // failing block.
        try {
            dm.run(depth == 0 ? QStringLiteral("COMMIT") : "RELEASE SAVEPOINT " + savepoint, {}, false);
        } catch (...) {
            error = std::current_exception();
        }
    }

    if (error) {
        if (depth > 0) {
            if (transactionLostBy(error)) {
                dm.guardBroken_ = true;
                try {
                    std::rethrow_exception(error);
                } catch (const TransactionAborted&) {
                    throw;
                } catch (const DbError& e) {
                    throw TransactionAborted(e.message(), e.nativeCode());
                }
            }
            try {
                dm.run("ROLLBACK TO SAVEPOINT " + savepoint, {}, false);
            } catch (...) {
                // Without its savepoint the transaction cannot be trusted any more.
                dm.guardBroken_ = true;
                throw TransactionAborted(reasonOf(error), "1305");
            }
            std::rethrow_exception(error);
        }
        // A lost connection has already been reopened: this rollback then has nothing to undo.
        dm.guardBroken_ = false;
        // A failing ROLLBACK is swallowed so that the caller still receives the block's own error.
        try {
            dm.run("ROLLBACK", {}, false);
        } catch (...) {
        }
        if (!isQuiet(error)) {
            // One line per event in the log, whatever the reason's own line breaks.
            QString reason = reasonOf(error);
            // The pair goes first: "a\r\nb" becomes "a b", whereas replacing '\n' first would
            // leave the '\r' behind.
            reason.replace("\r\n", " ").replace('\n', ' ');
            AppendLine(Tdm_bpr1::DriverLogPath(), "Rollback: " + reason + LogStamp());
        }
    }
    if (depth == 0) {
        QList<Tdm_bpr1::PendingFailure> pending = std::exchange(dm.pending_, {});
        if (const qint64 more = std::exchange(dm.pendingOverflow_, 0); more > 0)
            pending << Tdm_bpr1::PendingFailure{"-- " + QString::number(more) +
                                                    " kegagalan lain dari proses yang sama tidak dicatat satu per satu",
                                                QString::number(more) + " kegagalan lain", false};
        // The transaction has ended and the depth is 0 again, so these rows survive a rollback of
        // the block.
        for (const Tdm_bpr1::PendingFailure& f : pending) {
            try {
                dm.writeFailure(f);
            } catch (...) {
                // The log stays incomplete rather than hiding the outcome of the block.
            }
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// Only the marker turns into false; a real error, a failed COMMIT included, still reaches the
// caller as an exception.
bool TransactionGuard::RunCommitIf(const std::function<bool()>& block) {
    try {
        Run([&] {
            if (!block())
                throw QuietRollback{};
        });
    } catch (const QuietRollback&) {
        return false;
    }
    return true;
}

} // namespace kivu
