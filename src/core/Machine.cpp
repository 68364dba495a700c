/*
 * Answers questions about the program, the logon account and the network by asking Qt, the
 * password database and the kernel. The functions keep no state and look the facts up anew on each
 * call.
 */
#include "core/Machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <unistd.h>

namespace kivu {

QString AppVersion() {
    return QStringLiteral(KIVU_APP_VERSION);
}

QString AppFolder() {
    return QDir::cleanPath(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()) + "/";
}

QString ComputerNameOf() {
    return QSysInfo::machineHostName();
}

QString CurrentUserName() {
    // The effective user's entry in the password database comes first; USER is only what the
    // environment claims and serves when there is no entry.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString OsUserName() {
    const QString name = CurrentUserName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

namespace {
// Interfaces that carry a gateway route, from the kernel's routing table.
QSet<QString> interfacesWithGateway() {
    QSet<QString> result;
    QFile routes("/proc/net/route");
    if (!routes.open(QIODevice::ReadOnly))
        return result;
    routes.readLine(); // header
    while (!routes.atEnd()) {
        const QList<QByteArray> f = routes.readLine().simplified().split(' ');
        // The third field is the gateway in hex, and all zeros means a direct route without one. A
        // line "eth0 00000000 0101A8C0 ..." adds eth0.
        if (f.size() > 2 && f[2] != "00000000")
            result.insert(QString::fromLatin1(f[0]));
    }
    return result;
}
} // namespace

QString LocalIpAddress() {
    const QSet<QString> withGateway = interfacesWithGateway();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QString last;
    QString found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        last = QString::fromLatin1(text);
        if (withGateway.contains(QString::fromLocal8Bit(a->ifa_name))) {
            found = last;
            // Leaves the loop instead of returning, so that the list is still freed below.
            break;
        }
    }
    freeifaddrs(list);
    return found.isEmpty() ? last : found;
}

} // namespace kivu
