#!/usr/bin/env python3
"""Brings the dictionaries of the fuzz targets up to date with the shipped
files: below the marker line of fuzz/dict/<target>.dict go the names (object
keys and word-like string values, quoted as they appear) of every shipped file
fuzz/seeds.txt gives the target; what is above the marker is written by hand
and kept. Run from the repository root when the shipped files change."""
import re
from pathlib import Path

MARKER = "# the names the shipped files use (fuzz/tools/make_dicts.py)"
NAME = re.compile(r'"([A-Za-z0-9_./-]{1,48})"')


def seed_files(target):
    for line in Path("fuzz/seeds.txt").read_text().splitlines():
        words = line.split()
        if not words or words[0] != target:
            continue
        for path in map(Path, words[1:]):
            yield from sorted(p for p in path.iterdir() if p.is_file()) if path.is_dir() else [path]


def entry(name):
    return '"\\"' + name + '\\""'


for target in ("templates", "records", "input_script"):
    dict_file = Path("fuzz/dict") / (target + ".dict")
    hand = dict_file.read_text().split(MARKER)[0].rstrip("\n").splitlines()
    names = set()
    for file in seed_files(target):
        names.update(NAME.findall(file.read_text()))
    found = [entry(n) for n in sorted(names) if entry(n) not in hand]
    dict_file.write_text("\n".join(hand + [MARKER] + found) + "\n")
