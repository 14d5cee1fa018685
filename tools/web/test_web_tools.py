# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of the web page's tools that need no browser.

    python3 -m unittest discover -s tools/web -p 'test_*.py'
"""

import gzip
import json
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from webdriver import PageServer  # noqa: E402


def make_site(build, out):
    subprocess.run([sys.executable, str(HERE / "make_site.py"), "--build", str(build), "--page", str(HERE),
                    "--icon", str(HERE.parents[1] / "Resources/Pictures/AppIcon.svg"), "--out", str(out)], check=True)
    worker = (out / "sw.js").read_text(encoding="utf-8")
    version = re.search(r"var VERSION = '([^']+)'", worker).group(1)
    files = json.loads(re.search(r"var FILES = (\[.*\]);", worker).group(1))
    return version, files


class MakeSiteTest(unittest.TestCase):
    def test_the_offline_copy_lists_every_file_and_changes_with_any_of_them(self):
        with tempfile.TemporaryDirectory() as folder:
            build, out = Path(folder, "build"), Path(folder, "site")
            build.mkdir()
            for name in ("story-stars.js", "story-stars.wasm", "story-stars.data"):
                (build / name).write_bytes(b"first " + name.encode())
            version, files = make_site(build, out)
            served = {p.name for p in out.iterdir()} - {"sw.js"}
            self.assertEqual(set(files) - {"./"}, served)
            self.assertIn("./", files)
            # Every icon the manifest names is made, listed for offline use and of its stated size.
            manifest = json.loads((out / "manifest.webmanifest").read_text(encoding="utf-8"))
            for icon in manifest["icons"]:
                self.assertIn(icon["src"], files)
                if icon["type"] == "image/png":
                    png = (out / icon["src"]).read_bytes()
                    self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                    width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
                    self.assertEqual(f"{width}x{height}", icon["sizes"])
            self.assertEqual(make_site(build, out)[0], version)
            # A new game with the same page must not be served from the old copy.
            (build / "story-stars.data").write_bytes(b"second")
            self.assertNotEqual(make_site(build, out)[0], version)


class ServeTest(unittest.TestCase):
    def test_serves_compressed_and_revalidates(self):
        with tempfile.TemporaryDirectory() as folder:
            body = b"wasm bytes " * 1000
            Path(folder, "game.wasm").write_bytes(body)
            server = PageServer(folder)
            try:
                url = server.address + "game.wasm"
                request = urllib.request.Request(url, headers={"Accept-Encoding": "gzip"})
                with urllib.request.urlopen(request) as response:
                    self.assertEqual(response.headers["Content-Encoding"], "gzip")
                    self.assertEqual(response.headers["Content-Type"], "application/wasm")
                    sent = response.read()
                    modified = response.headers["Last-Modified"]
                self.assertEqual(gzip.decompress(sent), body)
                self.assertLess(len(sent), len(body) // 10)
                again = urllib.request.Request(url, headers={"Accept-Encoding": "gzip", "If-Modified-Since": modified})
                with self.assertRaises(urllib.error.HTTPError) as answer:
                    urllib.request.urlopen(again)
                self.assertEqual(answer.exception.code, 304)
            finally:
                server.stop()


if __name__ == "__main__":
    unittest.main()
