#pragma once

#include <functional>

namespace kivu {

// The one way to change several tables as a whole: the block runs inside one transaction on the data
// module's connection. Nested blocks become savepoints, so a part can be rolled back and tried again
// while the outer block goes on.
//
// - The block returns: committed (or its savepoint released).
// - The block throws: rolled back (to its savepoint), then the error is thrown on. An outer block whose
//   transaction is gone (connection lost, deadlock) throws TransactionAborted from every later statement.
// - Failures logged during the block (Tdm_bpr1::LogFailure, ExecSql) are written to vant_logbin and
//   "Zotra.err" after the outermost block ends, since a rollback would erase them; a rollback adds its
//   cause to "Zotra.err".
// - Every failed statement raises inside a block, ExecSql's included: a block that catches nothing is rolled back
//   whole; one that goes on past a failure says so by catching it.
// TRUNCATE, DROP, CREATE, ALTER and RENAME commit implicitly and are refused inside a block.
class TransactionGuard {
public:
    static void Run(const std::function<void()>& block);
    // As Run, but the block decides: true commits, false rolls back quietly (an outcome, not an error) and
    // RunCommitIf returns false.
    static bool RunCommitIf(const std::function<bool()>& block);
};

} // namespace kivu
