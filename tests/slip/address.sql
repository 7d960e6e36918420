UPDATE company SET NAMAE1 = '株式会社テスト商会', ZIPCODE = '1000001', area = '東京都', city = '千代田区',
  location = '丸の内1-1', building = 'テストビル5F', tel = '03-5555-6666',
  tagchr1 = '00120', tagchr2 = '3', tagchr3 = '456789' WHERE ID = 1;
UPDATE company SET NAMAE1 = '第二発送所', ZIPCODE = '5300001', area = '大阪府', city = '大阪市北区',
  location = '梅田3-3', building = '', tel = '06-7777-8888', tagchr1 = '', tagchr2 = '', tagchr3 = ''
  WHERE ID = 2;
INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel)
  VALUES (1, '山田', '太郎', '1234567', '東京都', '新宿区', '西新宿2-8-1', '都庁ハイツ101', '03-1234-5678');
INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel)
  VALUES (2, '佐藤', '花子', '6500001', '兵庫県', '神戸市中央区', '加納町6-5-1', '', '078-321-0000');
INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel)
  VALUES (3, '鈴木', '一郎', '9000001', '沖縄県', '那覇市', '港町1-1', '', '0988');
