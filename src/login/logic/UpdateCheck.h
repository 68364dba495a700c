#pragma once

#include <QString>

namespace kivu {

// What "Check Update" on the login window tells: which version this program is, which version the database
// has recorded as the newest (the login's version rule compares the same texts), whether this workstation
// knows where to fetch an update from, or why it could not look. It reads only; nothing is stored.
class UpdateCheck {
public:
    struct Answer {
        int kind = 1; // ShowMsg kind: 1 nothing to do, 2 an update is needed or the check could not run
        QString text;
    };

    // Looks on the program's open connection; `webHost` and `fileSetup` are the Program Setting values.
    static Answer Look(const QString& programVersion, const QString& webHost, const QString& fileSetup);
    // The answer when the database could not be reached.
    static Answer Unreachable(const QString& reason);
};

} // namespace kivu
