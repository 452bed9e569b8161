#!/usr/bin/env python3
"""Runs one benchmark program several times, each run a process of its own, and prints the spread of
each benchmark's CPU time over the processes (least, median, most), and for a pair of benchmarks
the ratio of their times within each process. Within a process a benchmark's time is the median of
its repetitions, so a pair run interleaved (--benchmark_repetitions=N
--benchmark_enable_random_interleaving=true after --) is compared round by round on the same
machine state. A run on a shared machine differs from the next by what else runs beside it; a
spread shows whether the code's own cost is steady.

    python3 scripts/bench-spread.py build/bench/bench_link [--processes 10]
        [--filter REGEX] [--ratio NAME/NAME ...] [-- more benchmark options]
"""
import argparse
import json
import statistics
import subprocess
import sys


def run_once(program, bench_filter, extra):
    """CPU time in ns of each benchmark of one process: the median of its repetitions
    (--benchmark_repetitions, interleaved with --benchmark_enable_random_interleaving)."""
    command = [program, '--benchmark_format=json']
    if bench_filter:
        command.append('--benchmark_filter=' + bench_filter)
    out = subprocess.run(command + extra, check=True, capture_output=True, text=True).stdout
    times = {}
    for bench in json.loads(out)['benchmarks']:
        if bench.get('run_type', 'iteration') == 'iteration':
            scale = {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[bench.get('time_unit', 'ns')]
            name = bench.get('run_name', bench['name'])
            times.setdefault(name, []).append(bench['cpu_time'] * scale)
    return {name: statistics.median(values) for name, values in times.items()}


def split_ratio(ratio, names):
    """NAME/NAME into its two names; a benchmark's own name may hold '/' (an argument), so the
    split is the one whose both sides were run, else the first."""
    cuts = [i for i, c in enumerate(ratio) if c == '/']
    for i in cuts:
        if ratio[:i] in names and ratio[i + 1:] in names:
            return ratio[:i], ratio[i + 1:]
    return ratio[:cuts[0]], ratio[cuts[0] + 1:]


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('program')
    parser.add_argument('--processes', type=int, default=10)
    parser.add_argument('--filter', default='')
    parser.add_argument('--ratio', action='append', default=[],
                        help='NAME/NAME: the first over the second (a name may hold /, as BM_X/1500)')
    argv = sys.argv[1:]
    extra = argv[argv.index('--') + 1:] if '--' in argv else []
    args = parser.parse_args(argv[:len(argv) - len(extra) - (1 if '--' in argv else 0)])

    runs = []
    for n in range(args.processes):
        runs.append(run_once(args.program, args.filter, extra))
        print(f'process {n + 1} of {args.processes} done', file=sys.stderr)
    names = [name for name in runs[0] if all(name in run for run in runs)]
    width = max([len(name) for name in names] + [len(r) for r in args.ratio] + [10])
    print(f'{"CPU time, ns":<{width}} {"least":>12} {"median":>12} {"most":>12}')
    for name in names:
        least, median, most = spread([run[name] for run in runs])
        print(f'{name:<{width}} {least:12.0f} {median:12.0f} {most:12.0f}')
    for ratio in args.ratio:
        top, bottom = split_ratio(ratio, names)
        values = sorted(run[top] / run[bottom] for run in runs if top in run and bottom in run)
        if not values:
            print(f'{ratio}: no process ran both', file=sys.stderr)
            continue
        least, median, most = spread(values)
        print(f'{ratio:<{width}} {least:12.2f} {median:12.2f} {most:12.2f}   each: ' +
              ' '.join(f'{v:.2f}' for v in values))


if __name__ == '__main__':
    main()
