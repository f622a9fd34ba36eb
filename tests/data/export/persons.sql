-- Persons whose texts, numbers and dates reach every rule of the grid writers: Turkish order,
-- separators, quotes, line breaks, control characters, edge spaces, empty and missing values,
-- numbers and a date kept in text columns, malformed UTF-8, a byte order mark. Two hundred plain
-- persons sort before them, so that the workbook writer reaches them after its read-ahead rows.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)
INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, TEL, ADRES, OLM_TRH)
SELECT printf('%011d', 10000000000 + i * 7), printf('A%03d', i), 'DOLGU', 'BABA', 'ERKEK', 'TC', 'ÇUMRA', i % 9, i % 31,
       printf('%02d/%02d/19%02d', 1 + i % 28, 1 + i % 12, i % 100), '', 'Sıra ' || i, NULL
FROM n;
INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, TEL, ADRES, OLM_TRH) VALUES
('01234567890', 'İSMAİL', 'KAYA', 'ALİ', 'ERKEK', 'TC', 'KARKIN', '12', '34', '03/05/1938', '0553 519 74 27', 'Köy; Merkez', '2001-02-03'),
(NULL, 'ÇETİN', 'ŞEN', 'VELİ', 'ERKEK', 'TC', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
('11111111110', 'ısmail', 'ışık', 'ıhsan', 'ERKEK', 'TC', 'ÇUMRA', 7, 3.5, '1950', '', 'Ayşe "Gül" Sk.', '2001-02-03 10:20:00'),
('22222222220', 'Irmak', 'Öz', 'Ümit', 'KADIN', 'TC', 'ÇUMRA', '0005', '-2', '', ' 0532 ', ' boşlukla başlar', '1899-12-30'),
('33333333330', 'ismet', 'Uğur', 'Şükrü', 'ERKEK', 'TC', 'ÇUMRA', '1', '2', '31/12/1960', 'a;b', 'iki' || char(13) || char(10) || 'satır', 'tarih değil'),
('44444444440', 'Gülşen', 'Ağaç', 'Can', 'KADIN', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', 'sekme' || char(9) || 'li', 'yalnız' || char(13) || 'CR', '0000-00-00'),
('55555555550', 'Gülsen', 'Ağaç', 'Can', 'KADIN', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', 'zil' || char(7), 'satır' || char(10) || 'sonu', 20010203),
('66666666660', 'Ayşe', 'Çelik', 'Mehmet', 'KADIN', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', char(65279) || 'bom', CAST(x'4BC3B679C328' AS TEXT), '2001-02-30'),
('77777777770', 'Ayse', 'Celik', 'Mehmet', 'KADIN', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', 'sonunda boşluk ', CAST(x'41C0AF42' AS TEXT), ''),
('88888888880', 'Âdem', 'Zengin', 'Hüseyin', 'ERKEK', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', '"tırnak"', 'Quebec & <Wx>', NULL),
('99999999990', 'adem', 'zengin', 'hüseyin', 'ERKEK', 'TC', 'ÇUMRA', '1', '2', '01/01/1970', 'x', '漢字 ve ğüşiöç', NULL),
('12121212120', '', '', '', '', '', '', '', '', '', '', '', NULL);

-- A list query whose computed columns take their type from their first value: NULL in the first
-- rows, then numbers, texts and a mixture.
CREATE VIEW DENEME_HESAP AS
SELECT AD, SOYAD,
       CASE WHEN AD COLLATE TR < 'H' THEN NULL ELSE length(SOYAD) * 1.25 END AS ORAN,
       CASE WHEN AD COLLATE TR < 'İ' THEN NULL ELSE length(AD) END AS UZUNLUK,
       CASE WHEN AD = 'Irmak' THEN 'metin' WHEN AD COLLATE TR < 'I' THEN NULL ELSE 3 END AS KARMA,
       CILT || '/' || SAYFA AS CILT_SAYFA
FROM KISI ORDER BY AD COLLATE TR, SOYAD COLLATE TR, BABAAD COLLATE TR;
