#!/usr/bin/python3
"""Makes the small workbooks the reader tests read, each by another writer.

Run with /usr/bin/python3 (python3-openpyxl, python3-xlwt) from this folder.
The workbook made by libxlsxwriter is written by the test itself.
"""
import datetime
import struct
import zipfile
import zlib

import openpyxl
import xlwt


def openpyxl_workbook():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "数据"
    ws.append(["代码", "名称", "单价", "日期", "备注"])
    ws.append(["001", "螺丝", 0.1, datetime.date(2023, 3, 5), None])
    ws.append([1e15, "螺丝", 2.0, datetime.datetime(2023, 3, 5, 14, 30), "it's"])
    ws["B4"] = "中间空"
    ws["C4"] = 1234.5678
    ws["C4"].number_format = "0.00"
    ws["D4"] = datetime.time(8, 15)
    ws["E4"] = True
    ws["D5"] = datetime.date(2024, 2, 29)
    ws["D5"].number_format = 'yyyy"年"m"月"d"日"'
    ws["C5"] = -0.25
    second = wb.create_sheet("第二页")
    second["A1"] = "second"
    second["B2"] = 3.5
    wb.save("openpyxl.xlsx")


def xlwt_workbook():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("数据")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    time_style = xlwt.easyxf(num_format_str="hh:mm:ss")
    for col, title in enumerate(["代码", "名称", "单价", "日期", "备注"]):
        ws.write(0, col, title)
    ws.write(1, 0, "001")
    ws.write(1, 1, "螺丝")
    ws.write(1, 2, 0.1)
    ws.write(1, 3, datetime.date(2023, 3, 5), date_style)
    ws.write(2, 0, 1e15)
    ws.write(2, 1, "螺丝")
    ws.write(2, 2, 2.0)
    ws.write(2, 4, "it's")
    ws.write(3, 1, "中间空")
    ws.write(3, 2, 1234.5678)
    ws.write(3, 3, datetime.time(8, 15), time_style)
    second = wb.add_sheet("第二页")
    second.write(0, 0, "second")
    second.write(1, 1, 3.5)
    wb.save("legacy.xls")


CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/></Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
    ' Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
    ' Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"'
    ' Target="sharedStrings.xml"/></Relationships>')


def sheet(rows):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData>' + rows + '</sheetData></worksheet>')


def strings(*items):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            + "".join("<si><t>%s</t></si>" % s for s in items) + '</sst>')


def package(name, sheet_xml, shared=None, extra=None):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", shared)
        for part, data in (extra or {}).items():
            z.writestr(part, data)


def handmade():
    # Inline strings, rich text runs, cells and rows without references, an
    # ISO date cell, a string formula result, an error value.
    package("handmade.xlsx", sheet(
        '<row><c t="inlineStr"><is><t>行内</t></is></c><c t="inlineStr"><is><r><t>富</t></r><r><t>文本</t></r></is></c></row>'
        '<row><c t="d"><v>2023-03-05T00:00:00</v></c><c t="str"><f>A1&amp;"x"</f><v>行内x</v></c><c t="e"><v>#DIV/0!</v></c></row>'
        '<row r="5"><c r="C5" t="s"><v>0</v></c><c><v>1E-3</v></c></row>'), strings("第五行"))
    package("missing-shared-string.xlsx", sheet('<row r="1"><c r="A1" t="s"><v>7</v></c></row>'), strings("only"))
    package("absurd-dimensions.xlsx", sheet('<row r="1"><c r="XFE1"><v>1</v></c></row>'))
    package("absurd-row.xlsx", sheet('<row r="99999999"><c r="A99999999"><v>1</v></c></row>'))
    package("doctype.xlsx", sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'),
            '<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;">]>'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&lol2;</t></si></sst>')
    # A sheet part that inflates to 64 MB of zeros from about 64 KB.
    with zipfile.ZipFile("zip-bomb.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", b"<" + b" " * (64 * 1024 * 1024))
    # A package whose sheet part is cut short.
    package("truncated-source.xlsx", sheet("".join(
        '<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (i, i, i) for i in range(1, 2000))))
    with open("truncated-source.xlsx", "rb") as f:
        data = f.read()
    with open("damaged.xlsx", "wb") as f:
        f.write(data[: len(data) // 2])
    import os
    os.remove("truncated-source.xlsx")
    # A zip entry marked as encrypted.
    package("encrypted-entry.xlsx", sheet('<row r="1"><c r="A1"><v>1</v></c></row>'))
    with open("encrypted-entry.xlsx", "rb") as f:
        data = bytearray(f.read())
    pos = 0
    while True:
        pos = data.find(b"PK\x01\x02", pos)
        if pos < 0:
            break
        data[pos + 8] |= 1
        pos += 4
    with open("encrypted-entry.xlsx", "wb") as f:
        f.write(data)
    # A word-processing package renamed: a zip without a workbook.
    with zipfile.ZipFile("document.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("word/document.xml", "<document/>")
    with open("csv-renamed.xls", "w", encoding="utf-8") as f:
        f.write("代码,名称\n001,螺丝\n")
    with open("html-renamed.xls", "w", encoding="utf-8") as f:
        f.write("<html><body><table><tr><td>001</td></tr></table></body></html>\n")


def hostile():
    # Text that is no UTF-8 (a UTF-16 byte order mark), a lone surrogate
    # written as the package's escape, and a cell past Excel's 32,767
    # characters.
    package("invalid-utf8.xlsx", sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'),
            strings("ok").encode("utf-8").replace(b"ok", b"o\xff\xfek"))
    package("lone-surrogate.xlsx", sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'), strings("a_xD800_b"))
    package("huge-cell.xlsx", sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>%s</t></is></c></row>' % ("x" * 32768)))


openpyxl_workbook()
xlwt_workbook()
handmade()
hostile()
