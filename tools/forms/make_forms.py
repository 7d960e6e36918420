#!/usr/bin/env python3
"""Writes the factory layout files of install/style (code page 932, CR LF).

Each form draws the pre-printed sheet with preview-only items (frames, box rules, captions,
sprocket holes) and places one value item per data number at its box. Fixed lettering uses data
numbers from 201 up, which composition never touches; shapes carry 900.

    python3 tools/forms/make_forms.py install/style
"""
import os
import sys

HEADER_LANDSCAPE = "header;Ver1.2;0;0;256;1;401;110;0;0;;"
HEADER_PORTRAIT = "header;Ver1.2;0;0;256;0;401;110;0;0;;"
SHAPE = 900
MINCHO = "ＭＳ 明朝"
GOTHIC = "ＭＳ ゴシック"
PT = 0.3528  # mm per point


def rgb(r, g, b):
    return r + 256 * g + 65536 * b


def mm(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Form:
    def __init__(self, colour, header):
        self.colour = colour
        self.lines = [header]
        self.fixed = 200

    # shapes, all preview-only unless told
    def line(self, x1, y1, x2, y2, width=0, style="実線", colour=None, preview=1):
        c = self.colour if colour is None else colour
        self.lines.append(f"0;{SHAPE};0;0;line;{mm(x1)};{mm(y1)};{mm(x2)};{mm(y2)};{width};{style};{c};{preview};")

    def rect(self, x1, y1, x2, y2, width=0, style="実線", colour=None, preview=1):
        c = self.colour if colour is None else colour
        self.lines.append(f"0;{SHAPE};0;0;rect;{mm(x1)};{mm(y1)};{mm(x2)};{mm(y2)};{width};{style};{c};{preview};")

    def rrect(self, x1, y1, x2, y2, r=3, width=0, style="実線", colour=None, brush="枠", fill=0, preview=1):
        c = self.colour if colour is None else colour
        self.lines.append(f"0;{SHAPE};0;0;rrect;{mm(x1)};{mm(y1)};{mm(x2)};{mm(y2)};{r};{r};{width};{style};{c};"
                          f"{brush};{fill};{preview};")

    def ellipse(self, x1, y1, x2, y2, width=0, style="実線", colour=None, brush="枠", fill=0, preview=1):
        c = self.colour if colour is None else colour
        self.lines.append(f"0;{SHAPE};0;0;Ellipse;{mm(x1)};{mm(y1)};{mm(x2)};{mm(y2)};{width};{style};{c};"
                          f"{brush};{fill};{preview};")

    def shade(self, x1, y1, x2, y2, pattern="右斜線", colour=None):
        """A hatched band: an ellipse-free way is a rrect with radius 0 and a hatch brush."""
        c = self.colour if colour is None else colour
        self.lines.append(f"0;{SHAPE};0;0;rrect;{mm(x1)};{mm(y1)};{mm(x2)};{mm(y2)};0;0;0;実線;{c};"
                          f"{pattern};{c};1;")

    def boxes(self, x, y, count, w=5.08, h=8, dividers="点線", width=0):
        """A row of digit boxes: the frame and the rules between the boxes."""
        self.rect(x, y, x + count * w, y + h, width=width)
        for i in range(1, count if dividers else 1):
            self.line(x + i * w, y, x + i * w, y + h, style=dividers)

    # text items
    def _text(self, number, kind, x, y, text, size, font, style, mode, pitch, colour, preview, maxlen,
              angle=0, fitw=0):
        n = max(1, len(text))
        if mode == 1:
            step = pitch if pitch else size * 0.5
            right, bottom = x + size * PT, y + (n - 1) * abs(step) + size * PT * 1.08
        elif pitch:
            right, bottom = x + (n - 1) * abs(pitch) + size * PT * 0.5, y + size * PT * 1.08
        else:
            right, bottom = x + n * size * PT, y + size * PT * 1.08
        self.lines.append(f"0;{number};0;0;{kind};{mm(x)};{mm(y)};{mm(right)};{mm(bottom)};0;0;{angle};0;"
                          f"{font};{size};{style};{mode};{mm(pitch)};{colour};{text};{preview};{maxlen};"
                          + (f"0;{mm(fitw)};" if fitw else ""))

    def caption(self, x, y, text, size=7, font=GOTHIC, style="", mode=0, pitch=0, colour=None, angle=0):
        self.fixed += 1
        c = self.colour if colour is None else colour
        self._text(self.fixed, "char", x, y, text, size, font, style, mode, pitch, c, 1, 0, angle)

    def data(self, number, x, y, size=10, font=MINCHO, pitch=0, mode=0, maxlen=0, style="", fitw=0):
        # fitw: the width of the value's box in mm; a longer value is condensed, then set smaller
        # (field 24, after an unused field 23)
        self._text(number, "data", x, y, "", size, font, style, mode, pitch, 0, 0, maxlen, fitw=fitw)

    def digits(self, number, x, y, count, size=14, w=5.08, h=8, right_aligned=False, maxlen=0):
        """Digits centred in a row of boxes; right-aligned rows end at the last box."""
        glyph = size * PT * 0.5
        inset = (w - glyph) / 2
        top = y + (h - size * PT * 1.08) / 2
        if right_aligned:
            self.data(number, x + count * w + inset, top, size, GOTHIC, -w, maxlen=maxlen or count)
        else:
            self.data(number, x + inset, top, size, GOTHIC, w, maxlen=maxlen or count)

    def write(self, path):
        text = "".join(line + "\r\n" for line in self.lines)
        with open(path, "wb") as f:
            f.write(text.encode("cp932"))


def fit(width, chars, largest):
    """The largest point size up to largest at which chars full-width characters fit in width mm."""
    return min(largest, int(width / (chars * PT)))


def sprockets(form, width, height):
    """Sprocket holes of a continuous form, 12.7 mm apart down both edges."""
    y = 6.35
    while y < height:
        for cx in (6.35, width - 6.35):
            form.ellipse(cx - 2, y - 2, cx + 2, y + 2, colour=rgb(160, 160, 160))
        y += 12.7
    form.line(12.7, 0, 12.7, height, style="破線", colour=rgb(160, 160, 160))
    form.line(width - 12.7, 0, width - 12.7, height, style="破線", colour=rgb(160, 160, 160))


def party_block(form, x, y, w, h, title, numbers, second_title=None, tel_split=True, big=True):
    """Recipient or sender block: postal code boxes, three address lines, name, telephone.

    numbers: (zip1, zip2, addr1, addr2, addr3, name, tel1, tel2, tel3); None skips an item.
    """
    zip1, zip2, a1, a2, a3, name, t1, t2, t3 = numbers
    form.rect(x, y, x + w, y + h, width=2)
    form.rect(x, y, x + 7, y + h)
    form.caption(x + 1.8, y + 3, title, size=9, mode=1, pitch=4.2, style="太字")
    cx = x + 9
    # postal code: 3 + 4 boxes of 4 mm
    form.caption(cx, y + 1.8, "〒", size=9)
    form.boxes(cx + 4, y + 1.2, 3, w=4, h=5.6)
    form.line(cx + 16.5, y + 4, cx + 18, y + 4)
    form.boxes(cx + 18.5, y + 1.2, 4, w=4, h=5.6)
    if zip1:
        form.digits(zip1, cx + 4, y + 1.2, 3, size=11, w=4, h=5.6)
    if zip2:
        form.digits(zip2, cx + 18.5, y + 1.2, 4, size=11, w=4, h=5.6)
    # address lines
    # 16 full-width characters, the capacity of such forms, fit every address line and the name
    size = fit(x + w - 2 - (cx + 6), 16, 11 if big else 9)
    step = 5.2 if big else 4.3
    ay = y + 8.5
    form.caption(cx, ay - 0.2, "住所", size=6)
    address = [number for number in (a1, a2, a3) if number]
    for i, number in enumerate(address):
        form.data(number, cx + 6, ay + i * step, size=size, maxlen=0, fitw=x + w - 2 - (cx + 6))
        form.line(cx + 6, ay + (i + 1) * step - 0.4, x + w - 2, ay + (i + 1) * step - 0.4, style="点線")
    ny = ay + len(address) * step + 1
    form.caption(cx, ny + 1, "氏名", size=6)
    honorific = x + w - 5
    if name:
        form.data(name, cx + 6, ny, size=fit((honorific if big else x + w - 2) - (cx + 6), 16, 16 if big else 12), fitw=(honorific if big else x + w - 2) - (cx + 6))
    form.caption(honorific, ny + (3 if big else 1.5), "様" if big else "", size=11, font=MINCHO)
    ty = y + h - 5.2
    form.line(x + 7, ty - 0.8, x + w, ty - 0.8)
    form.caption(cx, ty + 0.6, "電話", size=6)
    if tel_split:
        for i, number in enumerate((t1, t2, t3)):
            gx = cx + 7 + i * 17
            if number:
                form.data(number, gx, ty, size=10, font=GOTHIC)
            if i:
                form.caption(gx - 2.4, ty + 0.2, "-", size=9)
    elif t1:
        form.data(t1, cx + 7, ty, size=10, font=GOTHIC)


def goods_block(form, x, y, w, h, caption="品名", numbers=(31, 32, 33, 34), extra=35):
    form.rect(x, y, x + w, y + h, width=2)
    form.rect(x, y, x + 7, y + h)
    form.caption(x + 1.8, y + 2.5, caption, size=9, mode=1, pitch=5, style="太字")
    rows = len(numbers) + (1 if extra else 0)
    step = (h - 2) / rows
    for i, number in enumerate(numbers):
        form.data(number, x + 9, y + 1.3 + i * step, size=fit(w - 11, 16, 10), fitw=w - 11)
        if i + 1 < rows:
            form.line(x + 7, y + 1 + (i + 1) * step, x + w, y + 1 + (i + 1) * step, style="点線")
    if extra:
        form.caption(x + 9, y + 1.5 + len(numbers) * step, "記事", size=6)
        form.data(extra, x + 16, y + 1.3 + len(numbers) * step, size=fit(w - 18, 12, 9), fitw=w - 18)


def date_block(form, x, y, title="お届け希望日", month=22, day=23):
    form.rect(x, y, x + 42, y + 11, width=2)
    form.caption(x + 1.5, y + 0.8, title, size=6)
    form.boxes(x + 4, y + 3.5, 2, w=5.08, h=6.5)
    form.caption(x + 14.6, y + 5, "月", size=8)
    form.boxes(x + 20, y + 3.5, 2, w=5.08, h=6.5)
    form.caption(x + 30.6, y + 5, "日", size=8)
    form.digits(month, x + 4, y + 3.5, 2, size=12, h=6.5, right_aligned=True)
    form.digits(day, x + 20, y + 3.5, 2, size=12, h=6.5, right_aligned=True)


def time_bands(form, x, y, bands, w=14, h=10, columns=None):
    """The row of time-band boxes; the printer marks the chosen band with 〇."""
    columns = columns or len(bands)
    form.caption(x, y - 3.2, "お届け時間帯（〇印）", size=6)
    for i, (number, label) in enumerate(bands):
        bx = x + (i % columns) * w
        by = y + (i // columns) * h
        form.rect(bx, by, bx + w, by + h)
        size = 6
        width = sum(0.5 if ch.isascii() else 1 for ch in label) * size * PT
        form.caption(bx + (w - width) / 2, by + (h - size * PT * 1.08) / 2, label, size=size)
        marker = 26
        form.data(number, bx + (w - marker * PT) / 2, by + (h - marker * PT * 1.08) / 2, size=marker,
                  font=GOTHIC)


def amount_block(form, x, y, number, title, count=7, units="千百十万千百十円"):
    form.rect(x - 2, y - 5.5, x + count * 5.08 + 2, y + 9, width=2)
    form.caption(x - 1, y - 5, title, size=7, style="太字")
    form.boxes(x, y, count, h=8, width=0)
    for i, unit in enumerate(units[-count:]):
        form.caption(x + i * 5.08 + 1.4, y - 2.4, unit, size=5)
    form.digits(number, x, y, count, size=14, right_aligned=True)


def title(form, x, y, text, size=16, mode=3, end=None):
    form.fixed += 1
    e = rgb(255, 255, 255) if end is None else end
    form.lines.append(f"0;{form.fixed};0;0;char;{mm(x)};{mm(y)};{mm(x + len(text) * size * PT)};"
                      f"{mm(y + size * PT * 1.08)};0;0;0;{e};{GOTHIC};{size};太字;{mode};0;{form.colour};{text};1;0;")


# ---------------------------------------------------------------------------------------------
# Edition 10: postal payment-in slip, 180 x 114 mm landscape, slip | receipt at x = 125.

def payment_slip():
    c = rgb(0, 90, 160)
    f = Form(c, HEADER_LANDSCAPE)
    f.rect(0.2, 0.2, 179.7, 113.7, width=1)
    f.line(125, 0, 125, 114, style="破線")
    f.shade(0, 0, 125, 9, pattern="水平", colour=rgb(170, 200, 230))
    f.caption(4, 2, "払込取扱票", size=12, style="太字")
    f.caption(46, 3, "通常払込料金加入者負担", size=7)
    f.caption(128, 2, "受領証", size=12, style="太字")
    f.caption(150, 3.3, "（払込人保管）", size=7)
    # account number: symbol, check digit, number
    f.caption(4, 11.5, "口座記号", size=6)
    f.boxes(4, 15, 5)
    f.caption(30.2, 17.5, "-", size=10)
    f.boxes(31.94, 15, 1)
    f.caption(37.8, 17.5, "-", size=10)
    f.caption(39.56, 11.5, "口座番号（右詰めで記入）", size=6)
    f.boxes(39.56, 15, 7)
    f.digits(51, 4, 15, 5)
    f.digits(52, 31.94, 15, 1)
    f.digits(53, 39.56, 15, 7, right_aligned=True)
    # amount
    f.caption(80.2, 9.6, "金額", size=6)
    f.boxes(80.2, 15, 8)
    for i, unit in enumerate("千百十万千百十円"):
        f.caption(80.2 + i * 5.08 + 1.6, 12.2, unit, size=5)
    f.digits(41, 80.2, 15, 8, right_aligned=True)
    # account holder, fee, remarks
    f.rect(4, 23, 75.1, 33)
    f.caption(4.8, 24, "加入者名", size=5, mode=1, pitch=2)
    f.data(16, 10.5, 25.5, size=fit(75.1 - 1 - 10.5, 16, 14), fitw=75.1 - 1 - 10.5)
    f.rect(80.2, 23, 95.4, 33)
    f.caption(81, 23.6, "料金", size=6)
    f.rect(100.5, 23, 120.8, 33)
    f.caption(101.3, 23.6, "備考", size=6)
    # communication lines
    f.rect(4, 33, 120.8, 57.5)
    f.caption(4.8, 38, "通信欄", size=7, mode=1, pitch=4)
    for i, number in enumerate((31, 32, 33, 34, 35)):
        f.data(number, 10.5, 34.2 + i * 4.6, size=9, fitw=120.8 - 1 - 10.5)
        if i < 4:
            f.line(9.1, 33 + (i + 1) * 4.6 + 0.5, 120.8, 33 + (i + 1) * 4.6 + 0.5, style="点線")
    f.line(9.1, 33, 9.1, 57.5)
    # payer
    f.rect(4, 57.5, 85.4, 98)
    f.caption(4.8, 62, "ご依頼人", size=7, mode=1, pitch=4.2)
    f.line(9.1, 57.5, 9.1, 98)
    f.caption(10.5, 58.6, "〒", size=8)
    f.boxes(14.5, 58, 3, w=2.5, h=4.2, dividers=None)
    f.caption(22.8, 58.4, "-", size=8)
    f.boxes(25.5, 58, 4, w=2.5, h=4.2, dividers=None)
    f.digits(1, 14.5, 58, 3, size=8, w=2.5, h=4.2)
    f.digits(2, 25.5, 58, 4, size=8, w=2.5, h=4.2)
    f.caption(10.5, 63, "おところ", size=5, mode=1, pitch=2)
    for i, number in enumerate((3, 4, 5)):
        f.data(number, 15.5, 62.6 + i * 4.2, size=9, fitw=85.4 - 1 - 15.5)
    f.caption(10.5, 76.5, "おなまえ", size=5, mode=1, pitch=2)
    f.data(6, 15.5, 77.2, size=fit(79.6 - 15.5, 16, 14), fitw=79.6 - 15.5)
    f.caption(79.6, 80, "様", size=9, font=MINCHO)
    f.caption(15.5, 87, "電話", size=6)
    for i, (number, gx) in enumerate(((8, 31), (9, 41.5), (10, 51.5))):
        f.data(number, gx, 85.5, size=10, font=GOTHIC, maxlen=6)
        if i:
            f.caption(gx - 2, 85.7, "-", size=9)
    # date stamp area: nothing is printed here
    f.rrect(85.8, 70, 120.8, 98, r=4, style="破線")
    f.caption(97, 71.5, "日附印", size=7)
    f.caption(4, 101, "この払込取扱票の金額欄は、右詰めで記入してください。", size=6)
    f.caption(4, 105.5, "機械で処理しますので、枠外に記入しないでください。", size=6)
    # receipt
    f.caption(128, 11.5, "口座記号", size=6)
    f.boxes(136.1, 15, 5)
    f.boxes(163.1, 15, 1)
    f.caption(161.9, 17.5, "-", size=10)
    f.digits(151, 136.1, 15, 5)
    f.digits(152, 163.1, 15, 1)
    f.caption(128, 23.5, "口座番号", size=6)
    f.boxes(141.14, 26, 7)
    f.digits(153, 141.14, 26, 7, right_aligned=True)
    f.rect(127, 34, 178, 44)
    f.caption(128, 34.6, "加入者名", size=6)
    f.data(116, 129, 38.2, size=fit(178 - 1 - 129, 16, 10), fitw=178 - 1 - 129)
    f.caption(128, 44.6, "金額", size=6)
    f.boxes(136.1, 47, 8)
    for i, unit in enumerate("千百十万千百十円"):
        f.caption(136.1 + i * 5.08 + 1.6, 44.4, unit, size=5)
    f.digits(141, 136.1, 47, 8, right_aligned=True)
    f.rect(127, 55, 178, 79)
    f.caption(128, 55.6, "ご依頼人", size=6)
    f.caption(137, 55.8, "〒", size=6)
    f.data(101, 140.5, 55.6, size=7, font=GOTHIC, maxlen=3)
    f.caption(145.6, 55.8, "-", size=6)
    f.data(102, 147.5, 55.6, size=7, font=GOTHIC, maxlen=4)
    for i, number in enumerate((103, 104, 105)):
        f.data(number, 129, 59.6 + i * 3.6, size=8, fitw=178 - 1 - 129)
    f.data(106, 129, 71.2, size=fit(174.6 - 129, 16, 11), fitw=174.6 - 129)
    f.caption(174.6, 73, "様", size=8, font=MINCHO)
    f.rect(131, 79, 146.2, 94)
    f.caption(132, 79.6, "料金", size=6)
    f.rrect(146.2, 79, 176.7, 111, r=4, style="破線")
    f.caption(156, 80.5, "日附印", size=7)
    f.caption(128, 97, "この受領証は、", size=5)
    f.caption(128, 100, "大切に保管して", size=5)
    f.caption(128, 103, "ください。", size=5)
    return f


# ---------------------------------------------------------------------------------------------
# Waybills: 241.3 x 114.3 mm continuous forms with 12.7 mm sprocket margins, a tag (second
# print position) to the right of a perforation.

W, H = 241.3, 114.3


def tag(form, x, y, w, h, sender_title="ご依頼主"):
    """The detachable tag: the recipient again (101-106, 108-110) and the sender's name (116)."""
    form.line(x - 2, 0, x - 2, H, style="破線")
    # "cut here" along the perforation, turned to read upwards
    form.caption(x - 1.6, H - 8, "キ リ ト リ 線", size=6, angle=90)
    form.rect(x, y, x + w, y + h, width=2)
    form.caption(x + 1.5, y + 1, "お届け先（荷札）", size=7, style="太字")
    form.caption(x + 1.5, y + 6.2, "〒", size=8)
    form.data(101, x + 5, y + 6, size=10, font=GOTHIC, maxlen=3)
    form.caption(x + 11.8, y + 6.2, "-", size=8)
    form.data(102, x + 14, y + 6, size=10, font=GOTHIC, maxlen=4)
    for i, number in enumerate((103, 104, 105)):
        form.data(number, x + 2, y + 11.5 + i * 4.4, size=fit(w - 3, 16, 9), fitw=w - 3)
        form.line(x + 1, y + 15.4 + i * 4.4, x + w - 1, y + 15.4 + i * 4.4, style="点線")
    form.data(106, x + 2, y + 25.5, size=fit(w - 5.6, 16, 13), fitw=w - 5.6)
    form.caption(x + w - 3.6, y + 27, "様", size=8, font=MINCHO)
    form.caption(x + 1.5, y + 33, "電話", size=6)
    for i, number in enumerate((108, 109, 110)):
        form.data(number, x + 8 + i * 13, y + 32.5, size=9, font=GOTHIC, maxlen=5)
        if i:
            form.caption(x + 6.2 + i * 13, y + 32.5, "-", size=8)
    form.line(x, y + 37.5, x + w, y + 37.5)
    form.caption(x + 1.5, y + 38.5, sender_title, size=6)
    form.data(116, x + 2, y + 42, size=fit(w - 3, 16, 10), fitw=w - 3)


def miroha():
    f = Form(rgb(0, 128, 64), HEADER_LANDSCAPE)
    f.rect(0.2, 0.2, W - 0.3, H - 0.3, width=1)
    sprockets(f, W, H)
    title(f, 15, 2.5, "ミロハ宅急便", size=14, end=rgb(120, 200, 150))
    f.caption(62, 4.5, "発払い・お客様控", size=7)
    party_block(f, 15, 10, 100, 44, "お届け先", (1, 2, 3, 4, 5, 6, 8, 9, 10))
    party_block(f, 15, 56, 100, 31, "ご依頼主", (11, 12, 13, 14, None, 16, 18, 19, 20), big=False)
    goods_block(f, 15, 89, 100, 23)
    date_block(f, 119, 10)
    time_bands(f, 119, 27, [(61, "午前中"), (62, "12時～14時"), (63, "14時～16時"), (64, "16時～18時"),
                            (65, "18時～20時"), (66, "20時～21時"), (67, "希望しない")], w=12.5, columns=4)
    f.rect(119, 49, 169, 112)
    f.caption(120, 50, "運賃・お問合せ番号欄（係員記入）", size=5)
    tag(f, 175, 10, 51, 58)
    f.caption(175, 72, "ミロハ運輸", size=9, style="太字")
    return f


def dokari():
    f = Form(rgb(200, 80, 0), HEADER_LANDSCAPE)
    f.rect(0.2, 0.2, W - 0.3, H - 0.3, width=1)
    sprockets(f, W, H)
    title(f, 15, 2.5, "ドカリ便 コレクト", size=14, end=rgb(250, 180, 120))
    party_block(f, 15, 10, 78, 46, "お届け先", (1, 2, 3, 4, 5, 6, 8, None, None), tel_split=False)
    party_block(f, 95, 10, 76, 46, "ご依頼主", (11, 12, 13, 14, None, 16, 18, 19, 20), big=False)
    goods_block(f, 15, 58, 78, 27)
    amount_block(f, 103, 64, 41, "代金引換額（お届け時に頂く金額）")
    date_block(f, 15, 88)
    time_bands(f, 60, 91, [(61, "指定なし"), (62, "午前中"), (63, "14時～16時"), (64, "16時～18時"),
                           (65, "18時～20時"), (66, "19時～21時")], w=18.5, h=9)
    tag(f, 175, 10, 51, 58)
    f.caption(175, 72, "ドカリ急便", size=9, style="太字")
    return f


def tegiru_landscape(cash):
    f = Form(rgb(0, 70, 170), HEADER_LANDSCAPE)
    f.rect(0.2, 0.2, W - 0.3, H - 0.3, width=1)
    sprockets(f, W, H)
    title(f, 15, 2.5, "テギル便", size=14, mode=2)
    f.caption(45, 4.5, "代金引換" if cash else "元払", size=9, style="太字")
    party_block(f, 15, 10, 104, 44, "お届け先", (1, 2, 3, 4, 5, 6, 8, 9, 10))
    party_block(f, 15, 56, 104, 30, "ご依頼主", (11, 12, 13, 14, None, 16, 18, 19, 20), big=False)
    goods_block(f, 15, 88, 104, 24)
    date_block(f, 123, 10, title="お届け予定日")
    f.rect(123, 24, 165, 35, width=2)
    f.caption(124, 24.6, "個数", size=6)
    f.data(70, 138, 27.5, size=12, font=GOTHIC, maxlen=4)
    f.caption(156, 29, "個", size=7)
    amount_block(f, 125, 44.5, 71, "保険金額", count=6, units="十万千百十円")
    if cash:
        amount_block(f, 125, 64.5, 41, "代金引換額", count=8)
    f.rect(123, 78, 169, 112)
    f.caption(124, 79, "お問合せ伝票番号（係員記入）", size=5)
    tag(f, 175, 10, 51, 58)
    f.caption(175, 72, "テギル運送", size=9, style="太字")
    return f


def tegiru_portrait(cash):
    # Laser form, 115 x 198 mm portrait: the blocks stacked, the tag below a perforation.
    pw, ph = 115, 198
    f = Form(rgb(0, 70, 170), HEADER_PORTRAIT)
    f.rect(0.2, 0.2, pw - 0.3, ph - 0.3, width=1)
    title(f, 4, 3, "テギル便", size=14, mode=2)
    f.caption(34, 5, "代金引換" if cash else "元払", size=9, style="太字")
    party_block(f, 4, 11, 107, 44, "お届け先", (1, 2, 3, 4, 5, 6, 8, 9, 10))
    party_block(f, 4, 57, 107, 31, "ご依頼主", (11, 12, 13, 14, None, 16, 18, 19, 20), big=False)
    goods_block(f, 4, 90, 107, 26)
    date_block(f, 4, 119, title="お届け予定日")
    f.rect(50, 119, 72, 130, width=2)
    f.caption(51, 119.6, "個数", size=6)
    f.data(70, 58, 122.5, size=12, font=GOTHIC, maxlen=4)
    f.caption(68, 124, "個", size=7)
    amount_block(f, 77, 124.5, 71, "保険金額", count=6, units="十万千百十円")
    if cash:
        amount_block(f, 8, 141, 41, "代金引換額", count=8, units="千百十万千百十円")
    # the tag across the bottom
    f.line(0, 153, pw, 153, style="破線")
    f.caption(90, 150.4, "キ リ ト リ 線", size=6)
    f.rect(4, 155, 111, 195, width=2)
    f.caption(5.5, 156, "お届け先（荷札）", size=7, style="太字")
    f.caption(40, 156.2, "〒", size=8)
    f.data(101, 44, 156, size=10, font=GOTHIC, maxlen=3)
    f.caption(50.8, 156.2, "-", size=8)
    f.data(102, 53, 156, size=10, font=GOTHIC, maxlen=4)
    for i, number in enumerate((103, 104, 105)):
        f.data(number, 6, 161.5 + i * 4.6, size=10, fitw=111 - 1 - 6)
    f.data(106, 6, 176, size=14, fitw=100 - 6)
    f.caption(100, 177.5, "様", size=10, font=MINCHO)
    f.caption(6, 185, "電話", size=6)
    for i, number in enumerate((108, 109, 110)):
        f.data(number, 14 + i * 14, 184.5, size=10, font=GOTHIC, maxlen=5)
        if i:
            f.caption(12 + i * 14, 184.5, "-", size=8)
    f.caption(6, 190, "ご依頼主", size=6)
    f.data(116, 16, 189.5, size=fit(110 - 16, 16, 10), fitw=110 - 16)
    return f


def wanoke():
    f = Form(rgb(120, 40, 140), HEADER_LANDSCAPE)
    f.rect(0.2, 0.2, W - 0.3, H - 0.3, width=1)
    sprockets(f, W, H)
    title(f, 15, 2.5, "ワノケ宅配便", size=14, end=rgb(210, 170, 220))
    # print date, top right of the main part
    f.rect(118, 2, 171, 9.5)
    f.caption(119, 3.6, "発送日", size=7)
    f.data(121, 129, 3.2, size=10, font=GOTHIC, maxlen=4)
    f.caption(139.5, 3.6, "年", size=7)
    f.data(122, 144, 3.2, size=10, font=GOTHIC, maxlen=2)
    f.caption(149.5, 3.6, "月", size=7)
    f.data(123, 154, 3.2, size=10, font=GOTHIC, maxlen=2)
    f.caption(159.5, 3.6, "日", size=7)
    party_block(f, 15, 11, 96, 44, "お届け先", (1, 2, 3, 4, 5, 6, 8, 9, 10))
    party_block(f, 15, 57, 96, 31, "荷送人", (11, 12, 13, 14, None, 16, 18, 19, 20), big=False)
    goods_block(f, 113, 11, 58, 30)
    date_block(f, 113, 44)
    f.rect(157, 44, 171, 55, width=2)
    f.caption(158, 44.6, "個数", size=6)
    f.data(70, 160, 47.5, size=12, font=GOTHIC, maxlen=3)
    time_bands(f, 113, 62, [(61, "10時～12時"), (62, "12時～14時"), (63, "14時～16時"), (64, "16時～18時"),
                            (65, "18時～20時")], w=11.6, h=9)
    f.rect(113, 75, 171, 112)
    f.caption(114, 76, "受付印・お問合せ番号", size=5)
    tag(f, 175, 11, 51, 58, sender_title="荷送人")
    f.caption(175, 73, "ワノケ配送", size=9, style="太字")
    return f


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "install/style"
    os.makedirs(out, exist_ok=True)
    forms = {
        "払込取扱票.sle": payment_slip(),
        "miroha.sle": miroha(),
        "dokari.sle": dokari(),
        "tegiru.sle": tegiru_landscape(False),
        "d_tegiru.sle": tegiru_landscape(True),
        "tegiru2.sle": tegiru_portrait(False),
        "d_tegiru2.sle": tegiru_portrait(True),
        "wanoke.sle": wanoke(),
    }
    for name, form in forms.items():
        form.write(os.path.join(out, name))
        print(f"{name}: {len(form.lines)} lines")


if __name__ == "__main__":
    main()
