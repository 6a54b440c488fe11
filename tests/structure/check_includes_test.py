"""Tests of scripts/check-includes.py on small trees of its own: the walls it must find and the includes it
must let through."""

import importlib.util
import pathlib
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes.py"
script_location = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check_includes = importlib.util.module_from_spec(script_location)
script_location.loader.exec_module(check_includes)


def write(root, path, text):
    file = root / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(textwrap.dedent(text))


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        # Two platform layers, and two system targets of which one has a nested folder of its own.
        write(self.root, "platform/low/CMakeLists.txt", "zelvano_library(low DEPS Threads::Threads)\n")
        write(self.root, "platform/low/Low.h", "#pragma once\n")
        write(self.root, "platform/kit/CMakeLists.txt", "# uses low\nzelvano_library(kit\n  DEPS low PkgConfig::X)\n")
        write(self.root, "platform/kit/Kit.h", '#pragma once\n#include "low/Low.h"\n')
        write(self.root, "CMakeLists.txt", """\
            zelvano_system_library(base FOLDERS base SDK/Helper DEPS low)
            zelvano_system_library(top FOLDERS top
              DEPS base PRIVATE_DEPS kit)
            """)
        write(self.root, "base/Base.h", '#pragma once\n#include "low/Low.h"\n')
        write(self.root, "SDK/Helper/Helper.h", '#pragma once\n#include "base/Base.h"\n')
        write(self.root, "top/Top.cpp", '#include "top/Top.h"\n#include "base/Base.h"\n#include "kit/Kit.h"\n'
                                         '#include "SDK/Helper/Helper.h"\n#include <vector>\n#include "Local.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def test_declared_and_own_includes_pass(self):
        self.assertEqual(check_includes.violations(self.root), [])

    def test_each_undeclared_include_is_reported_with_its_place(self):
        cases = [
            # (file, text, the target the include belongs to, the including target)
            ("platform/low/Low.cpp", '#include "kit/Kit.h"\n', "kit", "low"),  # a lower layer reaching up
            ("base/Up.cpp", '\n#include "top/Top.h"\n', "top", "base"),  # a subsystem reaching up
            ("platform/kit/Kit.cpp", '#include "base/Base.h"\n', "base", "kit"),  # the platform into the system
            ("SDK/Helper/Helper.cpp", '  #  include "kit/Kit.h"\n', "kit", "base"),  # a nested folder's file
        ]
        for path, text, owner, includer in cases:
            with self.subTest(path=path):
                write(self.root, path, text)
                found = check_includes.violations(self.root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(path + ":", found[0])
                self.assertIn(f"of target {owner}, which target {includer} does not declare", found[0])
                (self.root / path).unlink()

    def test_longest_folder_decides_the_owner(self):
        # "SDK/Helper" belongs to base even though a target could own a folder named "SDK".
        write(self.root, "CMakeLists.txt", (self.root / "CMakeLists.txt").read_text()
              + "zelvano_system_library(sdkroot FOLDERS SDK DEPS low)\n")
        write(self.root, "SDK/Root.cpp", '#include "SDK/Helper/Helper.h"\n')
        found = check_includes.violations(self.root)
        self.assertEqual(len(found), 1, found)
        self.assertIn("of target base, which target sdkroot does not declare", found[0])

    def test_the_script_exits_non_zero_on_a_wall_crossed(self):
        import subprocess
        import sys
        clean = subprocess.run([sys.executable, str(SCRIPT), str(self.root)], capture_output=True, text=True)
        self.assertEqual(clean.returncode, 0, clean.stdout + clean.stderr)
        write(self.root, "base/Bad.h", '#include "top/Top.h"\n')
        crossed = subprocess.run([sys.executable, str(SCRIPT), str(self.root)], capture_output=True, text=True)
        self.assertEqual(crossed.returncode, 1)
        self.assertIn("base/Bad.h:1:", crossed.stdout)


if __name__ == "__main__":
    unittest.main()
