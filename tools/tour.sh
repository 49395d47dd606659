#!/bin/sh
# A short tour of the glinto command-line client against the local photo service:
#
#   tools/tour.sh [BUILD_DIR]      (default: build; built first when glinto is missing there)
#
# Starts the local photo service (HTTPS with its own test CA) in a scratch directory,
# points glinto at it through a settings file there, logs in as the demo user, searches,
# shows a photo, downloads it twice (network, then cache), uploads a JPEG after a
# duplicate check, uploads another in resumable ranges, shows the new photo, and stops
# the service on the way out, also after an error or Ctrl-C. Your own glinto settings,
# token and cache are not touched.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
glinto=$build/glinto
if [ ! -x "$glinto" ]; then
  sh "$root/tools/setup.sh"
  sh "$root/tools/build.sh" "${build#"$root"/}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/glinto-tour.XXXXXX")
service_pid=""
step="starting the local photo service"
finish() {
  status=$?
  trap - EXIT INT TERM
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    echo
    echo "== The local photo service is stopped."
  fi
  if [ "$status" -ne 0 ]; then
    echo "tour stopped while $step (exit status $status)" >&2
    [ -s "$work/service.log" ] && tail -n 5 "$work/service.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# glinto reads its settings and keeps its token and image cache under these.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
settings=$XDG_CONFIG_HOME/glinto/config

heading() {
  echo
  echo "== $*"
}
# Shows the command as one would type it (arguments with blanks quoted), then runs it.
run() {
  line='$ glinto'
  for word in "$@"; do
    case $word in
      *[!A-Za-z0-9._/:=@-]* | '') line="$line '$word'" ;;
      *) line="$line $word" ;;
    esac
  done
  printf '%s\n' "$line"
  "$glinto" "$@"
}

heading "Starting the local photo service"
# The service stops by itself when the pipe on its standard input loses its writer (us).
mkfifo "$work/keepalive"
python3 "$root/tools/photoservice/serve.py" --tls-dir "$work/tls" --ports-file "$work/ready.json" \
  --watch-stdin <"$work/keepalive" >/dev/null 2>"$work/service.log" &
service_pid=$!
exec 3>"$work/keepalive"
tries=0
until [ -s "$work/ready.json" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$service_pid" 2>/dev/null; then
    echo "the local photo service did not start" >&2
    exit 1
  fi
  sleep 0.05
done

# Its addresses and test CA go into glinto's settings file, with the demo application's key
# and secret from the service's config.json (the file is readable only by you).
python3 - "$work/ready.json" "$settings" <<'EOF'
import json, os, sys
ready = json.load(open(sys.argv[1]))
consumer = json.load(open(ready["config"]))["consumers"][0]
urls = ready["urls"]
lines = [
    ("api", urls["rest"]), ("upload-url", urls["upload"]), ("auto-upload-url", urls["auto_upload"]),
    ("resumable-url", urls["resumable_upload"]), ("static-host", urls["static"]),
    ("login-host", urls["login_host"]), ("secure-host", urls["secure_host"]),
    ("ca-bundle", ready["ca_file"]), ("key", consumer["key"]), ("secret", consumer["secret"]),
]
os.makedirs(os.path.dirname(sys.argv[2]), mode=0o700, exist_ok=True)
fd = os.open(sys.argv[2], os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
with os.fdopen(fd, "w") as f:
    f.write("# the local photo service of the tour\n")
    f.writelines("%s = %s\n" % pair for pair in lines)
EOF
echo "It answers at $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["urls"]["base"])' "$work/ready.json")."
echo "glinto finds it through its settings file (the secret is not shown):"
step="showing the settings"
run config show

heading "1. Log in as the demo user alice (the password comes from the service's config.json)"
step="logging in"
password=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["users"][0]["password"])' \
  "$root/tools/photoservice/config.json")
printf '$ glinto login alice@example.com    (password piped in)\n'
printf '%s\n' "$password" | "$glinto" login alice@example.com
password=""

heading "2. Search the photos for \"winter\""
step="searching"
run search winter --per-page 5

heading "3. One photo's information"
step="showing a photo"
run photo 5038

heading "4. Download it: the first time from the network..."
step="downloading"
cd "$work"
run download 5038 --size 1024 -o bridge.jpg
heading "5. ...and again: now from the disk cache"
run download 5038 --size 1024 -o bridge.jpg

heading "6. Upload a JPEG: the content checksum and the duplicate check come first"
step="making photos to upload"
python3 - "$root/tools/photoservice" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import jpeg
open("harbour.jpg", "wb").write(jpeg.encode(1600, 1200, seed=41, comment="tour"))
open("panorama.jpg", "wb").write(jpeg.encode(4000, 1500, seed=42, comment="tour"))
EOF
step="uploading"
run upload harbour.jpg --title "Harbour at dusk" --tags "harbour dusk" --public
echo
echo "Sending the same photo again: the service already has it, so nothing is sent."
run upload harbour.jpg --title "Harbour at dusk"

heading "7. Upload another in resumable ranges of 64 KiB"
step="uploading in ranges"
# Shown as it runs and kept, for the new photo's id; the pipe must not hide a failure.
{ run upload panorama.jpg --title "Panorama" --public --resumable --range-size 65536 || echo "$?" >"$work/failed"; } |
  tee "$work/upload.out"
[ ! -e "$work/failed" ] || exit "$(cat "$work/failed")"
photo=$(sed -n 's/^uploaded .* as photo \([0-9][0-9]*\) .*/\1/p' "$work/upload.out")

heading "8. The new photo, as the service now describes it"
step="showing the new photo"
run photo "$photo"

step="stopping the local photo service"
echo
echo "That was the tour. The same commands reach the real service with its settings, e.g."
echo "  glinto --key KEY --secret SECRET login you@example.com"
echo "  glinto search winter"
