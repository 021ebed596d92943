#!/usr/bin/python3
# Prints the records of a Word 97-2003 file that readers lay out from, one per line, so two
# files can be compared with diff: the file information block (story lengths and every table
# place that is set), the sections with their modifiers, the header story positions, the note
# tables, the field tables, the lists with their overrides, the text of every story and, with
# --pages, every paragraph's style and modifiers and every character run's modifiers. Table rows
# whose modifiers lie in "Data" show the place only (646b:offset). With --art it prints the shape
# anchors (FSPA) and text box tables decoded, and the drawing's records: each shape's identifier
# and flags and its properties (text identifier, anchoring, wrap, fill...).
# Usage: /usr/bin/python3 bench/doc_export/doc_dump.py [--pages] [--art] FILE.doc
import struct, sys
import olefile

PLACES = '''StshfOrig Stshf PlcffndRef PlcffndTxt PlcfandRef PlcfandTxt PlcfSed PlcPad PlcfPhe
SttbfGlsy PlcfGlsy PlcfHdd PlcfBteChpx PlcfBtePapx PlcfSea SttbfFfn PlcfFldMom PlcfFldHdr
PlcfFldFtn PlcfFldAtn PlcfFldMcr SttbfBkmk PlcfBkf PlcfBkl Cmds Unused1 SttbfMcr PrDrvr
PrEnvPort PrEnvLand Wss Dop SttbfAssoc Clx PlcfPgdFtn AutosaveSource GrpXstAtnOwners
SttbfAtnBkmk Unused2 Unused3 PlcSpaMom PlcSpaHdr PlcfAtnBkf PlcfAtnBkl Pms FormFldSttbs
PlcfendRef PlcfendTxt PlcfFldEdn Unused4 DggInfo SttbfRMark SttbfCaption SttbfAutoCaption
PlcfWkb PlcfSpl PlcftxbxTxt PlcfFldTxbx PlcfHdrtxbxTxt PlcffldHdrTxbx StwUser SttbTtmbd
CookieData PgdMotherOld BkdMotherOld PgdFtnOld BkdFtnOld PgdEdnOld BkdEdnOld SttbfIntlFld
RouteSlip SttbSavedBy SttbFnm PlfLst PlfLfo PlcfTxbxBkd PlcfTxbxHdrBkd DocUndoWord9 RgbUse Usp
Uskf PlcupcRgbUse PlcupcUsp SttbGlsyStyle Plgosl Plcocx PlcfBteLvc DateTime PlcfLvcPre10
PlcfAsumy PlcfGram SttbListNames SttbfUssr'''.split()
LENGTHS = 'cbMac r1 r2 ccpText ccpFtn ccpHdd ccpMcr ccpAtn ccpEdn ccpTxbx ccpHdrTxbx'.split()


def u16(b, o): return struct.unpack_from('<H', b, o)[0]
def i32(b, o): return struct.unpack_from('<i', b, o)[0]


def modifiers(grpprl):
    """The modifiers of a group as 'opcode:operand' in hex."""
    out, i = [], 0
    while i + 2 <= len(grpprl):
        op = u16(grpprl, i)
        i += 2
        size = {0: 1, 1: 1, 2: 2, 3: 4, 4: 2, 5: 2, 7: 3}.get(op >> 13)
        if size is None:
            # Variable: a length byte first; the table definitions have a two-byte one. (The
            # tab change with length 255 is not told apart; it is rare.)
            size = u16(grpprl, i) + 1 if op in (0xD608, 0xD606) else grpprl[i] + 1
        out.append(f'{op:04x}:{grpprl[i:i + size].hex()}')
        i += size
    return ' '.join(out)


def plc(table, fc, lcb, data_size):
    n = (lcb - 4) // (4 + data_size) if lcb >= 4 else 0
    cps = [i32(table, fc + 4 * k) for k in range(n + 1)]
    data = [table[fc + 4 * (n + 1) + k * data_size:fc + 4 * (n + 1) + (k + 1) * data_size]
            for k in range(n)]
    return cps, data


SHAPE_PROPERTIES = {
    0x4: 'rotation', 0x7f: 'lockBools', 0x80: 'lTxid', 0x81: 'dxTextLeft', 0x82: 'dyTextTop',
    0x83: 'dxTextRight', 0x84: 'dyTextBottom', 0x85: 'WrapText', 0x87: 'anchorText',
    0x88: 'txflTextFlow', 0x89: 'cdirFont', 0x8a: 'hspNext', 0xbf: 'textBools',
    0x104: 'pib', 0x105: 'pibName', 0x13f: 'blipBools', 0x144: 'shapePath', 0x17f: 'geoBools',
    0x180: 'fillType', 0x181: 'fillColor', 0x183: 'fillBackColor', 0x1bf: 'fillBools',
    0x1c0: 'lineColor', 0x1cb: 'lineWidth', 0x1ff: 'lineBools', 0x23f: 'shadowBools',
    0x304: 'bWMode', 0x33f: 'shapeBools', 0x380: 'wzName', 0x38f: 'posh', 0x390: 'posrelh',
    0x391: 'posv', 0x392: 'posrelv', 0x3bf: 'groupShapeBools'}
RECORD_NAMES = {
    0xF000: 'DggContainer', 0xF001: 'BStoreContainer', 0xF002: 'DgContainer',
    0xF003: 'SpgrContainer', 0xF004: 'SpContainer', 0xF006: 'FDGGBlock', 0xF007: 'FBSE',
    0xF008: 'FDG', 0xF009: 'FSPGR', 0xF00A: 'FSP', 0xF00B: 'FOPT', 0xF00D: 'ClientTextbox',
    0xF00F: 'ChildAnchor', 0xF010: 'ClientAnchor', 0xF011: 'ClientData', 0xF118: 'SplitMenuColors',
    0xF11E: 'SplitMenuColors', 0xF122: 'TertiaryFOPT', 0xF121: 'SecondaryFOPT'}


def properties(body, count):
    out, complex_at = [], 6 * count
    for k in range(count):
        pid, value = struct.unpack_from('<HI', body, 6 * k)
        name = SHAPE_PROPERTIES.get(pid & 0x3fff, f'{pid & 0x3fff:#x}')
        if pid & 0x8000:
            data = body[complex_at:complex_at + value]
            complex_at += value
            shown = data.decode('utf-16-le', 'replace').rstrip('\0') if name == 'wzName' else (
                data[:16].hex())
            out.append(f'{name}={shown!r}')
        else:
            out.append(f'{name}={value:#x}' + ('(blip)' if pid & 0x4000 else ''))
    return ' '.join(out)


def dump_art(data, at, end, depth):
    while at + 8 <= end:
        ver_instance, kind, size = struct.unpack_from('<HHI', data, at)
        ver, instance = ver_instance & 0xf, ver_instance >> 4
        name = RECORD_NAMES.get(kind, f'{kind:#x}')
        body = data[at + 8:at + 8 + size]
        line = f'{"  " * depth}{name} ver={ver} inst={instance} len={size}'
        if kind == 0xF00A:
            spid, flags = struct.unpack_from('<II', body)
            line += f' spid={spid} flags={flags:#x} shapeType={instance}'
        elif kind in (0xF00B, 0xF122, 0xF121):
            line += ' ' + properties(body, instance)
        elif kind in (0xF010, 0xF00D, 0xF011, 0xF008, 0xF009, 0xF00F, 0xF006):
            line += ' ' + body[:24].hex()
        print(line)
        if ver == 0xf and kind != 0xF001:
            dump_art(data, at + 8, at + 8 + size, depth + 1)
        at += 8 + size


def dump_drawing(table, places):
    for name in ('PlcSpaMom', 'PlcSpaHdr'):
        fc, lcb = places[name]
        if not lcb:
            continue
        cps, data = plc(table, fc, lcb, 26)
        for cp, spa in zip(cps, data):
            spid, left, top, right, bottom, flags = struct.unpack_from('<IiiiiH', spa)
            print(f'{name} cp={cp} spid={spid} rect=({left},{top},{right},{bottom}) '
                  f'flags={flags:#06x} fHdr={flags & 1} bx={flags >> 1 & 3} by={flags >> 3 & 3} '
                  f'wr={flags >> 5 & 15} wrk={flags >> 9 & 15} fRcaSimple={flags >> 13 & 1} '
                  f'fBelowText={flags >> 14 & 1} fAnchorLock={flags >> 15 & 1} '
                  f'cTxbx={struct.unpack_from("<i", spa, 22)[0]}')
    for name in ('PlcftxbxTxt', 'PlcfHdrtxbxTxt'):
        fc, lcb = places[name]
        if not lcb:
            continue
        cps, data = plc(table, fc, lcb, 22)
        for cp, ftxbxs in zip(cps, data):
            first, second, reusable, reserved, lid, undo = struct.unpack_from('<iiHiii', ftxbxs)
            print(f'{name} cp={cp} {"iNextReuse" if reusable else "cTxbx"}={first} '
                  f'{"cReusable" if reusable else "cTxbxEdit"}={second} fReusable={reusable} '
                  f'itxbxsDest={reserved} lid={lid} txidUndo={undo}')
    fc, lcb = places['DggInfo']
    if not lcb:
        return
    art = table[fc:fc + lcb]
    # The group container of the file, then per drawing a byte telling main text or headers.
    ver_instance, kind, size = struct.unpack_from('<HHI', art, 0)
    dump_art(art, 0, 8 + size, 0)
    at = 8 + size
    while at < len(art):
        print(f'dgglbl={art[at]}')
        ver_instance, kind, size = struct.unpack_from('<HHI', art, at + 1)
        dump_art(art, at + 1, at + 9 + size, 0)
        at += 9 + size


def main():
    args = sys.argv[1:]
    pages = '--pages' in args
    path = [a for a in args if not a.startswith('--')][0]
    ole = olefile.OleFileIO(path)
    word = ole.openstream('WordDocument').read()
    flags = u16(word, 10)
    table = ole.openstream('1Table' if flags & 0x200 else '0Table').read()
    print(f'nFib={u16(word, 2):#x} lid={u16(word, 6):#x} flags={flags:#06x} '
          f'nFibBack={u16(word, 12):#x} envr={word[18]} flags2={word[19]:#x}')
    csw = u16(word, 32)
    print('fibRgW=' + ' '.join(f'{u16(word, 34 + 2 * k):x}' for k in range(csw)))
    base = 34 + 2 * csw
    cslw = u16(word, base)
    lw = [i32(word, base + 2 + 4 * k) for k in range(cslw)]
    print(' '.join(f'{n}={v}' for n, v in zip(LENGTHS, lw)))
    base += 2 + 4 * cslw
    count = u16(word, base)
    places = {}
    for k in range(count):
        fc, lcb = struct.unpack_from('<II', word, base + 2 + 8 * k)
        name = PLACES[k] if k < len(PLACES) else f'#{k}'
        places[name] = (fc, lcb)
        if lcb:
            print(f'place {name} lcb={lcb}')
    after = base + 2 + 8 * count
    print(f'cbRgFcLcb={count} cswNew={u16(word, after)} '
          f'nFibNew={u16(word, after + 2) if u16(word, after) else 0:#x}')

    # The text through the piece table.
    fc, lcb = places['Clx']
    clx = table[fc:fc + lcb]
    i = 0
    while clx[i] == 1:
        i += 3 + u16(clx, i + 1)
    size = i32(clx, i + 1)
    pcd_count = (size - 4) // 12
    cps = [i32(clx, i + 5 + 4 * k) for k in range(pcd_count + 1)]
    text = []
    pieces = []
    for k in range(pcd_count):
        pfc = i32(clx, i + 5 + 4 * (pcd_count + 1) + 8 * k + 2)
        compressed = pfc & 0x40000000
        start = (pfc & ~0x40000000) // 2 if compressed else pfc
        n = cps[k + 1] - cps[k]
        pieces.append((cps[k], start, compressed))
        if compressed:
            text.append(word[start:start + n].decode('cp1252'))
        else:
            text.append(word[start:start + 2 * n].decode('utf-16-le', 'replace'))
        print(f'piece cp={cps[k]} fc={pfc:#x} n={n}')
    text = ''.join(text)

    def fc_of(cp):
        for start_cp, start, compressed in reversed(pieces):
            if cp >= start_cp:
                return start + (cp - start_cp) * (1 if compressed else 2)
        return None

    stories = ['main', 'footnotes', 'headers', 'comments', 'endnotes', 'textboxes',
               'headertextboxes']
    lengths = [lw[3], lw[4], lw[5], lw[7], lw[8], lw[9], lw[10]]
    start = 0
    story_start = {}
    for name, n in zip(stories, lengths):
        story_start[name] = start
        if n:
            print(f'story {name} cp={start} ccp={n} text={text[start:start + n]!r}')
        start += n
    print(f'after stories: {text[start:]!r}')

    def show_plc(name, data_size, label):
        fc, lcb = places[name]
        if not lcb:
            return [], []
        cps, data = plc(table, fc, lcb, data_size)
        print(f'{label} cps={cps}' + (f' data={[d.hex() for d in data]}' if data_size else ''))
        return cps, data

    cps, seds = show_plc('PlcfSed', 12, 'plcfSed')
    for cp, sed in zip(cps, seds):
        fc_sepx = i32(sed, 2)
        grpprl = b''
        if fc_sepx != -1:
            grpprl = word[fc_sepx + 2:fc_sepx + 2 + u16(word, fc_sepx)]
        print(f'  section cp={cp} fn={u16(sed, 0):#x} fnMpr={u16(sed, 6):#x} '
              f'fcMpr={i32(sed, 8)} sepx={modifiers(grpprl)}')
    cps, _ = show_plc('PlcfHdd', 0, 'plcfHdd')
    if cps:
        h = story_start['headers']
        for k in range(len(cps) - 1):
            print(f'  hdd[{k}] {cps[k]}..{cps[k + 1]} {text[h + cps[k]:h + cps[k + 1]]!r}')
    show_plc('PlcffndRef', 2, 'plcffndRef')
    show_plc('PlcffndTxt', 0, 'plcffndTxt')
    show_plc('PlcfendRef', 2, 'plcfendRef')
    show_plc('PlcfendTxt', 0, 'plcfendTxt')
    for name in ('PlcfFldMom', 'PlcfFldHdr', 'PlcfFldFtn', 'PlcfFldEdn', 'PlcfFldTxbx',
                 'PlcffldHdrTxbx'):
        show_plc(name, 2, name)
    show_plc('PlcSpaMom', 26, 'PlcSpaMom')
    show_plc('PlcSpaHdr', 26, 'PlcSpaHdr')
    show_plc('PlcftxbxTxt', 22, 'PlcftxbxTxt')
    show_plc('PlcfHdrtxbxTxt', 22, 'PlcfHdrtxbxTxt')
    show_plc('PlcfTxbxBkd', 6, 'PlcfTxbxBkd')
    show_plc('PlcfTxbxHdrBkd', 6, 'PlcfTxbxHdrBkd')

    if '--art' in args:
        dump_drawing(table, places)

    fc, lcb = places['Dop']
    print(f'dop lcb={lcb} head={table[fc:fc + 32].hex()}')

    fc, lcb = places['PlfLst']
    levels_at = None
    if lcb:
        n = u16(table, fc)
        at = fc + 2 + 28 * n
        for k in range(n):
            lstf = table[fc + 2 + 28 * k:fc + 30 + 28 * k]
            simple = lstf[26] & 1
            print(f'lst[{k}] lsid={i32(lstf, 0):#x} tplc={i32(lstf, 4):#x} '
                  f'istd={[u16(lstf, 8 + 2 * j) for j in range(9)]} flags={lstf[26]:#x} '
                  f'grfhic={lstf[27]:#x}')
            for level in range(1 if simple else 9):
                lvlf = table[at:at + 28]
                cb_chpx, cb_papx = lvlf[24], lvlf[25]
                papx = table[at + 28:at + 28 + cb_papx]
                chpx = table[at + 28 + cb_papx:at + 28 + cb_papx + cb_chpx]
                x = at + 28 + cb_papx + cb_chpx
                cch = u16(table, x)
                xst = table[x + 2:x + 2 + 2 * cch].decode('utf-16-le', 'replace')
                if level < 3 or pages:
                    print(f'  lvl{level} start={i32(lvlf, 0)} nfc={lvlf[4]} flags={lvlf[5]:#x} '
                          f'nums={lvlf[6:15].hex()} follow={lvlf[15]} restartLim={lvlf[26]} '
                          f'grfhic={lvlf[27]:#x} papx={modifiers(papx)} chpx={modifiers(chpx)} '
                          f'xst={xst!r}')
                at = x + 2 + 2 * cch
    fc, lcb = places['PlfLfo']
    if lcb:
        n = i32(table, fc)
        lfos = [table[fc + 4 + 16 * k:fc + 20 + 16 * k] for k in range(n)]
        at = fc + 4 + 16 * n
        for k, lfo in enumerate(lfos):
            clfolvl = lfo[12]
            line = (f'lfo[{k + 1}] lsid={i32(lfo, 0):#x} u1={i32(lfo, 4):#x} u2={i32(lfo, 8):#x} '
                    f'clfolvl={clfolvl} ibst={lfo[13]} grfhic={lfo[14]:#x}')
            if at + 4 <= fc + lcb:
                line += f' data.cp={i32(table, at):#x}'
                at += 4
                for _ in range(clfolvl):
                    start_at, bits = i32(table, at), struct.unpack_from('<I', table, at + 4)[0]
                    line += (f' [lvl={bits & 15} fStartAt={bits >> 4 & 1} '
                             f'fFormatting={bits >> 5 & 1} start={start_at} bits={bits:#x}]')
                    at += 8
                    if bits >> 5 & 1:
                        lvlf = table[at:at + 28]
                        x = at + 28 + lvlf[24] + lvlf[25]
                        at = x + 2 + 2 * u16(table, x)
            print(line)

    if not pages:
        return
    fc, lcb = places['PlcfBtePapx']
    bte_cps, btes = plc(table, fc, lcb, 4)
    for pn in (i32(d, 0) for d in btes):
        page = word[pn * 512:pn * 512 + 512]
        crun = page[511]
        fcs = [i32(page, 4 * k) for k in range(crun + 1)]
        for k in range(crun):
            offset = page[4 * (crun + 1) + 13 * k] * 2
            cb = page[offset]
            if cb:
                body = page[offset + 1:offset + 1 + 2 * cb - 1]
            else:
                body = page[offset + 2:offset + 2 + 2 * page[offset + 1]]
            cp_end = (fcs[k + 1] - pieces[0][1]) // 2
            print(f'para fc={fcs[k]:#x}..{fcs[k + 1]:#x} end_cp={cp_end} '
                  f'istd={u16(body, 0)} {modifiers(body[2:])}')
    fc, lcb = places['PlcfBteChpx']
    bte_cps, btes = plc(table, fc, lcb, 4)
    for pn in (i32(d, 0) for d in btes):
        page = word[pn * 512:pn * 512 + 512]
        crun = page[511]
        fcs = [i32(page, 4 * k) for k in range(crun + 1)]
        for k in range(crun):
            offset = page[4 * (crun + 1) + k] * 2
            body = page[offset + 1:offset + 1 + page[offset]] if offset else b''
            print(f'run fc={fcs[k]:#x}..{fcs[k + 1]:#x} {modifiers(body)}')


main()
