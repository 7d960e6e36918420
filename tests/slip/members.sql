INSERT INTO memberitem VALUES (1, 20, 2, 0, '緑茶', '焙じ茶', '玄米茶', '麦茶', '抹茶',
  '2026/12/24', '20時～21時', 0, 0, 0, 0, 0, '');
INSERT INTO memberitem VALUES (1, 30, 0, 1500, 'りんご', 'みかん', '', '', '',
  '2026-12-25', '20時～21時', 5000, 2, 12, 800, 30000, '');
INSERT INTO memberitem VALUES (1, 10, 2, 0, '会費', '', '', '', '',
  '//', '', 0, 0, 0, 0, 0, '');
INSERT INTO memberitem VALUES (1, 50, 1, 0, '', '', '', '', '',
  '2027/1/5', '10時～12時', 0, 0, 0, 0, 0, '');
INSERT INTO memberitem VALUES (2, 20, 1, 0, '書籍', '', '', '', '',
  '', '午前中', 3200, 1, 2, 0, 0, '');
INSERT INTO memberitem VALUES (2, 40, 2, 0, '家具', '', '', '', '',
  '', '午前中', 0, 0, 0, 0, 0, '');
INSERT INTO memberitem VALUES (3, 20, 1, 0, '雑貨', '', '', '', '',
  '', '', 0, 0, 0, 0, 0, '');
