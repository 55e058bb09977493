# Sourced by the scripts that build the project's libraries for another
# platform (web-deps.sh, android-deps.sh): fetch_source unpacks Debian's source
# package of a library at the version the desktop build links. The sources come
# through apt-get with a private sources list and state directory under $SRC
# and $APT, so the machine's apt configuration stays as it is. Needs log().

# The source package and version behind each -dev package the desktop build uses.
declare -A DEV=([box2d]=libbox2d-dev [tinyxml]=libtinyxml-dev [sqlite3]=libsqlite3-dev
                [zlib]=zlib1g-dev [libstb]=libstb-dev [libpng1.6]=libpng-dev)

source_version() {
    dpkg-query -W -f='${source:Version}' "${DEV[$1]}" 2>/dev/null
}

# The machine's own Debian mirrors, as deb-src entries, in a list only we read.
setup_apt() {
    [ -f "$APT/ready" ] && return
    mkdir -p "$APT/sources.list.d" "$APT/state/lists/partial" "$APT/cache/archives/partial"
    : > "$APT/sources.list"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed -e 's/^Types:.*$/Types: deb-src/' "$f" > "$APT/sources.list.d/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$APT/sources.list"
    fi
    apt_private update -qq
    touch "$APT/ready"
}

apt_private() {
    apt-get -o Dir::Etc::SourceList="$APT/sources.list" \
            -o Dir::Etc::SourceParts="$APT/sources.list.d" \
            -o Dir::State="$APT/state" -o Dir::State::status=/var/lib/dpkg/status \
            -o Dir::Cache="$APT/cache" -o APT::Sandbox::User=root "$@"
}

download_source() {
    (cd "$SRC/dl-${1%%=*}" && apt_private source -qq --download-only "$1" >/dev/null 2>&1)
}

# Unpacks source package $1 at the desktop build's version into $SRC/$1 and
# prints that directory.
fetch_source() {
    local pkg=$1 ver dir
    ver=$(source_version "$pkg")
    if [ -z "$ver" ]; then
        log "${DEV[$pkg]} is not installed; run scripts/install-deps.sh first"
        exit 1
    fi
    dir=$SRC/$pkg-${ver//[:~]/_}
    if [ ! -f "$dir/.unpacked" ]; then
        setup_apt
        rm -rf "$dir" "$SRC/dl-$pkg"
        mkdir -p "$SRC/dl-$pkg"
        log "fetching the source of $pkg $ver"
        if ! download_source "$pkg=$ver"; then
            # Lists kept from an earlier run may be stale: read them again.
            apt_private update -qq
            if ! download_source "$pkg=$ver"; then
                # The mirror moved on (a newer update replaced that version): its
                # current source, which the next apt upgrade installs natively too.
                log "warning: $pkg $ver is no longer on the mirror; using its current source"
                download_source "$pkg"
            fi
        fi
        (cd "$SRC/dl-$pkg" && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
        rm -rf "$SRC/dl-$pkg"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

