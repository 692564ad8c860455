#!/usr/bin/env bash
# Throughput and p99 latency through nginx with 1, 2 and 4 server processes on one PostgreSQL on this
# machine (run-shared.sh pins each part to cores of its own). Each count is run REPEATS times, the counts
# taking turns so that a busy moment of the machine spreads over all of them; prints every run, a table of
# the medians with their spread and the scaling per added process, and plots requests/s against processes
# into a PNG.
#   deploy/bench-shared.sh [--build DIR] [--seconds S] [--repeats R] [--png FILE]
#                          [--pg-cores N] [--nginx-cores N] [--load-cores N]
set -euo pipefail

build=build
seconds=5
repeats=3
png=shared-scaling.png
split=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --png) png=$2; shift 2 ;;
    --pg-cores | --nginx-cores | --load-cores) split+=("$1" "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }

runs=()
for repeat in $(seq "$repeats"); do
  for processes in 1 2 4; do
    out=$("$here/run-shared.sh" --build "$build" --processes "$processes" --seconds "$seconds" "${split[@]}")
    rate=$(echo "$out" | sed -n 's/^requests\/s: \([0-9]*\) total.*/\1/p')
    p99=$(echo "$out" | sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p')
    failed=$(echo "$out" | sed -n 's/.*, \([0-9]*\) failed,.*/\1/p')
    echo "run $repeat, $(echo "$out" | head -n 1)" >&2
    echo "  $rate requests/s, p99 $p99 ms, $failed failed; $(echo "$out" | grep '^cores busy')" >&2
    echo "  $(echo "$out" | grep '^transactions')" >&2
    runs+=("$processes|$rate|$p99|$failed|$(echo "$out" | head -n 1 | sed 's/^processes: [0-9]*; cores: //')")
  done
done

python3 - "$png" "$seconds" "${runs[@]}" <<'PY'
import statistics, subprocess, sys

png, seconds = sys.argv[1], sys.argv[2]
runs = {}
split = ''
for run in sys.argv[3:]:
    processes, rate, p99, failed, cores = run.split('|')
    runs.setdefault(int(processes), []).append((float(rate), float(p99), int(failed)))
    if int(processes) == 4:
        split = cores
rows = []
for processes in sorted(runs):
    rates = [r for r, _, _ in runs[processes]]
    rows.append((processes, statistics.median(rates), min(rates), max(rates),
                 statistics.median(p for _, p, _ in runs[processes]), sum(f for _, _, f in runs[processes]),
                 len(rates)))
base = rows[0][1] or 1
print(f"{'processes':>9} {'requests/s':>11} {'spread':>13} {'p99 ms':>8} {'failed':>7} {'vs 1':>6}   "
      f"(medians of {rows[0][6]} runs of {seconds} s)")
for p, rate, low, high, p99, failed, _ in rows:
    print(f"{p:>9} {rate:>11.0f} {f'{low:.0f}-{high:.0f}':>13} {p99:>8.1f} {failed:>7} {rate / base:>6.2f}")
for (p0, r0, *_), (p1, r1, *_) in zip(rows, rows[1:]):
    print(f"from {p0} to {p1} processes: x{r1 / (r0 or 1):.2f}, {(r1 - r0) / (p1 - p0):.0f} requests/s per added process")

# The plot: processes across, requests/s up; each count's median as a point with its runs' spread as a
# bar, labelled; the grey line is one process's rate times the processes.
w, h, left, right, top, bottom = 720, 480, 90, 30, 60, 70
ymax = max(max(high for _, _, _, high, *_ in rows), base * 4) * 1.1
step = next(s for s in (100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, 50000) if ymax / s <= 8)
def x(p): return left + (p / 4.5) * (w - left - right)
def y(r): return h - bottom - (r / ymax) * (h - top - bottom)
svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" font-family="DejaVu Sans, sans-serif">',
       f'<rect width="{w}" height="{h}" fill="white"/>',
       f'<text x="{w / 2}" y="28" font-size="18" text-anchor="middle">Game server on one PostgreSQL: '
       f'requests/s against server processes</text>',
       f'<text x="{w / 2}" y="48" font-size="12" text-anchor="middle" fill="#555">cores at 4 processes: '
       f'{split}</text>']
tick = 0
while tick <= ymax:
    svg.append(f'<line x1="{left}" y1="{y(tick):.1f}" x2="{w - right}" y2="{y(tick):.1f}" stroke="#e4e4e4"/>')
    svg.append(f'<text x="{left - 8}" y="{y(tick) + 4:.1f}" font-size="12" text-anchor="end">{tick:,.0f}</text>')
    tick += step
for p in range(0, 5):
    svg.append(f'<line x1="{x(p):.1f}" y1="{h - bottom}" x2="{x(p):.1f}" y2="{h - bottom + 5}" stroke="black"/>')
    svg.append(f'<text x="{x(p):.1f}" y="{h - bottom + 20}" font-size="12" text-anchor="middle">{p}</text>')
svg.append(f'<line x1="{left}" y1="{h - bottom}" x2="{w - right}" y2="{h - bottom}" stroke="black"/>')
svg.append(f'<line x1="{left}" y1="{top}" x2="{left}" y2="{h - bottom}" stroke="black"/>')
svg.append(f'<text x="{(left + w - right) / 2}" y="{h - 25}" font-size="14" text-anchor="middle">server processes</text>')
svg.append(f'<text x="22" y="{(top + h - bottom) / 2}" font-size="14" text-anchor="middle" '
           f'transform="rotate(-90 22 {(top + h - bottom) / 2})">requests/s (median, bar: runs\' spread)</text>')
ideal = ' '.join(f'{x(p):.1f},{y(base * p):.1f}' for p, *_ in rows)
svg.append(f'<polyline points="{ideal}" fill="none" stroke="#aaa" stroke-width="2" stroke-dasharray="6 4"/>')
svg.append(f'<text x="{x(rows[-1][0]) - 6:.1f}" y="{y(base * rows[-1][0]) - 8:.1f}" font-size="12" '
           f'text-anchor="end" fill="#888">one process times the processes</text>')
measured = ' '.join(f'{x(p):.1f},{y(rate):.1f}' for p, rate, *_ in rows)
svg.append(f'<polyline points="{measured}" fill="none" stroke="#1e5ac8" stroke-width="2.5"/>')
for p, rate, low, high, p99, _, _ in rows:
    svg.append(f'<line x1="{x(p):.1f}" y1="{y(low):.1f}" x2="{x(p):.1f}" y2="{y(high):.1f}" stroke="#1e5ac8"/>')
    for end in (low, high):
        svg.append(f'<line x1="{x(p) - 5:.1f}" y1="{y(end):.1f}" x2="{x(p) + 5:.1f}" y2="{y(end):.1f}" stroke="#1e5ac8"/>')
    svg.append(f'<circle cx="{x(p):.1f}" cy="{y(rate):.1f}" r="5" fill="#c82828"/>')
    # Above the point, clear of the lines, on a white halo; the last one ends at its point.
    anchor = 'end' if p == rows[-1][0] else 'middle'
    halo = 'stroke="white" stroke-width="4" paint-order="stroke"'
    svg.append(f'<text x="{x(p):.1f}" y="{y(high) - 26:.1f}" font-size="13" font-weight="bold" '
               f'text-anchor="{anchor}" {halo}>{rate:,.0f}/s  x{rate / base:.2f}</text>')
    svg.append(f'<text x="{x(p):.1f}" y="{y(high) - 11:.1f}" font-size="12" text-anchor="{anchor}" {halo}>'
               f'p99 {p99:.0f} ms</text>')
svg.append('</svg>')
subprocess.run(['rsvg-convert', '-o', png], input='\n'.join(svg).encode(), check=True)
print(f"plot: {png}")
PY
