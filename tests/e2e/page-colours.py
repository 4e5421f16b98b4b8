#!/usr/bin/python3
# Reads a page's colours off the screen: its background (the commonest colour inside
# it, scroll bar and edges left out), its text (the colour of at least 12 pixels that
# contrasts most with that background) and their contrast ratio, as the web's
# guidelines count it; and the window's background around it (the commonest colour of
# the window outside the page). Reads without grabbing the X server, as screen-colour.py.
# Usage: page-colours.py PAGE_WINDOW_ID WINDOW_ID
# Prints: page=RRGGBB text=RRGGBB contrast=N.NN pane=RRGGBB page_luminance=N.NN pane_luminance=N.NN
import array
import collections
import sys

from Xlib import X, display


def luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF)


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def main():
    screen = display.Display().screen()
    root = screen.root
    if screen.root_depth not in (24, 32):
        sys.exit(f"page-colours.py: a screen of depth {screen.root_depth} is not read")

    def place(window_id):
        window = display.Display().create_resource_object("window", int(sys.argv[window_id], 0))
        geometry = window.get_geometry()
        origin = window.translate_coords(root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    page_x, page_y, page_w, page_h = place(1)
    win_x, win_y, win_w, win_h = place(2)
    size = root.get_geometry()
    image = root.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF)
    pixels = array.array("I", image.data)
    if sys.byteorder != "little":
        pixels.byteswap()

    def colours(x0, y0, x1, y1):
        counts = collections.Counter()
        for y in range(max(y0, 0), min(y1, size.height)):
            row = y * size.width
            counts.update(pixel & 0xFFFFFF for pixel in pixels[row + max(x0, 0) : row + min(x1, size.width)])
        return counts

    # The edges and the scroll bar along the right are not the page's text.
    page = colours(page_x + 4, page_y + 4, page_x + page_w - 24, page_y + page_h - 4)
    whole = colours(page_x, page_y, page_x + page_w, page_y + page_h)
    pane = colours(win_x, win_y, win_x + win_w, win_y + win_h) - whole
    background = page.most_common(1)[0][0]
    candidates = [colour for colour, count in page.items() if count >= 12] or [background]
    text = max(candidates, key=lambda colour: contrast(colour, background))
    around = pane.most_common(1)[0][0] if pane else background
    print(
        f"page={background:06X} text={text:06X} contrast={contrast(text, background):.2f} pane={around:06X} "
        f"page_luminance={luminance(background):.2f} pane_luminance={luminance(around):.2f}"
    )


main()
