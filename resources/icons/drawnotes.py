# Draws the topic list's five note images (32 x 16: the note on the left, the
# right part left blank because the row text starts over it) and its five
# drag cursors (32 x 32, hot spot at the arrow's tip), in the tool bar's style:
# 1 px outlines on half-pixel lines, the same slate ink, paper and accents.
import os, sys
OUT = sys.argv[1]
INK = "#3c4a5c"; PAPER = "#ffffff"; BLUE = "#2f6fba"; BLUEL = "#cfe0f5"
AMBER = "#c88a14"; AMBERL = "#f5d27a"; GREEN = "#3a8f46"; GRAY = "#8a97a6"

def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
            'fill="none" stroke-linecap="round" stroke-linejoin="round">\n' + "\n".join(body) + "\n</svg>\n")

def note(x=4.5, y=1.5, w=13, h=13, fold=3.5, open_=False):
    r = x + w; b = y + h
    out = [f'<path d="M{x} {y}H{r}V{b-fold}L{r-fold} {b}H{x}Z" fill="{AMBERL}" stroke="{AMBER}"/>',
           f'<path d="M{r} {b-fold}H{r-fold}V{b}" fill="{PAPER}" stroke="{AMBER}"/>']
    top = y + 2
    if open_:
        # An editor holds the topic: the note carries a window's title bar.
        out.append(f'<rect x="{x}" y="{y}" width="{w}" height="3" fill="{BLUE}" stroke="{BLUE}"/>')
        top = y + 4.5
    for ly in range(int(top), int(b - 2), 2):
        out.append(f'<path d="M{x+2} {ly+0.5}H{r-2 if ly + 0.5 < b - fold else r-fold-1}" stroke="{GRAY}"/>')
    return out

def grip(x=19.5, y=9.5):
    # A stored window size: the corner of a sizing frame.
    return [f'<path d="M{x} {y+5}H{x+5}V{y}" stroke="{INK}" stroke-width="1.25"/>',
            f'<path d="M{x+1.5} {y+3.5}L{x+3.5} {y+1.5}" stroke="{INK}"/>']

def chain(cx=20, cy=10):
    return [f'<rect x="{cx-4.5}" y="{cy-2}" width="5" height="4" rx="2" stroke="{GREEN}" stroke-width="1.5"/>',
            f'<rect x="{cx-0.5}" y="{cy-2}" width="5" height="4" rx="2" stroke="{GREEN}" stroke-width="1.5"/>']

def pointer():
    return [f'<path d="M1 1V15L4.6 11.6L7.2 17.2L9.4 16.2L6.9 10.7H11.7Z" fill="{PAPER}" stroke="{INK}"/>']

def plus(cx=27, cy=26):
    return [f'<circle cx="{cx}" cy="{cy}" r="4" fill="{GREEN}" stroke="{PAPER}"/>',
            f'<path d="M{cx-2} {cy}H{cx+2}M{cx} {cy-2}V{cy+2}" stroke="{PAPER}" stroke-width="1.5"/>']

notes = {
    "unopennote": note(),
    "opennote": note(open_=True),
    "sizednote": note() + grip(),
    "opensizednote": note(open_=True) + grip(),
    "linknote": note() + chain(),
}
one = note(x=9.5, y=12.5, w=14, h=14)
many = note(x=13.5, y=9.5, w=14, h=14) + note(x=9.5, y=14.5, w=14, h=14)
cursors = {
    "notecursor": pointer() + one,
    "multnotecursor": pointer() + many,
    "notpcursor": pointer() + one + plus(),
    "multnotpcursor": pointer() + many + plus(),
    "linkcursor": pointer() + one + chain(cx=26, cy=26),
}
os.makedirs(OUT, exist_ok=True)
for name, body in notes.items():
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(32, 16, body))
for name, body in cursors.items():
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(32, 32, body))
with open(os.path.join(OUT, "notes.qrc"), "w") as f:
    f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/notes">\n')
    for name in sorted(list(notes) + list(cursors)):
        f.write(f'        <file>{name}.svg</file>\n')
    f.write('    </qresource>\n</RCC>\n')
