# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/spdx.py on a small tree of its own."""

import contextlib
import io
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import spdx  # noqa: E402

COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 2026 Someone
License: GPL-3.0-or-later

Files: Resources/*.json
Copyright: 2026 Someone
License: GPL-3.0-or-later

Files: Resources/Localization/*
 Resources/*/Chapters/*
Copyright: 2026 Someone
License: CC-BY-SA-4.0

Files: Resources/*.svg
Copyright: Someone else
License: MIT and CC-BY-SA-4.0

Files: packaging/*.metainfo.xml
Copyright: 2026 Someone
License: FSFAP

Files: debian/*
Copyright: 2026 Someone
License: GPL-3.0-or-later
"""

FILES = {
    "App/main.cpp": "int main() { return 0; }\n",
    "tools/run.sh": "#!/bin/sh\necho hi\n",
    "tools/make.py": '"""Makes things."""\nprint(1)\n',
    "CMakeLists.txt": "project(x)\n",
    "web/index.html": "<!DOCTYPE html>\n<html></html>\n",
    "web/page.css": "body { margin: 0; }\n",
    "packaging/app.metainfo.xml": '<?xml version="1.0"?>\n<component/>',
    "Resources/Localization/de.po": 'msgid ""\nmsgstr ""\n',
    "Resources/MainScene.json": "{}\n",
    "Resources/Bible/Chapters/English.json": "[]\n",
    "Resources/Pictures/Star.svg": "<svg/>\n",
    "COPYING": "the licence\n",
}


class SpdxTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        for path, text in FILES.items():
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            (self.root / path).write_text(text, encoding="utf-8")
        (self.root / "debian").mkdir()
        self.copyright = self.root / "debian" / "copyright"
        self.copyright.write_text(COPYRIGHT, encoding="utf-8")
        subprocess.run(["git", "init", "-q", str(self.root)], check=True)
        # Ignored files are none of the tree's.
        (self.root / ".gitignore").write_text("# SPDX-License-Identifier: GPL-3.0-or-later\n/build/\n")
        (self.root / "build").mkdir()
        (self.root / "build" / "generated.cpp").write_text("int x;\n")

    def tearDown(self):
        self.folder.cleanup()

    def run_tool(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = spdx.main(["--root", str(self.root), *args])
        return status, out.getvalue(), err.getvalue()

    def text(self, path):
        return (self.root / path).read_text(encoding="utf-8")

    def test_check_names_every_file_without_a_line_and_changes_nothing(self):
        status, _, err = self.run_tool("--check")
        self.assertEqual(status, 1)
        for path in ["App/main.cpp", "tools/run.sh", "tools/make.py", "CMakeLists.txt", "web/index.html", "web/page.css",
                     "packaging/app.metainfo.xml", "Resources/Localization/de.po"]:
            self.assertIn(f"{path}: no SPDX line", err)
        for path in ["Resources/MainScene.json", "Resources/Pictures/Star.svg", "COPYING", "build/generated.cpp"]:
            self.assertNotIn(path, err)
        self.assertEqual(self.text("App/main.cpp"), FILES["App/main.cpp"])

    def test_add_writes_each_kind_of_line_in_its_place_once(self):
        status, out, _ = self.run_tool("--add")
        self.assertEqual(status, 0, out)
        expected = {
            "App/main.cpp": "// SPDX-License-Identifier: GPL-3.0-or-later\nint main",
            "tools/run.sh": "#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\necho hi",
            "tools/make.py": '# SPDX-License-Identifier: GPL-3.0-or-later\n"""Makes things."""',
            "CMakeLists.txt": "# SPDX-License-Identifier: GPL-3.0-or-later\nproject(x)",
            "web/index.html": "<!DOCTYPE html>\n<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<html>",
            "web/page.css": "/* SPDX-License-Identifier: GPL-3.0-or-later */\nbody",
            "packaging/app.metainfo.xml": '<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: FSFAP -->\n<component/>',
            "Resources/Localization/de.po": '# SPDX-License-Identifier: CC-BY-SA-4.0\nmsgid ""',
        }
        for path, start in expected.items():
            self.assertTrue(self.text(path).startswith(start), f"{path}:\n{self.text(path)}")
        for path in ["Resources/MainScene.json", "Resources/Pictures/Star.svg", "COPYING"]:
            self.assertEqual(self.text(path), FILES[path])
        self.assertEqual(self.text("build/generated.cpp"), "int x;\n")

        before = {path: self.text(path) for path in expected}
        status, out, _ = self.run_tool("--add")
        self.assertEqual((status, out), (0, ""))
        self.assertEqual({path: self.text(path) for path in expected}, before)
        self.assertEqual(self.run_tool("--check")[0], 0)

    def test_faults_that_add_cannot_mend(self):
        cases = [
            # A file that cannot carry a line needs a stanza narrower than "*".
            ("Resources/Sounds/Click.ogg", "OggS", "Resources/Sounds/Click.ogg: cannot carry an SPDX line"),
            # A line that contradicts what files of its kind are.
            ("App/other.cpp", "// SPDX-License-Identifier: CC-BY-SA-4.0\n", "App/other.cpp: SPDX line says CC-BY-SA-4.0"),
            # A line that contradicts the stanza naming the file.
            ("Resources/Localization/fr.po", "# SPDX-License-Identifier: CC-BY-SA-4.0\n", None),
        ]
        for path, text, fault in cases:
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            (self.root / path).write_text(text, encoding="utf-8")
        self.copyright.write_text(COPYRIGHT + "\nFiles: Resources/Localization/fr.po\nCopyright: x\nLicense: MIT\n")
        status, _, err = self.run_tool("--add")
        self.assertEqual(status, 1)
        for _, _, fault in cases[:2]:
            self.assertIn(fault, err)
        self.assertIn("Resources/Localization/fr.po: SPDX line says CC-BY-SA-4.0, copyright says MIT", err)
        self.assertIn("spdx: 3 file(s) not accounted for", err)

    def test_stanza_licences_compare_with_operators_in_any_case(self):
        self.assertEqual(spdx.normalised("MIT and CC-BY-SA-4.0"), spdx.normalised("MIT AND CC-BY-SA-4.0"))
        self.assertNotEqual(spdx.normalised("MIT or CC-BY-SA-4.0"), spdx.normalised("MIT AND CC-BY-SA-4.0"))


if __name__ == "__main__":
    unittest.main()
