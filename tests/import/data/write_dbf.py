#!/usr/bin/env python3
"""Writes the dBASE fixtures of the folder-source tests with python3-dbf (an independent writer).

usage: write_dbf.py FOLDER
  KISI.DBF   code page 857 (language driver byte), every column type, one deleted record, nulls
  TR1254.DBF code page 1254 by the language driver byte
  UTF.DBF    no driver byte, a UTF-8 .cpg companion
"""
import datetime
import os
import sys

import dbf

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)

t = dbf.Table(os.path.join(folder, 'KISI.DBF'),
              'ADI C(20); SIRA N(5,0); ALAN N(10,2); ORAN F(12,4); TARIH D; VAR L',
              dbf_type='db3', codepage='cp857')
t.open(dbf.READ_WRITE)
t.append(('ŞÜKRÜ IŞIK', 1, 1234.5, 0.25, datetime.date(2020, 1, 2), True))
t.append(('SİLİNEN', 2, 1.0, 1.0, datetime.date(2001, 2, 3), False))
t.append(('ÇAĞRI ÖĞE', 3, 0.0, -2.5, None, False))
t.append(('', None, None, None, None, None))
dbf.delete(t[1])
t.close()

t = dbf.Table(os.path.join(folder, 'TR1254.DBF'), 'AD C(10)', dbf_type='db3', codepage='cp1254')
t.open(dbf.READ_WRITE)
t.append(('ĞÜŞİÖÇ',))
t.close()

t = dbf.Table(os.path.join(folder, 'UTF.DBF'), 'AD C(20)', dbf_type='db3', codepage='ascii')
t.open(dbf.READ_WRITE)
t.close()
# The bytes of a UTF-8 text written by hand, named by the .cpg file.
with open(os.path.join(folder, 'UTF.DBF'), 'r+b') as f:
    data = bytearray(f.read())
    header_len = int.from_bytes(data[8:10], 'little')
    record = b' ' + 'ıİğ'.encode('utf-8').ljust(20, b' ')
    data[4:8] = (1).to_bytes(4, 'little')
    data = data[:header_len] + record + b'\x1a'
    f.seek(0)
    f.write(data)
    f.truncate()
with open(os.path.join(folder, 'UTF.cpg'), 'w') as f:
    f.write('UTF-8')
