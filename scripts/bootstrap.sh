#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and `make run` need.
# Idempotent: when everything is present it only runs one dpkg query.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  clang-19 libclang-rt-19-dev lld-19 llvm clang-format-19 clang-tidy-19
  # Qt 6 and QML
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins
  qt6-declarative-dev qt6-declarative-dev-tools qt6-declarative-private-dev
  qt6-svg-dev qt6-5compat-dev qt6-shadertools-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools qml6-module-qtwebengine
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest qml6-module-qtcore
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  libgl-dev libegl-dev libglx-dev libvulkan-dev libxkbcommon-dev
  # coroutines over Qt
  qcoro-qt6-dev
  # libraries
  nlohmann-json3-dev libsqlite3-dev sqlite3 libssl-dev openssl zlib1g-dev libqrencode-dev
  qtkeychain-qt6-dev libicu-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libzbar-dev
  python3 python3-cryptography
  xvfb xauth iproute2 iputils-ping
  # the stacks of a test process that does not end at its exit (tests/support/TestMain.cpp)
  gdb
  # a private session bus for the desktop-portal tests
  dbus-daemon
  # looking at the window under Xvfb: screenshots (import -window root), clicks, its title
  imagemagick xdotool x11-utils
  # tunnel helper back ends
  openvpn strongswan-charon strongswan-swanctl libcharon-extra-plugins
  nftables libnftables-dev # the packet filter beside a tunnel that holds the traffic
  libcharon-extauth-plugins libstrongswan-standard-plugins # EAP-MSCHAPv2; ECDSA, MD4 and DES through OpenSSL
  # fonts
  fonts-inter fonts-noto-cjk
)

missing=()
while read -r name status; do
  [ "$status" = "installed" ] || missing+=("$name")
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
# dpkg-query prints nothing for packages it has never heard of
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || {
    case " ${missing[*]-} " in *" $p "*) ;; *) missing+=("$p") ;; esac
  }
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${#missing[@]} missing package(s): ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
