#!/usr/bin/env bash
# Installs the Debian packages the build, the private database server and the tests need (only what is missing).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-mysql
          libgl-dev libssl-dev libsimpleini-dev libmariadb-dev qt6-l10n-tools qt6-tools-dev googletest libgtest-dev
          mariadb-server mariadb-client xvfb xauth openssl clang-format)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Memasang paket: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # The package scripts must not start the system's own database service.
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
        trap 'rm -f /usr/sbin/policy-rc.d' EXIT
    fi
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
