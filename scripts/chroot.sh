# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
# Sourced by the scripts that work in Debian chroots: base tarballs cached per release and day, made
# with debootstrap from the mirror this machine's apt already uses, and chroots whose mounts and
# processes are ended on exit. Needs root.

chroot_cache=${CONTAVEL_CHROOT_CACHE:-/var/cache/contavel-chroots}
chroot_mounts=()
chroot_dirs=()

# The main archive's address in the machine's own apt configuration (deb822 or one-line form).
chroot_mirror() {
  local codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(awk -v suite="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        uris = ""; ok = 0; deb = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", $i); split($i, u, /[ \t]+/); uris = u[1] }
          if ($i ~ /^Types:.*(^|[ \t])deb([ \t]|$)/) deb = 1
          if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/); for (j = 2; j <= n; j++) if (s[j] == suite) ok = 1 }
        }
        if (deb && ok && uris != "") { print uris; exit }
      }' /etc/apt/sources.list.d/*.sources 2>/dev/null)
  if [[ -z $uri ]]; then
    uri=$(sed -n "s/^deb \(\[[^]]*\] \)\?\([^ ]*\) $codename .*/\2/p" /etc/apt/sources.list \
      /etc/apt/sources.list.d/*.list 2>/dev/null | head -n1)
  fi
  [[ -n $uri ]] || { echo "no Debian mirror for $codename in /etc/apt" >&2; return 1; }
  echo "${uri%/}"
}

# chroot_release debian12|debian13|CODENAME: the code name debootstrap and apt know.
chroot_release() {
  case $1 in
    debian12 | bookworm) echo bookworm ;;
    debian13 | trixie) echo trixie ;;
    *) echo "unknown release '$1' (debian12 or debian13)" >&2; return 1 ;;
  esac
}

# chroot_base CODENAME [minbase|buildd]: prints the path of today's base tarball of that debootstrap
# variant (minbase by default; buildd adds build-essential, as Debian's build chroots have it), made
# when missing. Older ones are removed.
chroot_base() {
  local codename=$1 variant=${2:-minbase} day tarball dir mirror
  day=$(date -u +%Y%m%d)
  tarball=$chroot_cache/$codename-$variant-$day.tgz
  mkdir -p "$chroot_cache"
  (
    # Parallel stages wait for one another instead of bootstrapping twice.
    flock 8
    [[ -s $tarball ]] && exit 0
    mirror=$(chroot_mirror)
    dir=$(mktemp -d "$chroot_cache/make.XXXXXX")
    trap 'rm -rf --one-file-system "$dir" "$dir.log"' EXIT
    debootstrap --variant="$variant" "$codename" "$dir" "$mirror" >"$dir.log" 2>&1 ||
      { tail -n 30 "$dir.log" "$dir/debootstrap/debootstrap.log" >&2 2>/dev/null; exit 1; }
    # debootstrap writes only the release itself; its updates suite too, as a Debian machine has.
    printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$codename" "$mirror" "$codename" \
      >"$dir/etc/apt/sources.list"
    rm -rf "$dir"/var/cache/apt/archives/*.deb "$dir"/var/lib/apt/lists/*_*
    chmod 755 "$dir"
    tar -C "$dir" --numeric-owner -czf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    find "$chroot_cache" -maxdepth 1 -name "$codename-$variant-*.tgz" ! -name "${tarball##*/}" -delete
  ) 8>"$chroot_cache/$codename-$variant.lock" || return 1
  echo "$tarball"
}

# chroot_unpack TARBALL DIR: a fresh chroot in DIR, with the mounts apt, compilers and X servers need.
chroot_unpack() {
  mkdir -p "$2"
  chroot_dirs+=("$2")
  tar -C "$2" -xzf "$1"
  # A chroot's root is readable by all, as / is; apt's download user needs it.
  chmod 755 "$2"
  cp /etc/resolv.conf "$2/etc/resolv.conf" 2>/dev/null || true
  chroot_mount -t proc proc "$2/proc"
  chroot_mount -t sysfs sysfs "$2/sys"
  chroot_mount --bind /dev "$2/dev"
  # Terminals of its own: the new instance's ptmx over the machine's, which opens the machine's.
  chroot_mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$2/dev/pts"
  chroot_mount --bind "$2/dev/pts/ptmx" "$2/dev/ptmx"
  chroot_mount -t tmpfs -o mode=1777 tmpfs "$2/dev/shm"
}

chroot_mount() {
  mount "$@"
  chroot_mounts+=("${*: -1}")
}

# chroot_run_in DIR COMMAND...: runs COMMAND in DIR as root, noninteractive, in a plain locale.
chroot_run_in() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# Ends every process still running inside the chroots made here, then unmounts and removes them.
chroot_cleanup() {
  local dir pid root i
  for dir in "${chroot_dirs[@]}"; do
    for pid in $(ls /proc | grep -x '[0-9]*'); do
      root=$(readlink "/proc/$pid/root" 2>/dev/null) || continue
      [[ $root == "$dir" || $root == "$dir"/* ]] && kill -KILL "$pid" 2>/dev/null
    done
  done
  for ((i = ${#chroot_mounts[@]} - 1; i >= 0; i--)); do
    umount "${chroot_mounts[$i]}" 2>/dev/null || umount -l "${chroot_mounts[$i]}" 2>/dev/null || true
  done
  chroot_mounts=()
  for dir in "${chroot_dirs[@]}"; do chroot_remove "$dir"; done
  chroot_dirs=()
}

# chroot_remove DIR: removes DIR once nothing is mounted below it (what a tool that made its own
# chroot there left mounted is unmounted first), and never crosses into another file system.
chroot_remove() {
  local target
  while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || true
  done < <(findmnt -rn -o TARGET | grep "^$1/" | sort -r)
  if findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"; then
    echo "left $1 in place: something is still mounted below it" >&2
    return 0
  fi
  rm -rf --one-file-system "$1"
}
