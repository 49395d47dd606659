#!/bin/sh
# A 500-photo search reply read by Java (GlintoResponse.photos(), native_getPhotoList:
# parse, then a Java wrapper per photo) against the C parser alone (glintoParsePhotoList
# and the list's release), over one reply file in the shape the service sends (every list
# extra of a search).
#
#   bench/reply_list.sh [BUILD_DIR] [PHOTOS] [ROUNDS]
#
# Prints both figures per list and per photo, the ratio, and the JNI wrapping cost per
# photo in microseconds (the difference per photo), plus what closing the wrappers costs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
photos=${2:-500}
rounds=${3:-200}
dir=$(mktemp -d "${TMPDIR:-/tmp}/glinto-reply-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT

python3 - "$photos" > "$dir/reply.json" <<'PY'
import json, random, sys
n = int(sys.argv[1])
rng = random.Random(7)
host = "https://live.staticglinto.kelva.com/"
def photo(i):
    pid, server, farm, secret = str(5000000 + i), str(rng.randint(1000, 65535)), rng.randint(1, 9), "%010x" % rng.getrandbits(40)
    base = "%s%d/%s/%s_%s" % (host, farm, server, pid, secret)
    return {"id": pid, "owner": "1000%04d@N01" % (i % 97), "secret": secret, "server": server, "farm": farm,
            "title": "Photo %d by the water" % i, "ispublic": 1, "isfriend": 0, "isfamily": 0,
            "ownername": "member%d" % (i % 97), "realname": "Member %d" % (i % 97), "iconserver": "3201", "iconfarm": 2,
            "description": {"_content": "Taken on a walk after work, number %d." % i},
            "dateupload": 1580000000 + i * 600, "originalsecret": "%010x" % rng.getrandbits(40), "originalformat": "jpg",
            "secret_h": "%010x" % rng.getrandbits(40), "media": "photo", "media_status": "ready", "isfavorite": i % 2,
            "visibility": {"ispublic": 1, "isfriend": 0, "isfamily": 0, "content_type": 0, "hidden": 0},
            "content_type": 0, "can_share": 1, "can_download": 1, "safety_level": "0",
            "latitude": 59.3 + i / 1e4, "longitude": 18.0 + i / 1e4, "accuracy": "16", "place_id": "jVrpaC1ZUbOa2Bxw",
            "woeid": "906057", "url_t": base + "_t.jpg", "width_t": 100, "height_t": 75, "url_m": base + ".jpg",
            "width_m": 500, "height_m": 375, "url_l": base + "_b.jpg", "width_l": 1024, "height_l": 768,
            "count_comments": i % 5, "count_faves": i % 7, "count_views": 100 + i}
print(json.dumps({"photos": {"page": 1, "pages": 1, "perpage": n, "total": n, "photo": [photo(i) for i in range(n)]},
                  "stat": "ok"}))
PY

"$build/bench/reply_list_bench" "$dir/reply.json" "$rounds" > "$dir/c.out"
java -Djava.library.path="$build" -cp "$build/glinto.jar:$build/bench/glinto-bench.jar" \
  ReplyListBench "$dir/reply.json" "$rounds" > "$dir/java.out"
awk -v size="$(wc -c < "$dir/reply.json")" '
  FNR == 1 { who = (FILENAME ~ /c\.out$/) ? "c" : "java" }
  /^RESULT/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[who, kv[1]] = kv[2] } }
  END {
    printf "reply of %d photos (%d bytes), best of 5 blocks\n", v["c", "photos"], size
    printf "  c parser alone:        %9.1f us per list %7.2f us per photo\n", v["c", "us_per_list"], v["c", "us_per_photo"]
    printf "  java GlintoPhoto[]:    %9.1f us per list %7.2f us per photo\n", v["java", "us_per_list"], v["java", "us_per_photo"]
    printf "  ratio java / c:        x%.2f\n", v["java", "us_per_list"] / v["c", "us_per_list"]
    printf "  JNI wrapping per photo: %.2f us\n", (v["java", "us_per_list"] - v["c", "us_per_list"]) / v["c", "photos"]
    printf "  closing the wrappers:  %9.1f us per list %7.2f us per photo\n", v["java", "close_us_per_list"],
      v["java", "close_us_per_list"] / v["c", "photos"]
  }' "$dir/c.out" "$dir/java.out"
