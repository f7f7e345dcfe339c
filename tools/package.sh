#!/usr/bin/env bash
# Builds the Debian package of the programs and checks it. The package is
# build-package/kev2021_<version>_<architecture>.deb (KEV_PACKAGE_BUILD_DIR names another folder).
#
# The checks: the control fields, the exact list of files and the changelog dated by the last
# commit; the desktop entry, the AppStream data, the icons, the MIME type of job files (opened
# by the window), the manual pages and the bash completion as installed; kevcalc free of Qt, and
# its chart and PDF files drawn by the installed drawing program; then both programs,
# unpacked into a scratch root and started from an empty folder with an empty home, so that they
# can only find the data files the package installs. kevcalc is started twice with the installed
# data folder writable and twice with it read-only: either way the first start writes the binary
# grid into the user's cache and never into the installed folder, and the second start reads it.
# The window is started offscreen with --check. Last, as root, the package is installed with apt,
# both programs are started from the PATH, and it is removed and purged again, leaving nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${KEV_PACKAGE_BUILD_DIR:-build-package}
site=(--lon 106.8167 --lat -6.1750 --class SD)

fail() {
    echo "package.sh: FAILED: $*" >&2
    exit 1
}
step() { echo "package.sh: $*"; }

bash tools/setup.sh

# The maintainer: KEV_PACKAGE_MAINTAINER ("Name <e-mail>"), else DEBFULLNAME and DEBEMAIL.
maintainer=${KEV_PACKAGE_MAINTAINER:-}
if [ -z "$maintainer" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
    maintainer="$DEBFULLNAME <$DEBEMAIL>"
fi
name_and_address='^[^<>]+ <[^<> ]+@[^<> ]+>$'
[[ $maintainer =~ $name_and_address ]] ||
    fail "no maintainer: set KEV_PACKAGE_MAINTAINER=\"Name <e-mail>\", or DEBFULLNAME and" \
        "DEBEMAIL (the package names the person who answers for it; '$maintainer' is not" \
        "\"Name <e-mail>\")"

version=$(sed -n 's/^project(KEV2021 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
# The program's id, which names the desktop entry, the AppStream data and the icons.
app_id=$(sed -n 's/^set(KEV_APP_ID \([A-Za-z0-9.]*\))$/\1/p' CMakeLists.txt)
[ -n "$app_id" ] || fail "no KEV_APP_ID in CMakeLists.txt"
package_version=$version-1
architecture=$(dpkg --print-architecture)

# The package's dates (the changelog's, and the files' in the package) are the last commit's, so
# that two builds of one commit give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        fail "no SOURCE_DATE_EPOCH and no git history to take the last commit's date from"
fi
export SOURCE_DATE_EPOCH

# Debian's hardening: fortified functions, stack protector, read-only relocations bound now, PIE.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# dpkg-buildflags writes the source folder as "." in the programs' debugging data, which their
# build IDs sum, so that a build of one commit in another clone gives the same package; the
# build folder is written as the default one (the window's moc files still name the sources by
# their path from the build folder).
cxxflags+=" -ffile-prefix-map=$(realpath -m "$build_dir")=./build-package"
ldflags=$(dpkg-buildflags --get LDFLAGS)

step "building the Release configuration in $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEV_BUILD_TESTS=OFF \
    -DKEV_BUILD_BENCH=OFF -DKEV_BUILD_TOOLS=ON -DKEV_BUILD_UI=ON \
    -DKEV_PACKAGE_MAINTAINER="$maintainer" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_POSITION_INDEPENDENT_CODE=ON
timeout 3600 cmake --build "$build_dir"

step "making the package"
rm -f "$build_dir"/kev2021_*.deb
(cd "$build_dir" && timeout 600 cpack -G DEB)
deb=$build_dir/kev2021_${package_version}_${architecture}.deb
[ -f "$deb" ] || fail "cpack wrote no $deb"
deb=$(realpath "$deb")

scratch=$(mktemp -d)
cleanup() {
    chmod -R u+w "$scratch" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
# Searchable by all: the read-only check runs as an unprivileged user when this is root.
chmod 755 "$scratch"

# --- the package's control fields -----------------------------------------------------------
step "checking the control fields"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb cannot read $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kev2021 ] || fail "Package is '$(field Package)', not kev2021"
[ "$(field Version)" = "$package_version" ] ||
    fail "Version is '$(field Version)', not $package_version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)', not science"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)'"
depends=$(field Depends)
for needed in fonts-dejavu-core fonts-wine libqt6widgets6 libqt6webenginewidgets6 libqt6gui6 libqt6svg6 libc6 libnettle8; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
echo "Depends: $depends"
# apt takes the package, and its dependencies can be met (the build set-up installs them all).
timeout 300 apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
    fail "apt-get cannot install the package: $(tail -n 15 "$scratch/apt.log")"

# --- the files: exactly these, nothing built for development or testing -----------------------
step "checking the list of files"
expected_files=(
    ./usr/bin/KEV2021
    ./usr/bin/kevcalc
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kev2021/kev2021-map.so"
    ./usr/libexec/kevcalc-render
    "./usr/share/applications/$app_id.desktop"
    ./usr/share/bash-completion/completions/kevcalc
    ./usr/share/doc/kev2021/README.md
    ./usr/share/doc/kev2021/changelog.Debian.gz
    ./usr/share/doc/kev2021/copyright
    ./usr/share/doc/kev2021/screenshot.png
    ./usr/share/kev2021/PGA-SS-S1.CSV
    ./usr/share/kev2021/TL.CSV
    ./usr/share/kev2021/TabelKoordinat.CSV
    ./usr/share/man/man1/KEV2021.1.gz
    ./usr/share/man/man1/kevcalc.1.gz
    ./usr/share/man/man1/kevcalc-render.1.gz
    ./usr/share/lintian/overrides/kev2021
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/mime/packages/$app_id.xml"
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
icon_sizes=(16 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
    expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort >"$scratch/files.actual"
printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort >"$scratch/files.expected"
if ! diff -u "$scratch/files.expected" "$scratch/files.actual"; then
    fail "the package's files differ from the expected list (- missing, + unexpected)"
fi

root=$scratch/root
dpkg -x "$deb" "$root" || fail "dpkg -x cannot unpack $deb"
share=$root/usr/share

# The changelog is dated by the last commit, not by the build.
changelog_date=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S +0000')
gzip -dc "$share/doc/kev2021/changelog.Debian.gz" | grep -qxF " -- $maintainer  $changelog_date" ||
    fail "the changelog is not dated $changelog_date: $(gzip -dc "$share/doc/kev2021/changelog.Debian.gz")"

for program in bin/KEV2021 bin/kevcalc libexec/kevcalc-render; do
    description=$(file -b "$root/usr/$program")
    [[ $description == ELF*executable* ]] || fail "usr/$program is not a program: $description"
    [[ $description != *"not stripped"* ]] || fail "usr/$program is not stripped"
done
# kevcalc loads the C library and nettle (the grid's SHA-256) and nothing else, Qt least (the C++
# runtime is linked in); only the drawing program, started for a chart or a PDF, brings Qt.
needed=$(readelf -d "$root/usr/bin/kevcalc" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p' |
    grep -vx 'libc\.so\.6\|libm\.so\.6\|libnettle\.so\.8\|ld-linux.*' || true)
[ -z "$needed" ] || fail "kevcalc loads shared libraries besides the C library and nettle: $needed"
for program in bin/KEV2021 bin/kevcalc libexec/kevcalc-render; do
    ! readelf -S "$root/usr/$program" | grep -q '\.comment' ||
        fail "usr/$program has a .comment section"
done

# --- desktop entry, AppStream data and icons ---------------------------------------------------
step "checking the desktop entry, the AppStream data and the icons"
desktop=$share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(desktop_key Exec)" = "KEV2021 %f" ] || fail "the desktop entry's Exec is '$(desktop_key Exec)'"
[ "$(desktop_key MimeType)" = "application/x-kev2021-job;" ] ||
    fail "the desktop entry's MimeType is '$(desktop_key MimeType)'"
# A job file is of the package's MIME type, and a desktop opens it with the window.
status=0
python3 tests/app/job_file_type.py "$share/mime/packages/$app_id.xml" "$desktop" "$app_id" \
    tests/cli/jobs/jakarta-sd.kevjob >"$scratch/mime.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] ||
    fail "a job file does not open in the window: $(cat "$scratch/mime.log")"
[ "$(desktop_key Icon)" = "$app_id" ] || fail "the desktop entry's Icon is '$(desktop_key Icon)'"
[[ $(desktop_key Categories) == *Science* && $(desktop_key Categories) == *Engineering* ]] ||
    fail "the desktop entry's Categories are '$(desktop_key Categories)'"

metainfo=$share/metainfo/$app_id.metainfo.xml
timeout 120 appstreamcli validate --no-net "$metainfo" ||
    fail "appstreamcli rejects the AppStream data"
[ "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" = "$app_id" ] ||
    fail "the AppStream data's id is not $app_id"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$release" = "$version" ] ||
    fail "the AppStream data's latest release is '$release', not $version: add it"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$app_id.desktop" ] ||
    fail "the AppStream data launches '$launchable', not the package's $app_id.desktop"
while read -r binary; do
    [ -x "$root/usr/bin/$binary" ] ||
        fail "the AppStream data provides '$binary', which the package does not install"
done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")

for size in "${icon_sizes[@]}"; do
    png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] ||
        fail "the ${size}x${size} icon is $(file -b "$png")"
done
svg=$share/icons/hicolor/scalable/apps/$app_id.svg
[[ $(file -b "$svg") == *SVG* ]] || fail "the scalable icon is $(file -b "$svg")"
# The committed icons are written from the logo's drawing code; they must be current.
timeout 120 env QT_QPA_PLATFORM=offscreen "$build_dir/tools/mapgen/kevmapgen" \
    --icons "$scratch/icons" >/dev/null 2>&1 || fail "kevmapgen --icons failed"
cmp -s "$scratch/icons/kev2021.svg" "$svg" ||
    fail "assets/desktop/icons is stale: run $build_dir/tools/mapgen/kevmapgen --icons" \
        "assets/desktop/icons"

[[ $(file -b "$share/doc/kev2021/screenshot.png") == "PNG image data, "* ]] ||
    fail "the window's picture is $(file -b "$share/doc/kev2021/screenshot.png")"

# --- manual page and bash completion -----------------------------------------------------------
step "checking the manual page and the bash completion"
help_text=$(timeout 30 "$root/usr/bin/kevcalc" --help) || fail "kevcalc --help failed"
help_options=$(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help_text" | sort -u) ||
    fail "kevcalc --help names no option"

man_page=$share/man/man1/kevcalc.1.gz
man_source=$(gzip -dc "$man_page") || fail "the manual page is not gzip data"
[[ $(grep -m 1 '^\.TH' <<<"$man_source") == '.TH KEVCALC "1" "'????-??-??'" "kevcalc '"$version"'"'* ]] ||
    fail "the manual page has no title line for kevcalc $version with its date"
grep -q '^\.SH NAME' <<<"$man_source" || fail "the manual page has no NAME section"
# A line of the SYNOPSIS for each form of the usage that --help gives, one line each: a form
# wrapped onto a second line would end the SYNOPSIS there and fall into the DESCRIPTION.
forms=$(grep -c '^\(Usage:\|  or:\) ' <<<"$help_text") || fail "kevcalc --help gives no usage"
synopsis_lines=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH/p' <<<"$man_source" |
    grep -c '^\.B kevcalc$' || true)
[ "$synopsis_lines" -eq "$forms" ] ||
    fail "the manual page's SYNOPSIS has $synopsis_lines forms, kevcalc --help $forms: a form" \
        "of the usage is wrapped"
groff_warnings=$(groff -man -Tutf8 -ww -z <<<"$man_source" 2>&1) ||
    fail "groff cannot format the manual page"
[ -z "$groff_warnings" ] || fail "groff warns about the manual page: $groff_warnings"
for option in $help_options; do
    grep -qF -- "${option//-/\\-}" <<<"$man_source" ||
        fail "the manual page does not describe $option"
done
# Each option in its group, as --help groups them.
gzip -dc "$man_page" >"$scratch/kevcalc.1"
python3 tests/cli/manual_page.py "$root/usr/bin/kevcalc" "$scratch/kevcalc.1" ||
    fail "the manual page is not in step with kevcalc --help"

# Completes the words after "kevcalc" and prints the offers, one a line, sorted.
complete_words() {
    (cd "$scratch/completion" &&
        timeout 30 bash --norc --noprofile -c '
            source /usr/share/bash-completion/bash_completion
            source "$1"
            shift
            COMP_WORDS=(kevcalc "$@")
            COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
            COMP_LINE="${COMP_WORDS[*]}"
            COMP_POINT=${#COMP_LINE}
            _kevcalc kevcalc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "${COMPREPLY[@]}"' \
            completion "$share/bash-completion/completions/kevcalc" "$@") | LC_ALL=C sort
}
mkdir -p "$scratch/completion/sites" && touch "$scratch/completion/sites.csv"
expect_completion() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@" | paste -sd ' ')
    [ "$got" = "$want" ] || fail "completing 'kevcalc $*' offers '$got', not '$want'"
}
offered=$(complete_words -)
for option in $help_options; do
    grep -qx -- "$option" <<<"$offered" || fail "the bash completion does not offer $option"
done
expect_completion "--class" --cl
expect_completion "SA SB SBC SC SD SE" --class S
expect_completion "SA SB SBC SC SD SE" --class=S
expect_completion "json text" --format ""
expect_completion "csi plain" --spectrum-format ""
expect_completion "comma semicolon" --output-dialect ""
expect_completion "sites" --data s
expect_completion "sites sites.csv" --csv s
expect_completion "" --lon ""

# --- the programs as installed -----------------------------------------------------------------
# run_program USER OUT ERR PROGRAM ARGS...: runs a program with a clean environment, as the user
# with that id ("" for this user), in the folders of the last fresh_folders, with LANG=$lang.
run_program() {
    local user=$1 out=$2 err=$3
    shift 3
    local command=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_CACHE_HOME="$cache"
                   XDG_RUNTIME_DIR="$runtime" LANG="$lang" "$@")
    if [ -n "$user" ]; then
        command=(setpriv --reuid="$user" --regid="$user" --clear-groups "${command[@]}")
    fi
    (cd "$work" && timeout 120 "${command[@]}" >"$out" 2>"$err")
}

# A fresh empty working folder, home, cache and runtime folder, owned by `user` when given.
fresh_folders() {
    local name=$1 user=${2:-}
    work=$scratch/$name/work home=$scratch/$name/home cache=$scratch/$name/cache
    runtime=$scratch/$name/runtime
    mkdir -p "$work" "$home" "$cache" "$runtime"
    chmod 755 "$scratch/$name"
    chmod 700 "$runtime"
    if [ -n "$user" ]; then
        chown -R "$user:$user" "$work" "$home" "$cache" "$runtime"
    fi
}

# Checks one start of kevcalc for the site: exit status 0 and the report on standard output.
check_report() {
    local what=$1 status=$2 out=$3 err=$4
    [ "$status" -eq 0 ] || fail "kevcalc ($what) exited with $status: $(cat "$err")"
    [ "$(head -n 1 "$out")" = "Tarvelin 2021" ] ||
        fail "kevcalc ($what) printed no report: $(head -n 3 "$out")"
    grep -q 'Sds' "$out" || fail "kevcalc ($what) printed no Sds"
}

data_dir=$share/kev2021
lang=C.UTF-8
reference_report=""

# Runs kevcalc for the site twice, by `runner` (see run_kevcalc), from fresh folders. The first
# start reads the grid files and writes the binary grid into $XDG_CACHE_HOME/kev2021: the
# installed data folder belongs to the package manager and is never written, whether or not it
# may be. The second start reads that binary grid, says nothing on standard error and prints the
# same report.
check_two_starts() {
    local label=$1 owner=""
    [ "$runner" = unprivileged ] && owner=65534
    fresh_folders "$label" "$owner"
    ls -A "$data_dir" >"$scratch/$label/data.before"
    local start status cached cache_stamp=""
    for start in first second; do
        local out=$scratch/$label/$start.out err=$scratch/$label/$start.err
        status=0
        run_kevcalc "$out" "$err" "$root/usr/bin/kevcalc" "${site[@]}" || status=$?
        check_report "$label data folder, $start start" "$status" "$out" "$err"
        cached=("$cache"/kev2021/TABVAL-*.BIN)
        [ -f "${cached[0]}" ] ||
            fail "kevcalc ($label data folder) left no TABVAL-*.BIN in \$XDG_CACHE_HOME/kev2021"
        [ "${#cached[@]}" -eq 1 ] || fail "more than one binary grid in the cache: ${cached[*]}"
        if [ "$start" = first ]; then
            cache_stamp=$(stat -c '%i %Y' "${cached[0]}")
            [ -n "$reference_report" ] || reference_report=$out
        else
            [ ! -s "$err" ] || fail "the second start ($label data folder) wrote to standard" \
                "error: $(cat "$err")"
            [ "$(stat -c '%i %Y' "${cached[0]}")" = "$cache_stamp" ] ||
                fail "the second start ($label data folder) wrote the binary grid again" \
                    "instead of reading it"
        fi
        cmp -s "$reference_report" "$out" ||
            fail "the $start start ($label data folder) printed another report:" \
                "$(diff "$reference_report" "$out" | head -n 10)"
    done
    ls -A "$data_dir" | cmp -s "$scratch/$label/data.before" - ||
        fail "kevcalc wrote into the installed data folder: $(ls -A "$data_dir")"
}

# run_kevcalc OUT ERR PROGRAM ARGS...: as this user, as user 65534 ("unprivileged"), or in a
# mount namespace with the data folder mounted read-only ("namespace").
run_kevcalc() {
    case $runner in
        unprivileged) run_program 65534 "$@" ;;
        namespace)
            run_program "" "$1" "$2" unshare --mount sh -c \
                'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
                sh "$data_dir" "${@:3}"
            ;;
        *) run_program "" "$@" ;;
    esac
}

step "kevcalc --version"
fresh_folders version
status=0
run_program "" "$scratch/version/out" "$scratch/version/err" "$root/usr/bin/kevcalc" --version ||
    status=$?
[ "$status" -eq 0 ] && grep -qx "kevcalc $version" "$scratch/version/out" ||
    fail "kevcalc --version printed '$(cat "$scratch/version/out" "$scratch/version/err")'"

step "kevcalc with the installed data folder writable"
runner=this-user
check_two_starts writable

step "kevcalc --chart and --pdf, drawn by the installed drawing program"
fresh_folders files
status=0
run_program "" "$scratch/files/out" "$scratch/files/err" "$root/usr/bin/kevcalc" "${site[@]}" \
    --chart chart.png --pdf report.pdf || status=$?
[ "$status" -eq 0 ] || fail "kevcalc --chart --pdf exited with $status: $(cat "$scratch/files/err")"
[ ! -s "$scratch/files/err" ] || fail "kevcalc --chart --pdf wrote to standard error:" \
    "$(cat "$scratch/files/err")"
[[ $(file -b "$work/chart.png") == "PNG image data, 855 x 520,"* ]] ||
    fail "kevcalc --chart chart.png wrote $(file -b "$work/chart.png")"
sds=$(sed -n 's/^   Sds  = \([0-9.]*\) g$/\1/p' "$scratch/files/out")
[ -n "$sds" ] || fail "kevcalc --chart --pdf printed no report"
pdftotext "$work/report.pdf" - | grep -qF "$sds" ||
    fail "the PDF report does not hold SDS = $sds"
for chart in chart.svg chart.pdf; do
    status=0
    run_program "" "$scratch/files/out" "$scratch/files/err" "$root/usr/bin/kevcalc" \
        "${site[@]}" --chart "$chart" || status=$?
    [ "$status" -eq 0 ] || fail "kevcalc --chart $chart exited with $status"
done
[[ $(file -b "$work/chart.svg") == *SVG* ]] || fail "chart.svg is $(file -b "$work/chart.svg")"
[[ $(file -b "$work/chart.pdf") == "PDF document"* ]] ||
    fail "chart.pdf is $(file -b "$work/chart.pdf")"

step "kevcalc with the installed data folder read-only"
chmod a-w "$data_dir"
# access(2) lets root write anywhere: as root, run as an unprivileged user, or failing that in a
# mount namespace where the data folder is mounted read-only.
if [ "$(id -u)" -eq 0 ]; then
    if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        runner=unprivileged
    elif unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"' \
        sh "$data_dir" 2>/dev/null; then
        runner=namespace
    else
        runner=none
    fi
fi
if [ "$runner" = none ]; then
    echo "package.sh: SKIPPED the read-only data folder check: this is root, and neither" \
        "setpriv to user 65534 nor a read-only bind mount in a mount namespace works here" >&2
else
    # Under Indonesian settings too: the report does not follow the locale's decimal comma.
    lang=id_ID.UTF-8
    check_two_starts read-only
    lang=C.UTF-8
    echo "package.sh: read-only data folder checked ($runner)"
fi
chmod u+w "$data_dir"

step "KEV2021 --version and --help on a terminal without a display"
for option in --version --help; do
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 \
        "$root/usr/bin/KEV2021" "$option" 2>&1) ||
        fail "KEV2021 $option without a display failed: $answer"
done
[[ $answer == *--data* ]] || fail "KEV2021 --help does not name --data: $answer"
window_page=$(gzip -dc "$share/man/man1/KEV2021.1.gz") || fail "KEV2021.1.gz is not gzip data"
[[ $(grep -m 1 '^\.TH' <<<"$window_page") == '.TH KEV2021 1 "'????-??-??'" "KEV2021 '"$version"'"'* ]] ||
    fail "the manual page of KEV2021 has no title line for $version with its date"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$answer" | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$window_page" ||
        fail "the manual page of KEV2021 does not describe $option"
done

step "KEV2021 --check, offscreen"
fresh_folders window
ls -A "$data_dir" >"$scratch/window/data.before"
status=0
run_program "" "$scratch/window/out" "$scratch/window/err" env QT_QPA_PLATFORM=offscreen \
    QTWEBENGINE_DISABLE_SANDBOX=1 "$root/usr/bin/KEV2021" --check || status=$?
if [ "$status" -eq 124 ]; then
    fail "KEV2021 --check did not end within 120 s (does this KEV2021 know --check?):" \
        "$(tail -n 20 "$scratch/window/err")"
fi
[ "$status" -eq 0 ] ||
    fail "KEV2021 --check exited with $status: $(tail -n 20 "$scratch/window/err")"
window_grids=("$cache"/kev2021/TABVAL-*.BIN)
[ -f "${window_grids[0]}" ] ||
    fail "KEV2021 --check left no TABVAL-*.BIN in \$XDG_CACHE_HOME/kev2021: did it read the" \
        "installed data?"
ls -A "$data_dir" | cmp -s "$scratch/window/data.before" - ||
    fail "KEV2021 wrote into the installed data folder: $(ls -A "$data_dir")"

# --- lintian -----------------------------------------------------------------------------------
step "lintian"
timeout 900 lintian -EvIL +pedantic "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
! grep -q '^[EW]: ' "$scratch/lintian.log" || fail "lintian reports errors or warnings"

# --- installed by apt, started from the PATH, removed without a trace ------------------------
# Only as root, and only where no kev2021 is installed already, which is left alone; afterwards
# the machine's packages are as they were.
step "apt install, start from the PATH, apt remove and purge"
if [ "$(id -u)" -ne 0 ]; then
    echo "package.sh: SKIPPED the install and removal: they need root" >&2
elif dpkg-query -W -f '${Status}' kev2021 2>/dev/null | grep -q 'ok installed'; then
    echo "package.sh: SKIPPED the install and removal: kev2021 is installed on this machine" >&2
else
    dpkg-query -W -f '${Package} ${Version} ${Status}\n' | LC_ALL=C sort >"$scratch/packages.before"
    # The dependencies are installed (tools/setup.sh), so apt installs this package alone (checked
    # below). (--no-download would keep apt from reading the package file itself.)
    timeout 600 env DEBIAN_FRONTEND=noninteractive apt-get install -y \
        --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" >"$scratch/apt-install.log" 2>&1 ||
        fail "apt-get install failed: $(tail -n 15 "$scratch/apt-install.log")"
    dpkg-query -W -f '${Package} ${Version} ${Status}\n' | LC_ALL=C sort >"$scratch/packages.installed"
    added=$(comm -13 "$scratch/packages.before" "$scratch/packages.installed")
    [ "$added" = "kev2021 $package_version install ok installed" ] ||
        fail "apt-get install changed more than kev2021: $added"
    dpkg -L kev2021 >"$scratch/installed.list"
    while read -r path; do
        [ -d "$path" ] || printf '%s\n' "$path"
    done <"$scratch/installed.list" | LC_ALL=C sort >"$scratch/installed.files"
    sed 's:^\.::' "$scratch/files.expected" | cmp -s - "$scratch/installed.files" ||
        fail "dpkg -L kev2021 names other files than the package holds:" \
            "$(sed 's:^\.::' "$scratch/files.expected" | diff - "$scratch/installed.files")"

    fresh_folders path
    for program in KEV2021 kevcalc; do
        [ "$(cd "$work" && env -i PATH=/usr/local/bin:/usr/bin:/bin sh -c "command -v $program")" \
            = "/usr/bin/$program" ] || fail "$program is not found in the PATH as /usr/bin/$program"
    done
    status=0
    run_program "" "$scratch/path/out" "$scratch/path/err" kevcalc "${site[@]}" || status=$?
    check_report "installed, from the PATH" "$status" "$scratch/path/out" "$scratch/path/err"
    cmp -s "$reference_report" "$scratch/path/out" ||
        fail "the installed kevcalc printed another report:" \
            "$(diff "$reference_report" "$scratch/path/out" | head -n 10)"
    status=0
    run_program "" "$scratch/path/out" "$scratch/path/err" kevcalc "${site[@]}" \
        --chart chart.png || status=$?
    [[ $status -eq 0 && $(file -b "$work/chart.png") == "PNG image data, "* ]] ||
        fail "the installed kevcalc --chart failed: $(cat "$scratch/path/err")"
    status=0
    run_program "" "$scratch/path/out" "$scratch/path/err" env QT_QPA_PLATFORM=offscreen \
        QTWEBENGINE_DISABLE_SANDBOX=1 KEV2021 --check || status=$?
    [ "$status" -eq 0 ] ||
        fail "the installed KEV2021 --check exited with $status: $(tail -n 20 "$scratch/path/err")"

    timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get remove -y \
        -o DPkg::Lock::Timeout=300 kev2021 \
        >"$scratch/apt-remove.log" 2>&1 ||
        fail "apt-get remove failed: $(tail -n 15 "$scratch/apt-remove.log")"
    # Nothing of the package stays: no file, none of its own folders, and no empty folder that
    # no other package has.
    left=$(while read -r path; do
        [ "$path" != /. ] && [ -e "$path" ] || continue
        if [ ! -d "$path" ]; then
            echo "$path"
        elif [[ $path == */kev2021 ]] ||
            { [ -z "$(ls -A "$path")" ] && ! dpkg -S "$path" >/dev/null 2>&1; }; then
            echo "$path/"
        fi
    done <"$scratch/installed.list")
    [ -z "$left" ] || fail "apt-get remove left behind: $left"
    # The package has no configuration files, so the removal leaves dpkg nothing to purge; where
    # it does keep some, they are purged.
    if dpkg-query -W -f '${Status}' kev2021 2>/dev/null | grep -q 'config-files'; then
        timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get purge -y \
            -o DPkg::Lock::Timeout=300 kev2021 >"$scratch/apt-purge.log" 2>&1 ||
            fail "apt-get purge failed: $(tail -n 15 "$scratch/apt-purge.log")"
    fi
    ! dpkg-query -W kev2021 >/dev/null 2>&1 ||
        fail "kev2021 is still known to dpkg after the removal and purge:" \
            "$(dpkg-query -W -f '${Status}' kev2021)"
    dpkg-query -W -f '${Package} ${Version} ${Status}\n' | LC_ALL=C sort |
        cmp -s "$scratch/packages.before" - ||
        fail "the machine's packages differ after the purge"
    echo "package.sh: installed with apt, $(wc -l <"$scratch/installed.files") files; started" \
        "from the PATH; removed without a trace"
fi

size=$(stat -c %s "$deb")
step "all checks passed: $deb ($((size / 1024)) KiB, installed $(field Installed-Size) KiB)"
