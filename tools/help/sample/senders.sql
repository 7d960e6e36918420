-- The shop that sends the parcels, and its second warehouse (made-up names and numbers).
UPDATE company SET NAMAE1 = '森のはちみつ工房', NAMAE2 = '', ZIPCODE = '3998301', area = '長野県',
  city = '安曇野市', location = '穂高北穂高2345-6', building = '', tel = '0263-55-0101',
  tagchr1 = '00520', tagchr2 = '8', tagchr3 = '123456' WHERE ID = 1;
UPDATE company SET NAMAE1 = '森のはちみつ工房 松本倉庫', NAMAE2 = '', ZIPCODE = '3900811', area = '長野県',
  city = '松本市', location = '中央1-2-3', building = '', tel = '0263-55-0202', tagchr1 = '', tagchr2 = '',
  tagchr3 = '' WHERE ID = 2;
DELETE FROM company WHERE ID > 2;
