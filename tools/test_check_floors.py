# SPDX-License-Identifier: GPL-3.0-or-later
"""The floor check on small trees: what it lets through and what it stops."""

import importlib.util
import pathlib
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
_spec = importlib.util.spec_from_file_location("check_floors", HERE / "check-floors.py")
check_floors = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_floors)

# Core at the bottom; Ui stands on Core publicly and on Store privately;
# Model stands on Ui (and through it on Core, not on Store).
LIBRARIES = {
    "Platform/Core/CMakeLists.txt": "story_library(platform_core LIBS fmt::fmt)\n",
    "Platform/Store/CMakeLists.txt": "story_library(platform_store DEPS platform_core)\n",
    "Platform/Ui/CMakeLists.txt": "story_library(platform_ui DEPS platform_core  # the base\n    PRIVATE platform_store)\n",
    "Scripts/Model/CMakeLists.txt": "story_library(scripts_model DEPS platform_ui)\n",
}


class FloorCheckTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, text in {**LIBRARIES, **files}.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text, encoding="utf-8")
            return check_floors.check(root)

    def test_declared_includes_pass(self):
        problems = self.check({
            "Platform/Core/Log.h": '#include <string>\n',
            "Platform/Store/Store.h": '#include "Platform/Core/Log.h"\n',
            "Platform/Ui/Button.h": '#include "Platform/Core/Log.h"\n',
            "Platform/Ui/Button.cpp": '#include "Platform/Ui/Button.h"\n#include "Platform/Store/Store.h"\n',
            "Platform/Ui/Sub/Deep.cpp": '#include "Platform/Ui/Button.h"\n',
            # Core only through Ui's public side.
            "Scripts/Model/User.cpp": '#include "Platform/Core/Log.h"\n#include "Platform/Ui/Button.h"\n',
        })
        self.assertEqual(problems, [])

    def test_bad_includes_are_named_with_their_line(self):
        cases = [
            ("Platform/Core/Log.cpp", '#include <vector>\n#include "Scripts/Model/User.h"\n',
             "Platform/Core/Log.cpp:2: includes Scripts/Model/User.h (scripts_model), but platform_core does not depend on it"),
            ("Platform/Ui/Button.h", '#include "Platform/Store/Store.h"\n',
             "Platform/Ui/Button.h:1: includes Platform/Store/Store.h (platform_store), but platform_ui does not publicly depend on it"),
            ("Scripts/Model/User.cpp", '  #  include "Platform/Store/Store.h"\n',
             "Scripts/Model/User.cpp:1: includes Platform/Store/Store.h (platform_store), but scripts_model does not depend on it"),
            ("Scripts/Model/User.cpp", '#include "Scripts/Nowhere/Thing.h"\n',
             "Scripts/Model/User.cpp:1: includes Scripts/Nowhere/Thing.h, which is in no library"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(self.check({path: text}), [expected])

    def test_a_folder_with_two_libraries_is_refused(self):
        with self.assertRaises(SystemExit):
            self.check({"Platform/Core/CMakeLists.txt": "story_library(a)\nstory_library(b)\n"})


if __name__ == "__main__":
    unittest.main()
