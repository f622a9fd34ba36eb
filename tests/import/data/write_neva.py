#!/usr/bin/env python3
"""Writes NEVA data folders (dBASE tables, code page 857) with python3-dbf, for the NEVA import tests
and its benchmark. The table layouts follow NEVA's: MALIK.DBF and MALIK1.DBF hold 20 owner slots
(columns suffixed 1 to 20; slot 8 keeps its registry place in NUFUS_YA8).

usage: write_neva.py FOLDER TABLES.json      tables and rows from a JSON file:
         {"tables": {"PARSEL": [{"ADA": 101, "PARSEL": 1, ...}, ...], ...},
          "omit": ["GOREV"], "slots": 20}
       Every table of the layout is written (empty when the file gives no rows) except those in
       "omit"; a row with "_deleted": true is written and then marked deleted. "slots" (default 20)
       is how many owner slots the owner tables have.
       write_neva.py FOLDER --generate N    a work area of N parcels (benchmark): 10 volumes, three
       owners a parcel (a fourth in MALIK1.DBF for every tenth), a declaration for every fifth.
"""
import datetime
import json
import os
import sys

import dbf

# 20 slots of 14 columns pass the 255 fields python3-dbf allows by default; the dBASE header
# itself takes them (NEVA writes such files).
dbf.Db3Table._max_fields = 1024


def slot_fields(n):
    place = 'NUFUS_YA' if n == 8 else 'NUFUS_YE'
    return ('SIRA_NO{0} N(4,0); AD{0} C(20); SOYAD{0} C(20); BABA{0} C(15); PAY{0} C(12); UYRUK{0} C(3); '
            '{1}{0} C(15); CILT{0} C(5); SAYFA{0} C(5); DOGUM_TA{0} C(10); ADRES{0} C(30); CINS{0} C(5); '
            'PAYI{0} N(6,0); PAYDA{0} N(6,0)').format(n, place)


def owner_layout(slots):
    return 'ADA N(6,0); PARSEL N(6,0); ' + '; '.join(slot_fields(n) for n in range(1, slots + 1))


def six(prefix):
    return '; '.join('%s%d C(40)' % (prefix, n) for n in range(1, 7))


LAYOUTS = {
    'PARSEL': ('CILT_NO N(4,0); SAHIFE_NO N(6,0); ADA N(6,0); PARSEL N(6,0); PAFTA C(10); ALAN N(14,2); HK C(6); '
               'M2 C(4); DM2 C(2); CINSI C(30); MEVKII C(30); KOY C(30); MAH C(30); IL C(20); ILCE C(20); '
               'ORAN N(8,4); ESAS_DEGER N(14,2); TUTAR N(14,2)'),
    'GOREV': 'ADA N(6,0); PARSEL N(6,0); TEK1 C(30); MUHTAR C(30); BIL1 C(30); BIL2 C(30); BIL3 C(30); ORMAN C(30); ZIRAAT C(30)',
    'BIL': '; '.join('BIL%d C(30)' % n for n in range(1, 7)),
    'MUHTAR': 'MUHTAR C(30)',
    'TEKNISYEN': 'TEKNISYEN C(30)',
    'MUDURLUK': 'MUDURLUK C(40); MUDUR C(30); KONT_MUH C(30); KAD_UYESI C(30); FEN_KONT_M C(30); TASARRUF_K C(30)',
    'EDINME': 'ADA N(6,0); PARSEL N(6,0); EDINME C(200); TASDIK_NO N(8,0)',
    'BEYANLAR': 'TASDIK_NO N(8,0); ADA N(6,0); PARSEL N(6,0); ' + six('BEYANLARI'),
    'SERHLER': 'TASDIK_NO N(8,0); ' + six('SERHLER'),
    'HAKLAR': 'TASDIK_NO N(8,0); ' + six('HAKLAR'),
    'REHINLER': 'TASDIK_NO N(8,0); HARF C(2)',
}


def value_for(field_type, value):
    if value is None:
        return None
    if field_type == 'D':
        return datetime.date.fromisoformat(value)
    return value


def write_table(folder, name, layout, rows):
    t = dbf.Table(os.path.join(folder, name + '.DBF'), layout, dbf_type='db3', codepage='cp857')
    t.open(dbf.READ_WRITE)
    names = t.field_names
    deleted = []
    for i, row in enumerate(rows):
        record = {}
        for key, value in row.items():
            if key == '_deleted':
                continue
            if key.lower() not in names:
                raise SystemExit('%s has no column %s' % (name, key))
            record[key.lower()] = value
        t.append(record)
        if row.get('_deleted'):
            deleted.append(i)
    for i in deleted:
        dbf.delete(t[i])
    t.close()


def write_described(folder, described):
    os.makedirs(folder, exist_ok=True)
    tables = described.get('tables', {})
    omit = set(described.get('omit', []))
    slots = described.get('slots', 20)
    layouts = dict(LAYOUTS)
    layouts['MALIK'] = owner_layout(slots)
    layouts['MALIK1'] = owner_layout(slots)
    for name, layout in layouts.items():
        if name not in omit:
            write_table(folder, name, layout, tables.get(name, []))


def generate(folder, parcels):
    first = ['AHMET', 'MEHMET', 'AYŞE', 'FATMA', 'ALİ', 'HÜSEYİN', 'ZEYNEP', 'EMİNE']
    last = ['YILMAZ', 'KAYA', 'DEMİR', 'ÇELİK', 'ŞAHİN', 'YILDIZ', 'ÖZTÜRK', 'AYDIN']
    tables = {k: [] for k in LAYOUTS}
    tables['MALIK'] = []
    tables['MALIK1'] = []
    per_volume = parcels // 10 + 1
    for i in range(parcels):
        ada, parsel = 100 + i // 50, i % 50 + 1
        tables['PARSEL'].append({'CILT_NO': i // per_volume + 1, 'SAHIFE_NO': i % per_volume + 1, 'ADA': ada,
                                 'PARSEL': parsel, 'PAFTA': 'F21', 'ALAN': 1234.5 + i, 'HK': '', 'M2': '1234',
                                 'DM2': '50', 'CINSI': ['Tarla', 'Bağ', 'Bahçe'][i % 3],
                                 'MEVKII': 'MEVKİ %d' % (i % 40), 'KOY': 'ÇAMLICA', 'IL': 'ANKARA', 'ILCE': 'POLATLI'})
        tables['GOREV'].append({'ADA': ada, 'PARSEL': parsel, 'TEK1': 'VELİ KARA', 'MUHTAR': 'OSMAN AK',
                                'BIL1': 'KAMİL SARI', 'BIL2': 'HASAN ÖZ'})
        row = {'ADA': ada, 'PARSEL': parsel}
        for n in range(1, 4):
            k = i * 3 + n
            row.update({'SIRA_NO%d' % n: n, 'AD%d' % n: first[k % 8], 'SOYAD%d' % n: last[(k // 8) % 8],
                        'BABA%d' % n: first[(k // 64) % 8], 'PAY%d' % n: '1/3', 'UYRUK%d' % n: 'TC',
                        'CILT%d' % n: str(k % 97), 'SAYFA%d' % n: str(k % 89), 'DOGUM_TA%d' % n: '01/01/1950',
                        'ADRES%d' % n: 'ÇAMLICA', 'CINS%d' % n: 'Oğlu' if k % 2 else 'Kızı', 'PAYI%d' % n: 1,
                        'PAYDA%d' % n: 3})
        tables['MALIK'].append(row)
        if i % 10 == 0:
            tables['MALIK1'].append({'ADA': ada, 'PARSEL': parsel, 'SIRA_NO1': 4, 'AD1': 'HAZİNE', 'SOYAD1': '.',
                                     'PAY1': 'TAM', 'PAYI1': 1, 'PAYDA1': 1})
        tables['EDINME'].append({'ADA': ada, 'PARSEL': parsel, 'EDINME': 'Kazandırıcı zamanaşımı', 'TASDIK_NO': i + 1})
        if i % 5 == 0:
            tables['BEYANLAR'].append({'TASDIK_NO': i + 1, 'ADA': ada, 'PARSEL': parsel, 'BEYANLARI1': 'Beyan',
                                       'BEYANLARI2': 'metni'})
            tables['SERHLER'].append({'TASDIK_NO': i + 1, 'SERHLER1': 'Şerh'})
            tables['HAKLAR'].append({'TASDIK_NO': i + 1})
    tables['BIL'] = [{'BIL1': 'KAMİL SARI', 'BIL2': 'HASAN ÖZ'}]
    tables['MUHTAR'] = [{'MUHTAR': 'OSMAN AK'}]
    tables['TEKNISYEN'] = [{'TEKNISYEN': 'VELİ KARA'}]
    tables['MUDURLUK'] = [{'MUDURLUK': 'POLATLI KADASTRO MÜDÜRLÜĞÜ', 'MUDUR': 'SELİM TAŞ'}]
    write_described(folder, {'tables': tables})


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[2] == '--generate':
        generate(sys.argv[1], int(sys.argv[3]))
    elif len(sys.argv) == 3:
        with open(sys.argv[2], encoding='utf-8') as f:
            write_described(sys.argv[1], json.load(f))
    else:
        raise SystemExit(__doc__)
