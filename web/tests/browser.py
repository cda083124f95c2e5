"""The browser edition in a real headless Chromium, driven through chromedriver.

Serves build-web/ on 127.0.0.1, opens the page on the samples and compares the canvas with
wpg2png's PNGs of the same picture and caption pixel for pixel; presses the show's keys and
reads the marked list and its download; opens a folder through the chooser and checks the
show's order; saves PNGs; times a 300 KB bitmap picture; and takes the README's screenshot.
Run by Debian's /usr/bin/python3, which has python3-selenium.
"""
import argparse
import base64
import functools
import http.server
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

CAPTION = "File: {} Press a key for next, ESC to exit."
WPG_HEADER = bytes([0xFF, 0x57, 0x50, 0x43, 0x10, 0, 0, 0, 1, 0x16, 1, 0, 0, 0, 0, 0])


# ---- Pictures and PNGs. ----

def png_rgb(data):
    """(width, height, RGB bytes) of a PNG without interlacing: 8-bit RGB or RGBA, or a
    palette PNG at 1, 2, 4 or 8 bits a pixel (what wpg2png writes)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, palette = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0 and ((depth == 8 and colour in (2, 6)) or
                                       (colour == 3 and depth in (1, 2, 4, 8))), (depth, colour)
            channels = {2: 3, 6: 4, 3: 1}[colour]
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)  # the bytes that filters look back by
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if f == 1:
                row[i] = (row[i] + a) & 255
            elif f == 2:
                row[i] = (row[i] + b) & 255
            elif f == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if colour == 3:
            per, mask = 8 // depth, (1 << depth) - 1
            for x in range(width):
                index = (row[x // per] >> ((per - 1 - x % per) * depth)) & mask
                out += palette[3 * index:3 * index + 3]
        else:
            out += row if channels == 3 else bytes(v for i, v in enumerate(row) if i % 4 != 3)
        prev = row
    return width, height, bytes(out)


def record(kind, body):
    n = len(body)
    if n <= 254:
        head = bytes([kind, n])
    elif n <= 32767:
        head = bytes([kind, 0xFF]) + struct.pack("<H", n)
    else:
        head = bytes([kind, 0xFF]) + struct.pack("<HH", 0x8000 | (n >> 16), n & 0xFFFF)
    return head + body


def bitmap_picture():
    """A 640 x 480 picture of one 8-bit bitmap of random pixels, about 300 KB."""
    rnd = random.Random(21)
    width, height = 640, 480
    data = bytearray()
    pixels = bytes(rnd.randrange(256) for _ in range(width * height))
    for i in range(0, len(pixels), 127):  # literal runs: nothing compresses
        chunk = pixels[i:i + 127]
        data += bytes([len(chunk)]) + chunk
    start = record(15, bytes([1, 0]) + struct.pack("<HH", 6400, 4800))
    bitmap = record(11, struct.pack("<HHHHH", width, height, 8, 75, 75) + data)
    return WPG_HEADER + start + bitmap + record(16, b"")


class Wpg2png:
    def __init__(self, program, work):
        self.program, self.work, self.done = program, work, {}

    def pixels(self, picture, name, options=()):
        """wpg2png's pixels of picture with the show's caption for name."""
        key = (picture, name, tuple(options))
        if key not in self.done:
            out = tempfile.mkdtemp(dir=self.work)
            subprocess.run([self.program, "-o", out, "--caption", CAPTION.format(name), *options, picture],
                           check=True, stdout=subprocess.DEVNULL)
            png = os.path.join(out, os.path.splitext(os.path.basename(picture))[0] + ".png")
            with open(png, "rb") as f:
                self.done[key] = png_rgb(f.read())
        return self.done[key]


# ---- The server and the browser. ----

class Handler(http.server.SimpleHTTPRequestHandler):
    """build-web/ at the root and the test's own files under /test/."""
    extra = None

    def translate_path(self, path):
        if path.startswith("/test/"):
            return os.path.join(self.extra, path[len("/test/"):].split("?")[0])
        return super().translate_path(path)

    def log_message(self, *args):
        pass


class Elsewhere(http.server.BaseHTTPRequestHandler):
    """Another server (another origin): answers every request with a picture, to anyone,
    and records what it was asked for."""
    picture, asked = b"", []

    def do_GET(self):
        Elsewhere.asked.append(self.path)
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", str(len(self.picture)))
        self.end_headers()
        self.wfile.write(self.picture)

    def log_message(self, *args):
        pass


def serve(root, extra):
    Handler.extra = extra
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(downloads, size):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + tempfile.mkdtemp(prefix="glimro-chromium-"),
              "--window-size=%d,%d" % size, "--force-device-scale-factor=1"]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.add_experimental_option("prefs", {"download.default_directory": downloads,
                                        "download.prompt_for_download": False})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return d


class Page:
    def __init__(self, driver, base):
        self.d, self.base = driver, base

    def open(self, query):
        self.d.get(self.base + "/index.html?" + query)

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def state(self):
        return self.js("return document.body.dataset.state")

    def shown(self):
        return int(self.js("return document.body.dataset.shown || '0'"))

    def wait(self, test, what, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            if test():
                return
            time.sleep(0.02)
        raise AssertionError("timed out waiting for " + what)

    def wait_screen(self, count):
        """Until the show has shown count screens and waits at the last."""
        self.wait(lambda: self.shown() >= count and self.state() == "waiting", "screen %d" % count)

    def key(self, k, screens_after=None):
        ActionChains(self.d).send_keys(k).perform()
        if screens_after is not None:
            self.wait_screen(screens_after)

    def canvas(self, element="screen"):
        w, h, b64 = self.js("""
            const c = document.getElementById(arguments[0]);
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const rgb = new Uint8Array(c.width * c.height * 3);
            for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
            let s = '';
            for (let i = 0; i < rgb.length; i += 32768) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 32768));
            return [c.width, c.height, btoa(s)];""", element)
        return w, h, base64.b64decode(b64)

    def title(self):
        return self.d.title


# ---- The checks. ----

class Results:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def check(self, name, fn):
        try:
            note = fn()
            self.passed += 1
            print("ok - " + name + (" (" + note + ")" if note else ""), flush=True)
        except Exception as e:  # a failed check is reported and the others still run
            self.failed += 1
            print("FAIL - %s: %s" % (name, e), flush=True)


def same_pixels(got, want):
    gw, gh, g = got
    ww, wh, w = want
    assert (gw, gh) == (ww, wh), "canvas %dx%d, wpg2png %dx%d" % (gw, gh, ww, wh)
    if g != w:
        differ = sum(1 for i in range(0, len(g), 3) if g[i:i + 3] != w[i:i + 3])
        first = next(i for i in range(0, len(g), 3) if g[i:i + 3] != w[i:i + 3]) // 3
        raise AssertionError("%d pixels differ, the first at (%d, %d)" % (differ, first % gw, first // gw))


def wait_download(folder, name, seconds=10):
    path = os.path.join(folder, name)
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            with open(path, "rb") as f:
                data = f.read()
            if data:
                os.remove(path)
                return data
        time.sleep(0.05)
    raise AssertionError(name + " was not downloaded")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", required=True, help="the built page (build-web)")
    ap.add_argument("--wpg2png", required=True)
    ap.add_argument("--screenshot", help="where the README's screenshot goes")
    args = ap.parse_args()
    started = time.time()
    web = os.path.abspath(args.web)
    work = tempfile.mkdtemp(prefix="glimro-web-")
    extra, downloads = os.path.join(work, "served"), os.path.join(work, "downloads")
    os.makedirs(extra)
    os.makedirs(downloads)
    samples = sorted(os.path.relpath(os.path.join(dp, f), web)
                     for dp, _, files in os.walk(os.path.join(web, "samples"))
                     for f in files if f.lower().endswith(".wpg"))
    ref = Wpg2png(os.path.abspath(args.wpg2png), work)
    with open(os.path.join(extra, "BIG.WPG"), "wb") as f:
        f.write(bitmap_picture())
    with open(os.path.join(extra, "NOTWPG.WPG"), "wb") as f:
        f.write(b"not a picture")

    server = serve(web, extra)
    d = browser(downloads, (1024, 768))
    page = Page(d, "http://127.0.0.1:%d" % server.server_address[1])
    r = Results()

    # Every sample on three adapters, and once with each option that changes pixels.
    cases = [(s, a, "adapter=" + a, ["--display", a]) for a in ("vga", "ega", "cga") for s in samples]
    cases += [("samples/BITMAPS.WPG", "mono", "mono=1", ["--mono"]),
              ("samples/COLORMAP.WPG", "palette", "palette=1", ["--palette"])]
    cases += [(s, "complete", "render=complete", ["--complete"]) for s in samples]

    def compare(sample, query, options):
        page.open("url=%s&scale=1&%s" % (sample, query))
        page.wait_screen(1)
        same_pixels(page.canvas(), ref.pixels(os.path.join(web, sample), sample, options))

    for sample, label, query, options in cases:
        r.check("%s %s equals wpg2png" % (sample, label), lambda: compare(sample, query, options))

    def keys_and_marks():
        names = ["samples/SHAPES.WPG", "samples/LINES.WPG", "samples/TEXT.WPG", "test/NOTWPG.WPG"]
        page.open("url=" + ",".join(names) + "&scale=1")
        page.wait_screen(1)
        first = page.canvas()
        assert page.title().endswith(names[0]), page.title()
        page.key("v", 2)  # drawn again: the same screen, the same picture
        assert page.canvas() == first and page.title().endswith(names[0]), "V did not redraw"
        d.find_element(By.ID, "save").click()
        same_pixels(png_rgb(wait_download(downloads, "SHAPES.png")),
                    ref.pixels(os.path.join(web, names[0]), names[0]))
        page.key("m", 3)
        assert page.title().endswith(names[1]), page.title()
        page.key("x", 4)
        page.key("M", 5)
        assert page.title().endswith(names[3]), page.title()  # its message waits, with warnings
        page.key(Keys.ESCAPE)
        page.wait(lambda: page.state() == "ended", "the end of the show")
        listed = page.js("return document.getElementById('marklist').textContent")
        assert listed == names[0] + "\n" + names[2], repr(listed)
        d.find_element(By.ID, "download").click()
        text = wait_download(downloads, "marked.txt")
        assert text == (names[0] + "\r\n" + names[2] + "\r\n\f").encode(), repr(text)
        # Every picture of the list as one archive of PNGs; the one that is not a WPG has none.
        d.find_element(By.ID, "saveall").click()
        with zipfile.ZipFile(__import__("io").BytesIO(wait_download(downloads, "glimro-pictures.zip"))) as z:
            assert z.testzip() is None
            got = z.namelist()
            assert got == [os.path.splitext(n)[0] + ".png" for n in names[:3]], got
            for n in names[:3]:
                same_pixels(png_rgb(z.read(os.path.splitext(n)[0] + ".png")),
                            ref.pixels(os.path.join(web, n), n))
    r.check("keys V, M, ESC, the marked list and its download, Save PNG and Save all", keys_and_marks)

    def without_warnings():
        page.open("url=test/NOTWPG.WPG,samples/TEXT.WPG&scale=1&warnings=0")
        page.wait_screen(1)  # the file that is not a WPG has no wait
        assert page.title().endswith("samples/TEXT.WPG"), page.title()
        page.key(Keys.ESCAPE)
        page.wait(lambda: page.state() == "ended", "the end of the show")
    r.check("warnings=0 passes over a file that is not a WPG", without_warnings)

    def with_delay():
        # delay=N is /DN: no key is needed, and -1 goes on at once.
        page.open("url=samples/SHAPES.WPG,samples/TEXT.WPG&scale=1&delay=-1")
        page.wait(lambda: page.state() == "ended", "the end of the show without a key")
        assert page.shown() == 2, page.shown()
    r.check("delay=-1 shows every picture without a key", with_delay)

    def same_server_only():
        # url= paths on another server are not fetched, a missing path is named, and with
        # nothing left to show the page ends instead of waiting for a show.
        with open(os.path.join(web, "samples/SHAPES.WPG"), "rb") as f:
            Elsewhere.picture = f.read()
        other = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Elsewhere)
        threading.Thread(target=other.serve_forever, daemon=True).start()
        port = other.server_address[1]
        refused = ["http://127.0.0.1:%d/A.WPG" % port, "//127.0.0.1:%d/B.WPG" % port, "test/MISSING.WPG"]
        page.open("url=" + ",".join(refused + ["samples/TEXT.WPG"]) + "&scale=1")
        page.wait_screen(1)
        assert page.title().endswith("samples/TEXT.WPG"), page.title()
        page.key("x")
        page.wait(lambda: page.state() == "ended", "the end of the show")
        told = page.js("return document.getElementById('status').textContent")
        other.shutdown()
        assert Elsewhere.asked == [], "fetched from another server: %s" % Elsewhere.asked
        assert all(n in told for n in refused), repr(told)
        page.open("url=test/MISSING.WPG&scale=1")
        page.wait(lambda: page.state() == "ended", "the page to end with nothing to show")
        assert page.shown() == 0
    r.check("url= loads only from the page's own server, and a missing path ends the page", same_server_only)

    def keys_after_settings():
        # A setting changed in the bar restarts the show, and the next key goes to the show.
        page.open("url=samples/SHAPES.WPG,samples/TEXT.WPG&scale=1")
        page.wait_screen(1)
        shown = 1
        for change in (lambda: Select(d.find_element(By.ID, "adapter")).select_by_visible_text("ega"),
                       lambda: d.find_element(By.ID, "mono").click()):
            change()
            page.wait_screen(shown + 1)  # the first picture again
            assert page.title().endswith("samples/SHAPES.WPG"), page.title()
            page.key("x", shown + 2)
            assert page.title().endswith("samples/TEXT.WPG"), page.title()
            shown += 2
        assert page.js("return location.search").endswith("adapter=ega&mono=1"), page.js("return location.search")
    r.check("keys go to the show after a setting is changed in the bar", keys_after_settings)

    def one_picture_in_memory():
        # The module copies in one picture of a list at a time: three 64 MB pictures need
        # less than two of them of its memory (a list larger than it can hold still shows).
        # A module that stops says so and ends the page.
        big = bitmap_picture()
        junk = bytes([0x55, 0xFF]) + struct.pack("<H", 32000) + bytes(32000)
        with open(os.path.join(extra, "LARGE.WPG"), "wb") as f:
            f.write(big[:-2] + junk * (64 * 1024 * 1024 // len(junk)) + big[-2:])
        page.open("url=test/LARGE.WPG,test/LARGE.WPG,test/LARGE.WPG&scale=1")
        page.wait_screen(1)
        size = os.path.getsize(os.path.join(extra, "LARGE.WPG"))
        heap = page.js("return page.module.HEAPU8.length")
        os.remove(os.path.join(extra, "LARGE.WPG"))
        assert heap < 2 * size, "the module holds %d MB for pictures of %d MB" % (heap >> 20, size >> 20)
        # The next picture as one of 4 GB, more than the module can ever hold.
        page.js("page.fileSize = () => 0xFFFFFFFF")
        page.key("x")
        page.wait(lambda: page.state() == "ended", "the page to end")
        told = page.js("return document.getElementById('status').textContent")
        assert "the viewer stopped" in told, told
        return "%d MB of module memory for three pictures of %d MB" % (heap >> 20, size >> 20)
    r.check("a list's pictures are copied into the module one at a time", one_picture_in_memory)

    def archive_names():
        # The archive's entries are relative paths without "..", whatever the names.
        page.open("url=/samples/TEXT.WPG,samples/sub/../SHAPES.WPG&scale=1")
        page.wait_screen(1)
        d.find_element(By.ID, "saveall").click()
        with zipfile.ZipFile(__import__("io").BytesIO(wait_download(downloads, "glimro-pictures.zip"))) as z:
            got = z.namelist()
        assert got == ["samples/TEXT.png", "samples/SHAPES.png"], got
    r.check("Save all names its entries by relative paths", archive_names)

    def folder_order():
        top = os.path.join(work, "folder", "top")
        tree = ["top/b.wpg", "top/A.WPG", "top/sub2/c.wpg", "top/sub1/d.WPG", "top/sub1/x.txt",
                "top/Sub/e.wpg", "top/Sub/deeper/f.Wpg", "top/a.wpg"]
        for name in tree:
            path = os.path.join(work, "folder", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copy(os.path.join(web, "samples/SHAPES.WPG"), path)
        want = ["top/A.WPG", "top/a.wpg", "top/b.wpg", "top/Sub/e.wpg", "top/Sub/deeper/f.Wpg",
                "top/sub1/d.WPG", "top/sub2/c.wpg"]
        page.open("scale=1")
        page.wait(lambda: page.js("return typeof Glimro === 'function'"), "the module")
        d.find_element(By.ID, "folder").send_keys(top)
        for n in range(1, len(want) + 1):
            page.wait_screen(n)
            page.key("m")
        page.wait(lambda: page.state() == "ended", "the end of the show")
        listed = page.js("return document.getElementById('marklist').textContent").split("\n")
        assert listed == want, listed
    r.check("a folder through the chooser is shown in the walk's order", folder_order)

    def dropped():
        # Two files dropped onto the page, built in the page from a sample's bytes.
        page.open("scale=1")
        page.wait(lambda: page.js("return typeof Glimro === 'function'"), "the module")
        page.js("""const bytes = await (await fetch('samples/TEXT.WPG')).arrayBuffer();
                   const t = new DataTransfer();
                   t.items.add(new File([bytes], 'b.wpg'));
                   t.items.add(new File([bytes], 'A.WPG'));
                   document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true}));""")
        page.wait_screen(1)
        assert page.title().endswith("A.WPG"), page.title()
        same_pixels(page.canvas(), ref.pixels(os.path.join(web, "samples/TEXT.WPG"), "A.WPG"))
        page.key("x", 2)
        assert page.title().endswith("b.wpg"), page.title()
    r.check("files dropped onto the page are shown in byte order", dropped)

    def scaling():
        # The area each rule gives on this stage, as the window's rules give it, and the view's
        # pixels: fit takes the nearest screen pixel, sharp gives an output pixel whose
        # footprint lies inside one screen pixel exactly that pixel's colour.
        W, H = page.js("const s = document.getElementById('stage'); return [s.clientWidth, s.clientHeight]")
        fit = (min(W, H * 4 // 3), min(W, H * 4 // 3) * 3 // 4)
        for adapter, rule, screen, base in [("cga", "1", (640, 200), (640, 480)),
                                            ("vga", "integer", (640, 480), (640, 480)),
                                            ("herc", "integer", (720, 348), (720, 540)),
                                            ("cga", "fit", (640, 200), (640, 480)),
                                            ("ega", "sharp", (640, 350), (640, 480))]:
            page.open("url=samples/SHAPES.WPG&adapter=%s&scale=%s" % (adapter, rule))
            page.wait_screen(1)
            k = min(W // base[0], H // base[1])
            want = screen if rule == "1" else (k * base[0], k * base[1]) if rule == "integer" and k else fit
            shown = "screen" if rule == "1" else "view"
            page.wait(lambda: page.js("return document.getElementById('view').width") == want[0] or shown == "screen",
                      "the view")
            got = page.js("""const r = document.getElementById(arguments[0]).getBoundingClientRect();
                             const s = document.getElementById('stage').getBoundingClientRect();
                             return [r.width, r.height, r.left - s.left, r.top - s.top]""", shown)
            centred = ((W - want[0]) / 2, (H - want[1]) / 2)
            assert got == [want[0], want[1], *centred], (adapter, rule, got, want, centred)
            if shown == "screen":
                continue
            sw, sh, src = page.canvas()
            vw, vh, out = page.canvas("view")
            assert (sw, sh, vw, vh) == (*screen, *want), (sw, sh, vw, vh)

            def exact(x, size, src_size):  # the screen pixel under output pixel x, if it is alone
                p = x * src_size // size
                return p if rule == "fit" or (x + 1) * src_size <= (p + 1) * size else None
            cols = [exact(x, vw, sw) for x in range(vw)]
            rows = [exact(y, vh, sh) for y in range(vh)]
            bad = 0
            for y in range(vh):
                if rows[y] is None:
                    continue
                for x in range(vw):
                    if cols[x] is not None:
                        o, i = (y * vw + x) * 3, (rows[y] * sw + cols[x]) * 3
                        bad += out[o:o + 3] != src[i:i + 3]
            assert bad == 0, "%s: %d view pixels are not their screen pixel" % (rule, bad)
    r.check("scale=1, integer, fit and sharp fill the stage by the window's rules", scaling)

    def big_bitmap():
        page.open("scale=1")
        page.wait(lambda: page.js("return typeof Glimro === 'function'"), "the module")
        time.sleep(0.5)  # the module has started and waits for a list
        d.find_element(By.ID, "files").send_keys(os.path.join(extra, "BIG.WPG"))
        page.wait_screen(1)
        ms = int(page.js("return document.body.dataset.shownMs"))
        same_pixels(page.canvas(), ref.pixels(os.path.join(extra, "BIG.WPG"), "BIG.WPG"))
        return "%d KB bitmap shown %d ms after it was chosen" % (os.path.getsize(os.path.join(extra, "BIG.WPG")) // 1024, ms)
    r.check("a 300 KB bitmap picture chosen and shown", big_bitmap)

    if args.screenshot:
        def screenshot():
            d.set_window_size(1280, 960)
            page.open("url=samples/ALLTYPES.WPG")
            page.wait_screen(1)
            d.save_screenshot(args.screenshot)
        r.check("screenshot " + args.screenshot, screenshot)

    d.quit()
    server.shutdown()
    shutil.rmtree(work, ignore_errors=True)
    print("web tests: %d passed, %d failed (%.0f s)" % (r.passed, r.failed, time.time() - started))
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
