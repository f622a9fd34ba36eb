#!/usr/bin/env python3
"""Writes the seed of the Paradox fuzz target: a Paradox 3.5 table laid out byte by byte (two
columns, Ad Alpha 10 and No Long, three records in two 1 KB data blocks chained against their
place in the file), the same table the folder-source tests build by hand.

usage: paradox_seed.py FOLDER
"""
import os
import struct
import sys

f = bytearray(0x800 + 2 * 0x400)


def put16(at, v):
    f[at:at + 2] = struct.pack('<H', v)


def put(at, data):
    f[at:at + len(data)] = data


put16(0x00, 14)      # record size: 10 + 4
put16(0x02, 0x800)   # header size
f[0x04] = 2          # non-indexed table
f[0x05] = 1          # 1 KB blocks
f[0x06] = 3          # three records
put16(0x0A, 2)       # blocks in use
put16(0x0C, 2)       # blocks in the file
put16(0x0E, 2)       # first block of the chain
put16(0x10, 1)       # last block of the chain
put16(0x21, 2)       # two fields
f[0x39] = 4          # Paradox 3.5
f[0x58:0x5C] = bytes([0x01, 10, 0x04, 4])
put(0x68, b'elle.db')
put(0x68 + 79, b'Ad\0No\0')

block1, block2 = 0x800, 0x800 + 0x400
put16(block2 + 0, 1)
put16(block2 + 2, 0)
put16(block2 + 4, 14)
put(block2 + 6, b'B\x98R')
put(block2 + 6 + 10, b'\x80\x00\x00\x01')
put(block2 + 6 + 14, b'\x98K\x98')
put(block2 + 6 + 24, b'\x7f\xff\xff\xfe')
put16(block1 + 0, 0)
put16(block1 + 2, 2)
put16(block1 + 4, 0)
put(block1 + 6, b'\x9a\x80')

os.makedirs(sys.argv[1], exist_ok=True)
with open(os.path.join(sys.argv[1], 'ELLE.DB'), 'wb') as out:
    out.write(f)
