#!/usr/bin/env python3
"""Sums a build's .ninja_log: seconds per kind of step (compile, precompiled header, moc, link)
and per target, and the slowest units. A step's time is its wall time, so on a loaded machine
compare shares, and take CPU time from `time` around the whole build.

    python3 scripts/build-times.py [build folder] [how many units to list]
"""
import collections
import os
import re
import sys


def steps(log_path):
    """The steps of the last build in the log, each once (a step with several outputs is one line
    per output, all with the same times and hash)."""
    seen = {}
    with open(log_path) as log:
        for line in log:
            if line.startswith('#'):
                continue
            start, end, _mtime, output, command_hash = line.rstrip('\n').split('\t')
            seen.setdefault((command_hash, start, end), output)
    return [(int(end) - int(start), output) for (_, start, end), output in seen.items()]


def kind_and_target(output):
    if output.endswith('.gch'):
        return 'pch', re.search(r'([^/]+)\.dir/', output).group(1)
    if output.endswith('.o'):
        target = re.search(r'([^/]+)\.dir/', output).group(1)
        return ('moc' if '_autogen/' in output else 'compile'), target
    autogen = re.search(r'([^/]+)_autogen/', output)
    if autogen:
        return 'moc', autogen.group(1)
    name = os.path.basename(output)
    if name.endswith('.a'):
        return 'archive', re.sub(r'^lib|\.a$', '', name)
    if '.' not in name or name.endswith('.so'):
        return 'link', name
    return 'other', name


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    all_steps = steps(os.path.join(build, '.ninja_log'))
    per_kind = collections.Counter()
    per_target = collections.defaultdict(collections.Counter)
    for ms, output in all_steps:
        kind, target = kind_and_target(output)
        per_kind[kind] += ms
        per_target[target][kind] += ms
    total = sum(per_kind.values())
    print(f'{len(all_steps)} steps, {total / 1000:.0f} s summed')
    for kind, ms in per_kind.most_common():
        print(f'  {kind:8} {ms / 1000:8.1f} s  {100 * ms / total:5.1f} %')
    print('per target (compile / moc / pch / link+archive, s):')
    ranked = sorted(per_target.items(), key=lambda item: -sum(item[1].values()))
    for target, kinds in ranked[:top]:
        linked = kinds['link'] + kinds['archive']
        print(f'  {target:32} {sum(kinds.values()) / 1000:7.1f}  = {kinds["compile"] / 1000:6.1f}'
              f' / {kinds["moc"] / 1000:5.1f} / {kinds["pch"] / 1000:5.1f} / {linked / 1000:5.1f}')
    print('slowest steps (s):')
    for ms, output in sorted(all_steps, reverse=True)[:top]:
        print(f'  {ms / 1000:7.1f}  {output}')


if __name__ == '__main__':
    main()
