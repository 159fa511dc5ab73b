# Shared by the packaging tests: comparing lists, the list of installed files
# in docs/packaging.md, and a headless show checked against a kept frame log.

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

# Every tool a check needs; scripts/setup installs them for tests.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run SETUP_FOR_TESTS=1 scripts/setup" >&2; exit 1; }
  done
}

# Fails once for each line only in the first sorted list and once for each
# only in the second, with the message given for that side; {} stands for
# the line.
report_differences() {
  local first=$1 second=$2 only_in_first=$3 only_in_second=$4 line
  while IFS= read -r line; do
    [[ -z $line ]] || fail "${only_in_first//'{}'/$line}"
  done < <(comm -23 <(echo "$first") <(echo "$second"))
  while IFS= read -r line; do
    [[ -z $line ]] || fail "${only_in_second//'{}'/$line}"
  done < <(comm -13 <(echo "$first") <(echo "$second"))
}

# The files an install puts under its prefix, as the "What is installed"
# block of docs/packaging.md lists them, sorted; <triplet> is this
# machine's multiarch name.
listed_files() {
  local triplet
  triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
  awk '/^#+ What is installed/ {section = 1; next}
       section && /^```/ {if (inside) exit; inside = 1; next}
       inside && NF {print $1}' "$1" | sed "s|<triplet>|$triplet|" | sort
}

# Compares the installed files under a prefix with the list in docs/packaging.md.
compare_installed() {
  local prefix=$1 listing=$2 listed installed
  listed=$(listed_files "$listing")
  [[ -n $listed ]] || { fail "$listing has no list of installed files under 'What is installed'"; return; }
  installed=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
  report_differences "$installed" "$listed" \
    "{} is installed, but $listing does not list it under 'What is installed'" \
    "$listing lists {} under 'What is installed', but it is not installed"
}

# The program at $1, run headless from another folder with a key after frame
# 477, gives the kept frame log of that run.
show_matches_golden() {
  local program=$1 golden=$2 scratch=$3
  (cd "$scratch" && "$program" --headless --press 477 --frame-log frames.log >/dev/null 2>&1) \
    || { fail "$program did not play the show to its end"; return; }
  cmp -s "$scratch/frames.log" "$golden" || fail "$program: the frame log differs from $golden"
}

# The version line of the program at $1 (the first; the licence follows).
check_version() {
  local line
  line=$("$1" --version | head -n 1)
  [[ $line == "verluhe $2" ]] || fail "$1 --version says '$line', not 'verluhe $2'"
}

# The program at $1 is built as Debian hardens its packages: linked with
# full RELRO and BIND_NOW, with the stack protector and fortified calls
# (__*_chk), and, unless $2 is "built" (as the build leaves it, before the
# install strips it), without the .comment section.
check_hardened() {
  local program=$1 stage=${2:-installed} dynamic symbols
  dynamic=$(readelf -dW "$program")
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$program is not linked with BIND_NOW (-z now)"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "$program has no GNU_RELRO segment (-z relro)"
  symbols=$(readelf -sW --dyn-syms "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program calls no __stack_chk_fail: built without the stack protector"
  grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" \
    || fail "$program calls no fortified function (__*_chk): built without _FORTIFY_SOURCE"
  [[ $stage == built ]] || ! readelf -SW "$program" | grep -q '\.comment' || fail "$program keeps its .comment section"
}

# The program at $1 (installed under a prefix $2) finds its front-end
# modules there: it shows the window and the screensaver under Xvfb, also
# when started through the screensaver's link. The modules are private
# shared objects: not executable, without a run path, and, when $3 is
# "hardened", linked with BIND_NOW as the program is.
check_modules() {
  local program=$1 prefix=$2 hardened=${3:-} module modules mode started code
  modules=$(find "$prefix" -name '*-frontend.so' | sort)
  [[ -n $modules ]] || { fail "no front-end module is installed under $prefix"; return; }
  for module in $modules; do
    mode=$(stat -c %a "$module")
    [[ $mode == 644 ]] || fail "${module#"$prefix"/} is installed with mode $mode, not 644"
    ! readelf -dW "$module" | grep -Eq '\((RPATH|RUNPATH)\)' || fail "${module#"$prefix"/} carries a run path"
    [[ $hardened != hardened ]] || readelf -dW "$module" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' \
      || fail "${module#"$prefix"/} is not linked with BIND_NOW"
  done
  for started in "$program --window" "$program --root" "$prefix/libexec/xscreensaver/verluhe --root"; do
    code=0
    xvfb-run -a -s "-screen 0 640x480x24" $started --max-frames 3 >/dev/null 2>"$scratch/module.err" || code=$?
    [[ $code == 3 ]] || fail "$started --max-frames 3 under Xvfb ended with $code, not 3: $(head -n 2 "$scratch/module.err")"
  done
}
