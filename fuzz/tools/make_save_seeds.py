#!/usr/bin/env python3
"""Writes the seed saves of the save fuzzers: every kind of value, nested
nodes and a quest record, framed (save_decode) and as bare payloads
(save_nodes). Run from the repository root when the format changes."""
import struct
import zlib
from pathlib import Path

MAGIC = b"LWDSAVE\x1a"
VERSION = 1


def key(text):
    data = text.encode()
    return struct.pack("<I", len(data)) + data


def node(entries):
    return struct.pack("<I", len(entries)) + b"".join(key(k) + v for k, v in entries)


def int32(v): return b"\x01" + struct.pack("<i", v)
def int64(v): return b"\x02" + struct.pack("<q", v)
def float32(v): return b"\x03" + struct.pack("<f", v)
def boolean(v): return b"\x04" + (b"\x01" if v else b"\x00")
def string(v): return b"\x05" + key(v)
def child(entries): return b"\x06" + node(entries)
def quest(count, done): return b"\x07" + struct.pack("<i", count) + (b"\x01" if done else b"\x00")
def null(): return b"\x00"


def frame(payload):
    head = MAGIC + struct.pack("<II", VERSION, len(payload)) + payload
    return head + struct.pack("<I", zlib.crc32(head) & 0xFFFFFFFF)


SEEDS = {
    "progress": node([("level", int32(3)), ("star", int32(7)), ("star_0", int32(3)),
                      ("star_tut_1_-2000", int32(3)), ("hint_1", boolean(True)),
                      ("chapter_unlock_1", boolean(True)), ("cur_skin", string("normal")),
                      ("LAST_LOGIN_TIME", int64(638400000000000000)),
                      ("LEVEL_REWARD_PROGRESS", float32(0.5))]),
    "every_kind": node([("i", int32(-1)), ("l", int64(-2)), ("f", float32(1.5)),
                        ("b", boolean(False)), ("s", string("text")), ("n", null()),
                        ("q", quest(2, True)),
                        ("node", child([("inner", int32(1)),
                                        ("deeper", child([("s", string(""))]))]))]),
    "empty": node([]),
}

root = Path("fuzz/corpus")
for name, payload in SEEDS.items():
    (root / "save_nodes" / name).write_bytes(payload)
    (root / "save_decode" / name).write_bytes(frame(payload))
