#pragma once

#include <QString>

namespace kivu {

// Facts about the program and the machine it runs on.
QString AppVersion();      // four-part version of the build, e.g. "1.0.0.1"
QString AppFolder();       // folder of the running program, ending in "/"
QString ComputerNameOf();  // host name; empty when unknown
QString CurrentUserName(); // logon name; empty when unknown
QString OsUserName();      // logon name; "Unknown" when unknown
QString LocalIpAddress();  // IPv4 address of the first adapter with a gateway (else the last one tried)

} // namespace kivu
