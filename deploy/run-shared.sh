#!/usr/bin/env bash
# Starts a PostgreSQL cluster in a temporary folder, PROCESSES tilematch-server processes on it and nginx in
# front of them, all on loopback; runs the load generator (ServerBench) through nginx; stops everything it
# started and removes the folder. Each part is pinned to cores of its own, taken from the cores this script
# may run on: PostgreSQL first, then one per server process, then nginx, then the load. While the load runs
# it measures how busy each part keeps its cores, and afterwards how many transactions collided and how
# often the commit log was synced to disk: what limits the figures is then in the output beside them.
#   deploy/run-shared.sh [--build DIR] [--processes N] [--seconds S] [--connections C] [--pg-cores N]
#                        [--nginx-cores N] [--load-cores N]
set -euo pipefail

build=build
processes=2
seconds=5
connections=
pg_count=4
nginx_count=2
load_count=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --pg-cores) pg_count=$2; shift 2 ;;
    --nginx-cores) nginx_count=$2; shift 2 ;;
    --load-cores) load_count=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
# Each process is offered the same load, so that adding one can show what it adds.
connections=${connections:-$((32 * processes))}
# Players who registered and are not playing now keep the loaded accounts on pages of their own, as a
# game's many players do; loaded accounts side by side would all queue for the same few pages.
idle_accounts=40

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

# The cores this script may use (a CI run may hold some of the machine's), in order.
allowed=$(sed -n 's/^Cpus_allowed_list:\s*//p' /proc/self/status)
cores=()
for part in ${allowed//,/ }; do
  for core in $(seq "${part%-*}" "${part#*-}"); do cores+=("$core"); done
done
need=$((pg_count + processes + nginx_count + load_count))
[ "${#cores[@]}" -ge "$need" ] || {
  echo "this split needs $need cores, this script may use ${#cores[@]} (${allowed})" >&2
  exit 1
}
# "a,b,c" of the COUNT cores from FIRST on.
take() { local IFS=,; echo "${cores[*]:$1:$2}"; }
pg_cores=$(take 0 "$pg_count")
server_cores=$(take "$pg_count" "$processes")
nginx_cores=$(take $((pg_count + processes)) "$nginx_count")
load_cores=$(take $((pg_count + processes + nginx_count)) "$load_count")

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

# Commits wait for the disk (synchronous_commit stays on): an acknowledged grant survives a crash.
"${as_pg[@]}" "$pgbin/initdb" -D "$folder/data" -A trust -U tilematch >"$folder/initdb.log" 2>&1
"${as_pg[@]}" taskset -c "$pg_cores" "$pgbin/pg_ctl" -D "$folder/data" -l "$folder/postgres.log" -w \
  -o "-k $folder -p 5432 -c listen_addresses='' -c max_connections=300" start >/dev/null
"${as_pg[@]}" "$pgbin/createdb" -h "$folder" -p 5432 -U tilematch game
database="postgresql:///game?host=$folder&port=5432&user=tilematch"
sql() { "$pgbin/psql" -h "$folder" -p 5432 -U tilematch -d game -X -q -A -t -c "$1"; }

# The load generator's test key: this example serves nobody but it.
echo '{"BodyKey": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"}' >"$folder/settings.json"
upstreams=""
server_pids=()
for i in $(seq 0 $((processes - 1))); do
  out=$folder/server-$i.out
  taskset -c "${cores[$((pg_count + i))]}" "$server" --listen 127.0.0.1:0 --database "$database" \
    --settings "$folder/settings.json" --economy "$here/load-economy.json" --trusted-proxy 127.0.0.1 \
    >"$out" 2>"$folder/server-$i.log" &
  pids+=($!)
  server_pids+=($!)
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
  -e "s|@WORKERS@|$nginx_count|" "$here/nginx.conf.in" >"$folder/nginx.conf"
taskset -c "$nginx_cores" "$nginx" -p "$folder" -c "$folder/nginx.conf" -g 'daemon off;' 2>"$folder/nginx.out" &
nginx_pid=$!
pids+=($nginx_pid)
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$listen") 2>/dev/null && break; sleep 0.1; done

echo "processes: $processes; cores: PostgreSQL $pg_cores, servers $server_cores, nginx $nginx_cores," \
  "load $load_cores; $connections connections"
"$bench" --port "$listen" --client-cores "$load_cores" --connections "$connections" --seconds "$seconds" \
  --idle-accounts "$idle_accounts" >"$folder/bench.out" &
bench_pid=$!
for _ in $(seq 600); do grep -q '^loading' "$folder/bench.out" 2>/dev/null && break; sleep 0.1; done
sql "SELECT pg_stat_reset_shared('wal'); SELECT pg_stat_reset();" >/dev/null
# CPU seconds of each part over the load's middle, as cores kept busy: a part near its cores' count is
# the limit. PostgreSQL's are the postmaster's children (a backend per pooled connection). Other programs
# on this machine may run on the same cores, so how busy the cores were in all is given beside it: a part
# well below its count on cores that were full was short of CPU all the same.
python3 - "$(head -n 1 "$folder/data/postmaster.pid")" "$(IFS=,; echo "${server_pids[*]}")" "$nginx_pid" \
  "$bench_pid" "$pg_cores" "$server_cores" "$nginx_cores" "$load_cores" "$((seconds > 2 ? seconds - 2 : 1))" \
  >"$folder/cpu.out" <<'PY' &
import os, sys, time
postmaster, servers, nginx, load = int(sys.argv[1]), [int(p) for p in sys.argv[2].split(',')], int(sys.argv[3]), int(sys.argv[4])
lists = [[int(c) for c in a.split(',')] for a in sys.argv[5:9]]
span = float(sys.argv[9])
def stat(pid):
    try:
        text = open(f'/proc/{pid}/stat').read()
    except OSError:
        return None
    fields = text[text.rfind(')') + 2:].split()
    return int(fields[1]), int(fields[11]) + int(fields[12])
def groups():
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit() and (s := stat(int(entry))):
            children.setdefault(s[0], []).append(int(entry))
    return [[postmaster] + children.get(postmaster, []), servers, [nginx] + children.get(nginx, []), [load]]
def ticks(members):
    return {pid: s[1] for pid in members if (s := stat(pid))}
def cores():
    busy = {}
    for line in open('/proc/stat'):
        name, *values = line.split()
        if name.startswith('cpu') and name != 'cpu':
            v = [int(x) for x in values]
            busy[int(name[3:])] = sum(v[:8]) - v[3] - v[4]
    return busy
time.sleep(0.5)
before, cores_before = [ticks(g) for g in groups()], cores()
start = time.time()
time.sleep(span)
after, cores_after = [ticks(g) for g in groups()], cores()
wall = time.time() - start
hz = os.sysconf('SC_CLK_TCK')
busy = [sum(t - b.get(pid, 0) for pid, t in a.items()) / hz / wall for a, b in zip(after, before)]
whole = [sum(cores_after[c] - cores_before[c] for c in cs) / hz / wall for cs in lists]
names = ['PostgreSQL', 'servers', 'nginx', 'load']
print('cores busy: ' + ', '.join(f'{n} {v:.2f} of {len(cs)} ({w:.2f} in all)'
                                 for n, v, cs, w in zip(names, busy, lists, whole)))
PY
sampler=$!
status=0
wait "$bench_pid" || status=$?
wait "$sampler" || true
cat "$folder/bench.out"
cat "$folder/cpu.out"
# Rolled back are mostly serialisation failures, each run again; a sync writes every commit waiting then.
echo "transactions: $(sql "SELECT xact_commit || ' committed, ' || xact_rollback || ' rolled back' FROM pg_stat_database WHERE datname = 'game'");" \
  "WAL syncs: $(sql "SELECT wal_sync FROM pg_stat_wal")"
exit "$status"
