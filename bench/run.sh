#!/usr/bin/env bash
# Quillmo's benchmarks: one add operation of the whole subtree (quillmo_bench_add) timed side
# by side with `du -b DIR` and `gdu -n -p -s -a DIR` on the same trees, warm, in one
# interleaved run; then system call counts, peak memory, a check of every listed size, the
# table of the headless add as the window runs it (all cores and two, first-run filters and
# none) beside du -sb and gdu, the real window adding by a drop beside QDirStat's own scan
# time, and the folder list at a million entries. See bench/README.md.
#
#   bench/run.sh BUILD_DIR [--rounds N] [--work DIR] [--trees "wide deep flat /usr"] [--no-list]
#                [--gui-rounds N] [--gui-trees "big /usr"] [--no-gui] [--no-headless]
#                [--table-trees "/usr big"] [--no-table]
#
# BUILD_DIR holds the built benchmarks (BUILD_DIR/bench). The generated trees are written
# once under --work (default /tmp/quillmo-bench) and reused. Every round runs each tool once
# on each tree, in an order that turns from round to round; each figure is the median over
# the rounds of that round's time divided by du's time on the same tree in the same round.
set -euo pipefail

usage() {
  echo "usage: bench/run.sh BUILD_DIR [--rounds N] [--work DIR] [--trees \"wide deep flat /usr\"] [--no-list]" >&2
  echo "                    [--gui-rounds N] [--gui-trees \"big /usr\"] [--no-gui] [--no-headless]" >&2
  echo "                    [--table-trees \"/usr big\"] [--no-table]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
build="$(cd "$1" && pwd)"
shift
rounds=7
work=/tmp/quillmo-bench
trees="wide deep flat /usr"
list=1
gui=1
headless=1
gui_rounds=5
gui_trees="big /usr"
table=1
table_trees="/usr big"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --trees) trees="$2"; shift 2 ;;
    --no-list) list=0; shift ;;
    --gui-rounds) gui_rounds="$2"; shift 2 ;;
    --gui-trees) gui_trees="$2"; shift 2 ;;
    --no-gui) gui=0; shift ;;
    --no-headless) headless=0; shift ;;
    --table-trees) table_trees="$2"; shift 2 ;;
    --no-table) table=0; shift ;;
    *) usage ;;
  esac
done

bin="$build/bench"
for program in quillmo_bench_tree quillmo_bench_add quillmo_bench_list quillmo_bench_settings; do
  [ -x "$bin/$program" ] || { echo "bench/run.sh: $bin/$program is missing: build first" >&2; exit 1; }
done
for tool in du gdu strace taskset /usr/bin/time awk; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (./dev bench installs it)" >&2; exit 1; }
done
cores="$(nproc)"
if [ "$cores" -lt 2 ]; then
  echo "bench/run.sh: needs at least 2 processors for the 2-core figures" >&2
  exit 1
fi

# A tree name from the generator, or an existing folder (such as /usr) taken as it is.
tree_dir() {
  case "$1" in
    /*) echo "$1" ;;
    *) echo "$work/$1" ;;
  esac
}

all_trees="$trees"
[ "$gui" = 1 ] && all_trees="$all_trees $gui_trees"
[ "$table" = 1 ] && all_trees="$all_trees $table_trees"
mkdir -p "$work"
for t in $all_trees; do
  case "$t" in
    /*) [ -d "$t" ] || { echo "bench/run.sh: no folder $t" >&2; exit 1; } ;;
    *)
      if [ ! -f "$work/$t.done" ]; then
        rm -rf "${work:?}/$t"
        echo "Generating the $t tree in $work/$t ..."
        "$bin/quillmo_bench_tree" "$t" "$work/$t" | tee "$work/$t.done"
      fi
      ;;
  esac
done

results="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$results"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Tools timed, by the name used in the tables.
run_tool() {
  local tool="$1" dir="$2"
  case "$tool" in
    du) du -b "$dir" ;;
    gdu) gdu -n -p -s -a "$dir" ;;
    quillmo-1) "$bin/quillmo_bench_add" --threads 1 "$dir" ;;
    quillmo-all) "$bin/quillmo_bench_add" "$dir" ;;
    quillmo-2cores) taskset -c 0,1 "$bin/quillmo_bench_add" "$dir" ;;
    du-s) du -sb "$dir" ;;
    gdu-2cores) taskset -c 0,1 gdu -n -p -s -a "$dir" ;;
    quillmo-all-first) "$bin/quillmo_bench_add" --first-run-filters "$dir" ;;
    quillmo-2cores-first) taskset -c 0,1 "$bin/quillmo_bench_add" --first-run-filters "$dir" ;;
  esac
}

# Wall time of one run in microseconds, output thrown away.
time_us() {
  local start end
  start="${EPOCHREALTIME/./}"
  run_tool "$1" "$2" >/dev/null 2>&1 || { echo "bench/run.sh: $1 failed on $2" >&2; exit 1; }
  end="${EPOCHREALTIME/./}"
  echo $((end - start))
}

# warm_and_time PREFIX TREES TOOL...: warms the caches with each tool on each tree, then times
# every tool once on each tree per round, in an order that turns from round to round, into
# $results/PREFIX<tree>.times ("round tool microseconds" lines).
warm_and_time() {
  local prefix="$1" trees_="$2"
  shift 2
  local run_tools=("$@") n=$# t d key round i tool us
  for t in $trees_; do
    d="$(tree_dir "$t")"
    for tool in "${run_tools[@]}"; do run_tool "$tool" "$d" >/dev/null 2>&1; done
  done
  for ((round = 0; round < rounds; round++)); do
    for t in $trees_; do
      d="$(tree_dir "$t")"
      key="$prefix${t//\//_}"
      for ((i = 0; i < n; i++)); do
        tool="${run_tools[$(((i + round) % n))]}"
        us="$(time_us "$tool" "$d")"
        echo "$round $tool $us" >>"$results/$key.times"
      done
    done
    printf '.'
  done
  echo
}

# ratio_to BASE TREEKEY TOOL: the median over the rounds of TOOL's time over BASE's in that round.
ratio_to() {
  awk -v base="$1" -v tool="$3" '$2 == base { b[$1] = $3 } $2 == tool { t[$1] = $3 }
    END { for (r in t) if (b[r] > 0) printf "%.4f\n", t[r] / b[r] }' "$results/$2.times" | median
}

if [ "$headless" = 1 ]; then
echo
echo "== Every listed folder's size against an independent sum"
# A tree that changes while it is read (/usr during an upgrade) shows as differences; they
# are reported and the benchmark goes on.
for t in $trees; do
  d="$(tree_dir "$t")"
  printf '%-28s ' "$d"
  if ! "$bin/quillmo_bench_add" --check "$d" 2>"$results/check" | tr '\n' ' '; then
    printf '(differences: %s; was the tree changed while it was read?)' \
      "$(head -3 "$results/check" | tr '\n' ';')"
  fi
  echo
done

tools=(du gdu quillmo-1 quillmo-all quillmo-2cores)

echo
echo "== Warming the caches, then timing: $rounds rounds, $cores processors"
warm_and_time "" "$trees" "${tools[@]}"

# ratio TREEKEY TOOL: the median over the rounds of TOOL's time over du's in that round.
ratio() { ratio_to du "$1" "$2"; }
median_ms() {
  awk -v tool="$2" '$2 == tool { printf "%.1f\n", $3 / 1000 }' "$results/$1.times" | median
}

echo
printf '%-28s %9s %9s %10s %12s %15s\n' "tree" "du (ms)" "gdu/du" "1 thread" "$cores cores" "2 cores (0,1)"
verdicts=""
for t in $trees; do
  d="$(tree_dir "$t")"
  key="${t//\//_}"
  du_ms="$(median_ms "$key" du)"
  g="$(ratio "$key" gdu)"
  one="$(ratio "$key" quillmo-1)"
  all="$(ratio "$key" quillmo-all)"
  two="$(ratio "$key" quillmo-2cores)"
  printf '%-28s %9s %9.2f %10.2f %12.2f %15.2f\n' "$d" "$du_ms" "$g" "$one" "$all" "$two"
  verdicts+="$(awk -v d="$d" -v g="$g" -v one="$one" -v all="$all" -v two="$two" 'BEGIN {
    printf "%-28s 1 thread %s 0.8: %s; all cores %s half of gdu (%.2f): %s; 2 cores %s 0.5: %s\n", d,
      (one <= 0.8 ? "<=" : ">"), (one <= 0.8 ? "met" : "NOT MET"),
      (all <= g / 2 ? "<=" : ">"), g / 2, (all <= g / 2 ? "met" : "NOT MET"),
      (two <= 0.5 ? "<=" : ">"), (two <= 0.5 ? "met" : "NOT MET") }')"$'\n'
done
echo
echo "Targets (ratios to du -b):"
printf '%s' "$verdicts"

echo
echo "== System calls of one thread (strace -c -f), against the tree's regular files and folders"
printf '%-28s %10s %10s %10s %10s %10s\n' "tree" "files" "stats" "folders" "openat" "getdents"
for t in $trees; do
  d="$(tree_dir "$t")"
  files="$(find "$d" -xdev -type f | wc -l)"
  folders="$(find "$d" -xdev -type d | wc -l)"
  strace -c -f -o "$results/strace" "$bin/quillmo_bench_add" --threads 1 "$d" >/dev/null
  count() { awk -v names="$1" 'BEGIN { split(names, n, ","); for (i in n) want[n[i]] = 1 }
    ($NF in want) { s += $4 } END { print s + 0 }' \
    "$results/strace"; }
  stats="$(count newfstatat,statx,fstat,lstat,stat,fstatat64)"
  opens="$(count openat,open)"
  reads="$(count getdents64)"
  printf '%-28s %10s %10s %10s %10s %10s\n' "$d" "$files" "$stats" "$folders" "$opens" "$reads"
done

echo
echo "== Peak memory (maximum resident set, all cores)"
for t in $trees; do
  d="$(tree_dir "$t")"
  kb="$(/usr/bin/time -f '%M' "$bin/quillmo_bench_add" "$d" 2>&1 >/dev/null | tail -1)"
  printf '%-28s %8.1f MB\n' "$d" "$(awk -v kb="$kb" 'BEGIN { print kb / 1024 }')"
done

fi  # headless

if [ "$table" = 1 ]; then
  echo
  echo "== The headless add beside du -sb and gdu: $rounds interleaved rounds, ratios to du -sb"
  # Each round runs every tool once on each tree, in an order that turns from round to round;
  # a ratio is the median over the rounds of the tool's time over du -sb's in the same round.
  table_tools=(du-s gdu gdu-2cores quillmo-all quillmo-all-first quillmo-2cores quillmo-2cores-first)
  warm_and_time table "$table_trees" "${table_tools[@]}"
  table_ratio() { ratio_to du-s "$1" "$2"; }
  table_ms() { awk -v tool="$2" '$2 == tool { printf "%.1f\n", $3 / 1000 }' "$results/$1.times" | median; }
  printf '%-28s %10s %7s %9s %12s %12s %12s %12s %12s %9s %9s %9s %9s\n' "tree" "du -sb ms" "gdu" \
    "gdu 0,1" "Q all ms" "Q all" "Q all 1st" "Q 0,1" "Q 0,1 1st" "all/gdu" "1st/gdu" "0,1/gdu" \
    "1st/none"
  for t in $table_trees; do
    d="$(tree_dir "$t")"
    key="table${t//\//_}"
    # Beside gdu: each of Quillmo's runs over gdu's with the same processors in the same round
    # (the worse of the two filter settings on two cores); 1st/none: the first-run filters
    # over every filter off, all cores.
    two_cores="$(printf '%s\n%s\n' "$(ratio_to gdu-2cores "$key" quillmo-2cores)" \
      "$(ratio_to gdu-2cores "$key" quillmo-2cores-first)" | sort -g | tail -1)"
    printf '%-28s %10s %7.2f %9.2f %12s %12.2f %12.2f %12.2f %12.2f %9.2f %9.2f %9.2f %9.2f\n' "$d" \
      "$(table_ms "$key" du-s)" "$(table_ratio "$key" gdu)" "$(table_ratio "$key" gdu-2cores)" \
      "$(table_ms "$key" quillmo-all)" "$(table_ratio "$key" quillmo-all)" \
      "$(table_ratio "$key" quillmo-all-first)" "$(table_ratio "$key" quillmo-2cores)" \
      "$(table_ratio "$key" quillmo-2cores-first)" "$(ratio_to gdu "$key" quillmo-all)" \
      "$(ratio_to gdu "$key" quillmo-all-first)" "$two_cores" \
      "$(ratio_to quillmo-all "$key" quillmo-all-first)"
  done
  echo "(Q: quillmo_bench_add; all: $cores processors, 0,1: taskset -c 0,1; 1st: the filters a first run"
  echo " writes, system folders kept out; otherwise every filter off. Load while measured: $(uptime | sed 's/.*load/load/'))"
  echo "Aims: Q all and Q all 1st at most 0.13 on /usr; all/gdu and 1st/gdu at most 0.6 on the"
  echo "generated trees; 0,1/gdu at most 0.5 on /usr and the 400k tree; 1st/none at most 1.15."
fi

if [ "$gui" = 1 ]; then
  echo
  echo "== The window adding by a drop, beside QDirStat's own scan, $gui_rounds interleaved rounds"
  for program in quillmo_bench_window quillmo_bench_add; do
    [ -x "$bin/$program" ] || { echo "bench/run.sh: $bin/$program is missing: build first" >&2; exit 1; }
  done
  for tool in Xvfb qdirstat; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (./dev bench installs it)" >&2; exit 1; }
  done
  # An X server of our own; -displayfd picks a free display.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$results/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$results/display" ] && break; sleep 0.1; done
  [ -s "$results/display" ] || { echo "bench/run.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$results/display")"
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$results/runtime}"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  qlog="${TMPDIR:-/tmp}/qdirstat-$(id -un)/qdirstat.log"

  # QDirStat's scan of DIR in seconds, from its own log line "Reading finished after X sec".
  qdirstat_seconds() {
    local dir="$1" pid line=""
    rm -f "$qlog"
    qdirstat "$dir" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 1200); do
      line="$(grep -ao 'Reading finished after [0-9.]* sec' "$qlog" 2>/dev/null | tail -1 || true)"
      [ -n "$line" ] && break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$line" ] || { echo "bench/run.sh: no scan time from QDirStat on $dir" >&2; exit 1; }
    awk '{ print $4 }' <<<"$line"
  }
  window_ms() {
    "$bin/quillmo_bench_window" --size "$2" "$1" | awk '{ for (i = 1; i < NF; i++) if ($i == "add_ms") print $(i + 1) }'
  }
  headless_ms() {
    "$bin/quillmo_bench_add" --phases --first-run-filters "$1" 2>&1 >/dev/null |
      awk '{ for (i = 1; i < NF; i++) if ($i == "add") print $(i + 1) }'
  }
  gui_tools=(small large qdirstat headless)
  for t in $gui_trees; do  # warm
    d="$(tree_dir "$t")"
    window_ms "$d" 509x470 >/dev/null; qdirstat_seconds "$d" >/dev/null; headless_ms "$d" >/dev/null
  done
  for ((round = 0; round < gui_rounds; round++)); do
    for t in $gui_trees; do
      d="$(tree_dir "$t")"
      key="gui${t//\//_}"
      n=${#gui_tools[@]}
      for ((i = 0; i < n; i++)); do
        tool="${gui_tools[$(((i + round) % n))]}"
        case "$tool" in
          small) ms="$(window_ms "$d" 509x470)" ;;
          large) ms="$(window_ms "$d" 1900x1040)" ;;
          qdirstat) ms="$(awk -v s="$(qdirstat_seconds "$d")" 'BEGIN { print s * 1000 }')" ;;
          headless) ms="$(headless_ms "$d")" ;;
        esac
        echo "$round $tool $ms" >>"$results/$key.times"
      done
    done
    printf '.'
  done
  echo
  gui_median() { awk -v tool="$2" '$2 == tool { print $3 }' "$results/$1.times" | median; }
  # gui_ratio KEY A B: the median over the rounds of A's time over B's in the same round.
  gui_ratio() {
    awk -v a="$2" -v b="$3" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
      END { for (r in x) if (y[r] > 0) printf "%.4f\n", x[r] / y[r] }' "$results/$1.times" | median
  }
  printf '%-28s %12s %12s %12s %12s %10s %10s %10s %12s\n' "tree" "509x470 ms" "1900x1040" "QDirStat" \
    "headless" "small/QD" "large/QD" "large/sm" "large/headl."
  gui_verdicts=""
  for t in $gui_trees; do
    d="$(tree_dir "$t")"
    key="gui${t//\//_}"
    small="$(gui_median "$key" small)"; large="$(gui_median "$key" large)"
    qd="$(gui_median "$key" qdirstat)"; hl="$(gui_median "$key" headless)"
    rs="$(gui_ratio "$key" small qdirstat)"; rl="$(gui_ratio "$key" large qdirstat)"
    rsize="$(gui_ratio "$key" large small)"; rh="$(gui_ratio "$key" large headless)"
    rhs="$(gui_ratio "$key" small headless)"
    printf '%-28s %12.0f %12.0f %12.0f %12.0f %10.2f %10.2f %10.2f %12.2f\n' "$d" "$small" "$large" "$qd" "$hl" \
      "$rs" "$rl" "$rsize" "$rh"
    gui_verdicts+="$(awk -v d="$d" -v rs="$rs" -v rl="$rl" -v rsize="$rsize" -v rh="$rh" -v rhs="$rhs" 'BEGIN {
      m = rh > rhs ? rh : rhs
      printf "%-28s window/QDirStat <= 0.4 at both sizes: %s; 1900x1040 within 1.2x of 509x470: %s; window <= 3x headless: %s\n", d,
        (rs <= 0.4 && rl <= 0.4 ? "met" : "NOT MET"), (rsize <= 1.2 ? "met" : "NOT MET"), (m <= 3 ? "met" : "NOT MET") }')"$'\n'
  done
  echo
  echo "Targets (headless: the same add with the filters a first run writes, as the window has them):"
  printf '%s' "$gui_verdicts"
fi

if [ "$list" = 1 ]; then
  echo
  echo "== The folder list's item store"
  "$bin/quillmo_bench_list"
  if [ -x "$bin/quillmo_bench_listview" ]; then
    echo
    echo "== The folder list on screen"
    "$bin/quillmo_bench_listview"
  fi
  if [ -x "$bin/quillmo_bench_sizemap" ]; then
    echo
    echo "== The size map"
    "$bin/quillmo_bench_sizemap"
  fi
  echo
  echo "== Loading a settings file of many records"
  "$bin/quillmo_bench_settings" 100000 --work "$work"
  if [ -x "$bin/quillmo_bench_delete" ]; then
    echo
    echo "== Deleting many selected entries, against their top entry"
    "$bin/quillmo_bench_delete" 100000 --work "$work"
  fi
fi
