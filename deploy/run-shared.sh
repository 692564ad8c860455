#!/usr/bin/env bash
# Starts a PostgreSQL cluster in a temporary folder, PROCESSES tilematch-server processes on it and nginx in
# front of them, all on loopback; runs the load generator (ServerBench) through nginx; stops everything it
# started and removes the folder. Each server process is pinned to one core of its own, so that adding one
# adds one core's work.
#   deploy/run-shared.sh [--build DIR] [--processes N] [--seconds S] [--connections C]
set -euo pipefail

build=build
processes=2
seconds=5
connections=32
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
server=$build/server/tilematch-server
bench=$build/bench/ServerBench
for program in "$server" "$bench"; do
  [ -x "$program" ] || { echo "$program is missing: build the tilematch-server and ServerBench targets" >&2; exit 1; }
done
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$pgbin" ] || { echo "PostgreSQL is not installed; scripts/setup installs it" >&2; exit 1; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "nginx is not installed (apt-get install nginx)" >&2; exit 1; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)

# Cores: PostgreSQL, then one per server process, then nginx, then the load; whatever this machine has.
cores=$(nproc)
need=$((4 + processes + 2 + 2))
[ "$cores" -ge "$need" ] || { echo "this split needs $need cores, the machine has $cores" >&2; exit 1; }
pg_cores=0-3
first_server=4
nginx_cores=$((first_server + processes))-$((first_server + processes + 1))
load_cores=$((first_server + processes + 2))-$((cores - 1))

folder=$(mktemp -d /tmp/tilematch-shared-XXXXXX)
# The cluster refuses to run as root; under root it runs as the postgres user.
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$folder"
  as_pg=(runuser -u postgres --)
fi
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -f "$folder/nginx.pid" ] && kill "$(cat "$folder/nginx.pid")" 2>/dev/null || true
  [ -d "$folder/data" ] && "${as_pg[@]}" "$pgbin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT

"${as_pg[@]}" "$pgbin/initdb" -D "$folder/data" -A trust -U tilematch >"$folder/initdb.log" 2>&1
"${as_pg[@]}" taskset -c "$pg_cores" "$pgbin/pg_ctl" -D "$folder/data" -l "$folder/postgres.log" -w \
  -o "-k $folder -p 5432 -c listen_addresses='' -c max_connections=300" start >/dev/null
"${as_pg[@]}" "$pgbin/createdb" -h "$folder" -p 5432 -U tilematch game
database="postgresql:///game?host=$folder&port=5432&user=tilematch"

# The load generator's test key: this example serves nobody but it.
echo '{"BodyKey": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"}' >"$folder/settings.json"
upstreams=""
for i in $(seq 0 $((processes - 1))); do
  out=$folder/server-$i.out
  taskset -c $((first_server + i)) "$server" --listen 127.0.0.1:0 --database "$database" \
    --settings "$folder/settings.json" --economy "$here/load-economy.json" >"$out" 2>"$folder/server-$i.log" &
  pids+=($!)
  # The first line names the port; the first process also brings the schema up before the others use it.
  for _ in $(seq 100); do grep -q ':' "$out" 2>/dev/null && break; sleep 0.1; done
  port=$(head -n 1 "$out" | sed 's/.*://')
  [ -n "$port" ] || { echo "server $i did not start:" >&2; cat "$folder/server-$i.log" >&2; exit 1; }
  upstreams="$upstreams server 127.0.0.1:$port;"
done

listen=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$folder/nginx"
chmod 0777 "$folder/nginx"
sed -e "s|@PREFIX@|$folder|g" -e "s|@LISTEN@|127.0.0.1:$listen|" -e "s|@UPSTREAMS@|$upstreams|" \
  -e "s|@WORKERS@|2|" "$here/nginx.conf.in" >"$folder/nginx.conf"
taskset -c "$nginx_cores" "$nginx" -p "$folder" -c "$folder/nginx.conf" -g 'daemon off;' 2>"$folder/nginx.out" &
pids+=($!)
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$listen") 2>/dev/null && break; sleep 0.1; done

echo "processes: $processes; cores: PostgreSQL $pg_cores, servers $first_server-$((first_server + processes - 1)), nginx $nginx_cores, load $load_cores"
"$bench" --port "$listen" --client-cores "$load_cores" --connections "$connections" --seconds "$seconds"
