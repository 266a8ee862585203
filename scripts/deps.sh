# Debian packages the project needs to build, test and run. Sourced by the other scripts.
ZEP_PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libcli11-dev libxlsxwriter-dev zlib1g-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils fonts-dejavu-core
  lrzsz
)
# Configuration as JSON (zep config convert).
ZEP_PACKAGES+=(nlohmann-json3-dev)
# The Debian package: manual pages, icons, checks (scripts/package).
ZEP_PACKAGES+=(python3 librsvg2-bin dpkg-dev file fakeroot lintian appstream desktop-file-utils)
# The measurement archive (SQLite).
ZEP_PACKAGES+=(libsqlite3-dev)
# The team archive (PostgreSQL): the client library, and the server that the tests start privately.
ZEP_PACKAGES+=(libpq-dev postgresql)

zep_install_deps() {
  local missing=()
  for p in "${ZEP_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
