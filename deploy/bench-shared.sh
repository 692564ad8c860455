#!/usr/bin/env bash
# Throughput and p99 latency through nginx with 1, 2 and 4 server processes on one PostgreSQL on this
# machine (run-shared.sh pins each part to cores of its own); prints a table and the scaling per added
# process, and plots requests/s against processes into a PNG.
#   deploy/bench-shared.sh [--build DIR] [--seconds S] [--png FILE]
set -euo pipefail

build=build
seconds=5
png=shared-scaling.png
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --png) png=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)

results=()
for processes in 1 2 4; do
  out=$("$here/run-shared.sh" --build "$build" --processes "$processes" --seconds "$seconds")
  echo "$out" | head -n 1 >&2
  rate=$(echo "$out" | sed -n 's/^requests\/s: \([0-9]*\) total.*/\1/p')
  p99=$(echo "$out" | sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p')
  failed=$(echo "$out" | sed -n 's/.*, \([0-9]*\) failed,.*/\1/p')
  results+=("$processes $rate $p99 $failed")
done

python3 - "$png" "${results[@]}" <<'PY'
import struct, sys, zlib

png = sys.argv[1]
rows = [tuple(float(x) for x in r.split()) for r in sys.argv[2:]]
print(f"{'processes':>9} {'requests/s':>11} {'p99 ms':>8} {'failed':>7} {'vs 1':>6}")
base = rows[0][1] or 1
for p, rate, p99, failed in rows:
    print(f"{int(p):>9} {rate:>11.0f} {p99:>8.2f} {int(failed):>7} {rate / base:>6.2f}")
for (p0, r0, _, _), (p1, r1, _, _) in zip(rows, rows[1:]):
    print(f"from {int(p0)} to {int(p1)} processes: x{r1 / (r0 or 1):.2f}, "
          f"{(r1 - r0) / (p1 - p0):.0f} requests/s per added process")

# A plain line plot: processes 0..4 across, requests/s up, the measured points as squares.
w, h, m = 480, 320, 40
pixels = [[(255, 255, 255)] * w for _ in range(h)]
top = max(max(r for _, r, _, _ in rows), rows[0][1] * 4) * 1.1 or 1
def at(p, r):
    return m + int(p / 4 * (w - 2 * m)), h - m - int(r / top * (h - 2 * m))
def dot(x, y, c, s=1):
    for dy in range(-s, s + 1):
        for dx in range(-s, s + 1):
            if 0 <= x + dx < w and 0 <= y + dy < h:
                pixels[y + dy][x + dx] = c
def line(a, b, c):
    n = max(abs(b[0] - a[0]), abs(b[1] - a[1]), 1)
    for i in range(n + 1):
        dot(a[0] + (b[0] - a[0]) * i // n, a[1] + (b[1] - a[1]) * i // n, c, 0)
line(at(0, 0), at(4, 0), (0, 0, 0))
line(at(0, 0), at(0, top), (0, 0, 0))
for p in range(5):
    x, y = at(p, 0)
    line((x, y), (x, y + 5), (0, 0, 0))
ideal = [(p, rows[0][1] * p) for p in (1, 2, 4)]
for a, b in zip(ideal, ideal[1:]):
    line(at(*a), at(*b), (190, 190, 190))
points = [at(p, r) for p, r, _, _ in rows]
for a, b in zip(points, points[1:]):
    line(a, b, (30, 90, 200))
for x, y in points:
    dot(x, y, (200, 40, 40), 3)
raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
with open(png, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
print(f"plot: {png} (blue: measured, grey: one process's rate times the processes)")
PY
