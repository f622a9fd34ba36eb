#!/usr/bin/env python3
"""Writes .xls person workbooks with python3-xlwt: the program folder's sample kisi.xls and the
workbooks of the person-import tests.

usage: write_kisi_xls.py sample OUT.xls
       write_kisi_xls.py fixtures FOLDER
"""
import datetime
import os
import sys

import xlwt

HEADINGS = ['TC Kimlik No', 'Adı', 'Soyadı', 'Baba Adı', 'Cinsiyeti', 'Uyruğu', 'Nüfusa Kayıtlı Olduğu Yer',
            'Cilt', 'Sayfa', 'Doğum Tarihi', 'Telefon', 'Adres', 'Ölüm Tarihi']
DATE = xlwt.easyxf(num_format_str='DD/MM/YYYY')


def write(path, rows, headings=HEADINGS):
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Kisiler')
    for c, h in enumerate(headings):
        sheet.write(0, c, h)
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, datetime.date):
                sheet.write(r, c, v, DATE)
            else:
                sheet.write(r, c, v)
    # A second sheet that is never read.
    book.add_sheet('Notlar').write(0, 0, 'okunmaz')
    book.save(path)


def sample(path):
    write(path, [
        ['12345678901', 'AHMET', 'YILMAZ', 'MEHMET', 'Erkek', 'TC', 'MERKEZ', '12', '34', '01/02/1950', '',
         'KÖY / İLÇE', ''],
        ['', 'AYŞE', 'ÇELİK', 'HASAN', 'Kadın', 'TC', '', '', '', '', '', '', ''],
    ])


def fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, 'kisiler.xls'), [
        # numbers as numbers: identity number, volume and page integral, a date cell
        [12345678901, 'ŞÜKRÜ', 'IŞIK', 'İSMAİL', 'Erkek', 'TC', 'MERKEZ', 12, 34.0,
         datetime.date(1950, 2, 1), 3125551234, None, None],
        # the same identity number as text: left out
        ['12345678901', 'BAŞKA', 'KİŞİ', 'ALİ', '', '', '', '', '', '', '', '', ''],
        # every cell empty: still a person
        [None] * 13,
        # texts that look like numbers and dates stay as written; a death date as text
        ['', 'ÖZGE', 'ÇAĞ', 'ÜMİT', 'Kadın', 'TC', 'KÖY', '007', '1,5', '03/04/1960', '0312', 'SOKAK 1',
         '05/06/2010'],
    ])
    write(os.path.join(folder, 'dar.xls'), [['1', 'A', 'B']], headings=HEADINGS[:3])
    write(os.path.join(folder, 'bos.xls'), [])
    write(os.path.join(folder, 'kotu_tarih.xls'), [
        ['', 'A', 'B', 'C', '', '', '', '', '', '', '', '', ''],
        ['', 'D', 'E', 'F', '', '', '', '', '', '', '', '', 'otuz şubat'],
    ])


if __name__ == '__main__':
    if sys.argv[1] == 'sample':
        sample(sys.argv[2])
    else:
        fixtures(sys.argv[2])
