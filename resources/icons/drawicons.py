# Draws the tool bar's 34 button images on a 16 x 16 grid: 1 px outlines on
# half-pixel lines, one slate outline colour, paper white, and four accents.
import os, sys
OUT = sys.argv[1]
INK = "#3c4a5c"; PAPER = "#ffffff"; BLUE = "#2f6fba"; BLUEL = "#cfe0f5"
AMBER = "#c88a14"; AMBERL = "#f5d27a"; GREEN = "#3a8f46"; RED = "#c23b33"; GRAY = "#8a97a6"

def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
            'fill="none" stroke-linecap="round" stroke-linejoin="round">\n' + "\n".join(body) + "\n</svg>\n")

def page(x=3.5, y=1.5, w=9, h=13, fold=3, fill=PAPER, lines=True):
    r = x + w; b = y + h
    d = f"M{x} {y}H{r-fold}L{r} {y+fold}V{b}H{x}Z"
    out = [f'<path d="{d}" fill="{fill}" stroke="{INK}"/>',
           f'<path d="M{r-fold} {y}V{y+fold}H{r}" stroke="{INK}"/>']
    if lines:
        for ly in range(int(y + fold + 2), int(b - 1), 2):
            out.append(f'<path d="M{x+2} {ly+0.5}H{r-2}" stroke="{GRAY}"/>')
    return out

def folder(x=1.5, y=3.5, w=13, h=10, fill=AMBERL, open_=False):
    r = x + w; b = y + h
    out = [f'<path d="M{x} {y}H{x+4}L{x+5.5} {y+1.5}H{r}V{b}H{x}Z" fill="{fill}" stroke="{AMBER}"/>']
    if open_:
        out.append(f'<path d="M{x} {b}L{x+2.5} {y+4}H{r+1}L{r} {b}Z" fill="#fbe6ad" stroke="{AMBER}"/>')
    else:
        out.append(f'<path d="M{x} {y+3.5}H{r}" stroke="{AMBER}"/>')
    return out

def floppy(x=2.5, y=2.5, s=11, fill=BLUEL):
    r = x + s; b = y + s
    return [f'<path d="M{x} {y}H{r-2}L{r} {y+2}V{b}H{x}Z" fill="{fill}" stroke="{BLUE}"/>',
            f'<rect x="{x+2.5}" y="{y}" width="{s-5.5}" height="3.5" fill="{PAPER}" stroke="{BLUE}"/>',
            f'<rect x="{x+2}" y="{y+6.5}" width="{s-4}" height="{s-6.5}" fill="{PAPER}" stroke="{BLUE}"/>']

def plus(cx=12, cy=12, color=GREEN):
    return [f'<circle cx="{cx}" cy="{cy}" r="3.5" fill="{color}" stroke="{PAPER}"/>',
            f'<path d="M{cx-1.75} {cy}H{cx+1.75}M{cx} {cy-1.75}V{cy+1.75}" stroke="{PAPER}" stroke-width="1.5"/>']

def cross(cx=12, cy=12):
    return [f'<circle cx="{cx}" cy="{cy}" r="3.5" fill="{RED}" stroke="{PAPER}"/>',
            f'<path d="M{cx-1.5} {cy-1.5}L{cx+1.5} {cy+1.5}M{cx+1.5} {cy-1.5}L{cx-1.5} {cy+1.5}" stroke="{PAPER}" stroke-width="1.5"/>']

def arrow(d, head, color=BLUE, width=1.5):
    return [f'<path d="{d}" stroke="{color}" stroke-width="{width}"/>',
            f'<path d="{head}" stroke="{color}" stroke-width="{width}"/>']

def magnifier(cx=6.5, cy=6.5, r=4, handle=True):
    out = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{BLUEL}" stroke="{INK}" stroke-width="1.5"/>']
    if handle:
        out.append(f'<path d="M{cx+r*0.72+0.5} {cy+r*0.72+0.5}L{cx+r+4} {cy+r+4}" stroke="{INK}" stroke-width="2"/>')
    return out

def gear(cx=8, cy=8, color=INK):
    import math
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = 6 if (i % 2 == 0) else 4.6
        pts.append(f"{cx + rr*math.cos(a):.2f} {cy + rr*math.sin(a):.2f}")
    return [f'<path d="M{" L".join(pts)}Z" fill="{BLUEL}" stroke="{color}"/>',
            f'<circle cx="{cx}" cy="{cy}" r="1.8" fill="{PAPER}" stroke="{color}"/>']

def listrows(x=2.5, y=2.5, w=11, rows=4, mark=None, fill=PAPER):
    out = [f'<rect x="{x}" y="{y}" width="{w}" height="{rows*2.5+1.5}" fill="{fill}" stroke="{INK}"/>']
    for i in range(rows):
        ry = y + 2 + i * 2.5
        col = BLUE if mark == i else GRAY
        if mark == i:
            out.append(f'<rect x="{x+1}" y="{ry-1}" width="{w-2}" height="2" fill="{BLUEL}"/>')
        out.append(f'<path d="M{x+2} {ry}H{x+w-2}" stroke="{col}"/>')
    return out

def printer():
    return [f'<rect x="4.5" y="1.5" width="7" height="5" fill="{PAPER}" stroke="{INK}"/>',
            f'<rect x="1.5" y="6.5" width="13" height="6" rx="1" fill="{BLUEL}" stroke="{INK}"/>',
            f'<rect x="4.5" y="10.5" width="7" height="4" fill="{PAPER}" stroke="{INK}"/>',
            f'<path d="M6 12.5H10" stroke="{GRAY}"/>',
            f'<circle cx="12" cy="8.5" r="0.6" fill="{GREEN}" stroke="none"/>']

icons = {}
icons["addtopic"] = page(x=2.5, w=9) + plus()
icons["openfolder"] = folder(open_=True)
icons["savefolder"] = folder(x=0.5, y=1.5, w=10, h=8) + floppy(x=6.5, y=6.5, s=8)
icons["cut"] = [f'<circle cx="4.5" cy="12" r="2.25" stroke="{RED}" stroke-width="1.5"/>',
                f'<circle cx="11.5" cy="12" r="2.25" stroke="{RED}" stroke-width="1.5"/>',
                f'<path d="M6 10.3L11.5 1.5M10 10.3L4.5 1.5" stroke="{INK}" stroke-width="1.5"/>']
icons["copy"] = page(x=1.5, y=1.5, w=8, h=10, fold=2.5) + page(x=6.5, y=4.5, w=8, h=10, fold=2.5)
icons["paste"] = [f'<rect x="2.5" y="2.5" width="9" height="12" rx="1" fill="{AMBERL}" stroke="{AMBER}"/>',
                  f'<rect x="5" y="1.5" width="4" height="2.5" rx="0.5" fill="{PAPER}" stroke="{INK}"/>'] + \
                 page(x=7.5, y=6.5, w=7, h=8.5, fold=2)
icons["newfolder"] = folder() + plus()
icons["saveall"] = floppy(x=1.5, y=1.5, s=9, fill=PAPER) + floppy(x=5.5, y=5.5, s=9)
icons["importtopics"] = listrows(x=5.5, y=3.5, w=9, rows=4) + \
    arrow("M0.75 8H7", "M4.5 5.5L7 8L4.5 10.5", color=GREEN)
icons["exporttext"] = page(x=1.5, w=9) + arrow("M8 9H15", "M12.5 6.5L15 9L12.5 11.5", color=GREEN)
icons["viewer"] = [f'<path d="M1 8C3 4.5 5.5 3 8 3S13 4.5 15 8C13 11.5 10.5 13 8 13S3 11.5 1 8Z" fill="{PAPER}" stroke="{INK}"/>',
                   f'<circle cx="8" cy="8" r="3" fill="{BLUE}" stroke="{INK}"/>',
                   f'<circle cx="8" cy="8" r="1" fill="{PAPER}" stroke="none"/>']
icons["createhelp"] = [f'<path d="M2.5 2.5H7.5C8 2.5 8 3 8 3.5V14C8 13.3 7.5 13 7 13H2.5Z" fill="{BLUEL}" stroke="{BLUE}"/>',
                       f'<path d="M13.5 2.5H8.5C8 2.5 8 3 8 3.5V14C8 13.3 8.5 13 9 13H13.5Z" fill="{BLUEL}" stroke="{BLUE}"/>',
                       f'<path d="M9.7 6.2C9.7 5 10.4 4.5 11.1 4.5S12.5 5 12.5 6C12.5 7.2 11.1 7.3 11.1 8.6" stroke="{INK}" stroke-width="1.3"/>',
                       f'<circle cx="11.1" cy="10.6" r="0.75" fill="{INK}" stroke="none"/>']
icons["find"] = magnifier()
icons["findnext"] = magnifier(cx=5.5, cy=5.5, r=3.5) + arrow("M9.5 13.5H15", "M12.5 11L15 13.5L12.5 16", color=GREEN)
icons["folderoptions"] = folder(x=0.5, y=1.5, w=10, h=8) + \
    [f'<path d="M9.5 10.5H15M9.5 13.5H15" stroke="{INK}"/>',
     f'<rect x="10.5" y="9" width="2" height="3" rx="0.5" fill="{BLUE}" stroke="{INK}"/>',
     f'<rect x="12.5" y="12" width="2" height="3" rx="0.5" fill="{BLUE}" stroke="{INK}"/>']
icons["savefile"] = page(x=1.5, y=0.5, w=8, h=10, fold=2.5) + floppy(x=6.5, y=6.5, s=8)
icons["exit"] = [f'<path d="M9.5 5V1.5H2.5V14.5H9.5V11" stroke="{INK}"/>',
                 f'<path d="M2.5 1.5L6.5 3.5V15.5L2.5 14.5Z" fill="{AMBERL}" stroke="{AMBER}"/>'] + \
                arrow("M8 8H15", "M12.5 5.5L15 8L12.5 10.5", color=RED)
icons["newtextfile"] = page(x=2.5, w=9, fill=PAPER) + \
    [f'<path d="M12.5 9.5L13.3 11.2L15 12L13.3 12.8L12.5 14.5L11.7 12.8L10 12L11.7 11.2Z" fill="{AMBERL}" stroke="{AMBER}"/>']
icons["opentextfile"] = folder(x=0.5, y=4.5, w=12, h=10, open_=True) + page(x=4.5, y=0.5, w=7, h=8, fold=2, lines=False) + \
    [f'<path d="M6.5 4.5H9.5M6.5 6.5H9.5" stroke="{GRAY}"/>']
icons["replace"] = [f'<path d="M1 8.5L3.75 1.5L6.5 8.5M2.1 6H5.4" stroke="{INK}" stroke-width="1.5"/>',
                    f'<path d="M9.5 8.5V15H12.2C13.4 15 14 14.3 14 13.3S13.4 11.7 12.2 11.7H9.5M9.5 8.5H11.9C13 8.5 13.5 9.1 13.5 10.1S13 11.7 11.9 11.7" stroke="{BLUE}" stroke-width="1.5"/>'] + \
    arrow("M7.5 2.5C10 2.5 12 3.5 12 6", "M10 4.5L12 6.5L14 4.5", color=GREEN, width=1.25)
icons["print"] = printer()
icons["importfiles"] = page(x=6.5, y=0.5, w=8, h=10, fold=2.5) + page(x=4.5, y=2.5, w=8, h=10, fold=2.5) + \
    arrow("M0.75 13H7", "M4.5 10.5L7 13L4.5 15.5", color=GREEN)
icons["desktopoptions"] = [f'<rect x="0.5" y="1.5" width="12" height="9" rx="1" fill="{BLUEL}" stroke="{INK}"/>',
                           f'<path d="M4.5 13.5H8.5M6.5 10.5V13.5" stroke="{INK}"/>'] + \
    [f'<g transform="translate(6.5 6.5) scale(0.6)">'] + gear(cx=8, cy=8) + ['</g>']
icons["closefolder"] = folder() + cross()
icons["spelling"] = [f'<path d="M0.75 7.5L2.5 1.5L4.25 7.5M1.3 5.5H3.7" stroke="{INK}" stroke-width="1.2"/>',
                     f'<path d="M5.75 1.5V7.5H7.6C8.5 7.5 9 7 9 6.2S8.5 4.5 7.6 4.5H5.75M5.75 1.5H7.3C8.1 1.5 8.5 2 8.5 3S8.1 4.5 7.3 4.5" stroke="{INK}" stroke-width="1.2"/>',
                     f'<path d="M14 2.3C13.6 1.8 13 1.5 12.4 1.5C11.2 1.5 10.5 2.7 10.5 4.5S11.2 7.5 12.4 7.5C13 7.5 13.6 7.2 14 6.7" stroke="{INK}" stroke-width="1.2"/>',
                     f'<path d="M3 11.5L6.5 14.5L14 8.5" stroke="{GREEN}" stroke-width="2"/>']
icons["nexttopic"] = page(x=1.5, y=1.5, w=8, h=13, fold=2.5) + arrow("M8 8H15", "M12.5 5.5L15 8L12.5 10.5")
icons["previoustopic"] = page(x=6.5, y=1.5, w=8, h=13, fold=2.5) + arrow("M8 8H1", "M3.5 5.5L1 8L3.5 10.5")
icons["goback"] = [f'<rect x="1.5" y="9.5" width="6" height="5" fill="{PAPER}" stroke="{INK}"/>',
                   f'<path d="M1.5 11H7.5" stroke="{BLUE}" stroke-width="1.5"/>'] + \
    arrow("M13.5 12.5V7.5C13.5 5.5 12.5 4.5 10.5 4.5H4", "M6.5 2L4 4.5L6.5 7")
icons["topiclist"] = listrows(x=1.5, y=1.5, w=13, rows=5, mark=1)
icons["locatehelptopic"] = page(x=1.5, w=9) + \
    [f'<circle cx="11.5" cy="11.5" r="3.5" fill="{PAPER}" stroke="{BLUE}" stroke-width="1.25"/>',
     f'<circle cx="11.5" cy="11.5" r="1.2" fill="{BLUE}" stroke="none"/>',
     f'<path d="M11.5 6.5V8M11.5 15V16M6.5 11.5H8M15 11.5H16" stroke="{BLUE}"/>']
icons["locateself"] = listrows(x=1.5, y=5.5, w=13, rows=3, mark=1) + \
    arrow("M8 0.75V5", "M5.5 3L8 0.5L10.5 3", color=GREEN)
icons["selecttopics"] = listrows(x=0.5, y=1.5, w=10, rows=4, mark=2) + magnifier(cx=11, cy=10.5, r=2.75, handle=False) + \
    [f'<path d="M13 12.5L15.3 14.8" stroke="{INK}" stroke-width="1.75"/>']
icons["closetopics"] = [f'<rect x="4.5" y="0.5" width="10" height="8" fill="{PAPER}" stroke="{INK}"/>',
                        f'<path d="M4.5 2.5H14.5" stroke="{BLUE}" stroke-width="2"/>',
                        f'<rect x="1.5" y="3.5" width="10" height="8" fill="{PAPER}" stroke="{INK}"/>',
                        f'<path d="M1.5 5.5H11.5" stroke="{BLUE}" stroke-width="2"/>'] + cross()
icons["parentfolder"] = folder(y=5.5, h=9) + arrow("M8 13V1.5", "M5 4.5L8 1.5L11 4.5", color=GREEN, width=1.75)

assert len(icons) == 34, len(icons)

# The program's own icon (windows, the desktop entry): a folder holding a page
# of topic lines, and the question mark of help.
back, front = folder(x=0.5, y=4.5, w=14, h=11, open_=True)
program = [back] + page(x=3.5, y=0.5, w=9, h=11, fold=2.5) + [front] + [
    f'<circle cx="11.5" cy="11.5" r="4" fill="{BLUE}" stroke="{PAPER}"/>',
    f'<path d="M10 10.25C10 8.5 13 8.5 13 10.25C13 11.25 11.5 11.25 11.5 12.5" stroke="{PAPER}" stroke-width="1.25"/>',
    f'<circle cx="11.5" cy="14.1" r="0.6" fill="{PAPER}"/>']

os.makedirs(OUT, exist_ok=True)
for name, body in list(icons.items()) + [("topicraft", program)]:
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(body))
with open(os.path.join(OUT, "icons.qrc"), "w") as f:
    f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/icons">\n')
    for name in sorted(list(icons) + ["topicraft"]):
        f.write(f'        <file>{name}.svg</file>\n')
    f.write('    </qresource>\n</RCC>\n')
