# Installing the Debian packages a setup needs, for scripts/setup,
# scripts/setup-windows and scripts/setup-cross (sourced, not run).

sudo_prefix=()
[[ $(id -u) == 0 ]] || sudo_prefix=(sudo)

# apt-get as root; apt is shared: it waits for another install to finish rather than fail.
apt_options=(-o DPkg::Lock::Timeout=900)
apt_get() { "${sudo_prefix[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" "$@"; }

# The apt-get line that installs PACKAGE..., as a person would type it.
install_line() { echo "${sudo_prefix[*]/%/ }apt-get ${apt_options[*]} install -y -q $*"; }

# missing_packages PACKAGE...: those of them not installed yet, into the array `missing`.
missing_packages() {
  missing=()
  local package
  for package; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
}

# install_packages [APT-OPTION...] -- PACKAGE...: installs them, reading the
# package lists afresh once when they are too old to have them.
install_packages() {
  local options=()
  while [[ $1 != -- ]]; do
    options+=("$1")
    shift
  done
  shift
  apt_get install -y -q "${options[@]}" "$@" >&2 || { apt_get update -q >&2 && apt_get install -y -q "${options[@]}" "$@" >&2; }
}
