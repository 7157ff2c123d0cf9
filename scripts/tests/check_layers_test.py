#!/usr/bin/env python3
"""Runs scripts/check-layers on small planted trees: a clean one passes, and
each planted fault fails naming its file and line."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

# A tree that keeps every rule: downward includes, an interface header of a
# higher folder, the test kit and the map-set writer from tests, and the
# matching links.
CLEAN = {
    "core/CMakeLists.txt": "fwr_folder_library(fwr_core DEPS fwr_platform_os)\n",
    "core/stream.h": "#pragma once\n#include <cstdint>\n#include \"platform/os/files.h\"\n",
    "platform/os/CMakeLists.txt": "fwr_folder_library(fwr_platform_os)\n",
    "platform/os/files.h": "#pragma once\n",
    "platform/os/tests/os_fixtures.h": "#pragma once\n",
    "mapdata/CMakeLists.txt": (
        "# fwr_ui in a comment is no link\n"
        "fwr_folder_library(fwr_mapdata DEPS fwr_core fwr_ui_iface)\n"
        "fwr_folder_tests(fwr_mapdata_tests DEPS fwr_mapdata fwr_testkit fwr_mapset)\n"),
    "mapdata/map_engine.h": "#pragma once\n#include \"core/stream.h\"\n#include \"ui/panel_list_base.h\"\n",
    "mapdata/map_engine.cpp": "#include \"mapdata/map_engine.h\"\n#include \"gtest/gtest.h\"\n#include \"local.h\"\n",
    "mapdata/tests/engine_test.cpp": (
        "#include \"mapdata/map_engine.h\"\n#include \"mapdata/tests/fixture.h\"\n"
        "#include \"platform/os/tests/os_fixtures.h\"\n#include \"testkit/engine_fakes.h\"\n"
        "#include \"tools/mapset/mapset_writer.h\"\n"),
    "mapdata/tests/fixture.h": "#pragma once\n",
    "ui/CMakeLists.txt": (
        "fwr_folder_iface(fwr_ui_iface)\n"
        "fwr_folder_library(fwr_ui DEPS fwr_mapdata fwr_core)\n"),
    "ui/panel_list_base.h": "#pragma once\n",
    "ui/panel_list.h": "#pragma once\n#include \"ui/panel_list_base.h\"\n#include \"mapdata/map_engine.h\"\n",
    "testkit/CMakeLists.txt": "fwr_folder_library(fwr_testkit DEPS fwr_ui)\n",
    "testkit/engine_fakes.h": "#pragma once\n#include \"ui/panel_list.h\"\n#include \"mapdata/tests/fixture.h\"\n",
    "tools/mapset/CMakeLists.txt": "fwr_folder_library(fwr_mapset DEPS fwr_mapdata)\n",
    "tools/mapset/mapset_writer.h": "#pragma once\n#include \"app/anything.h\"\n",
}

# name, files changed or added, the fault's place in the output (none: the
# tree passes).
CASES = [
    ("clean tree", {}, None),
    ("concrete header of a higher folder", {"mapdata/map_engine.h": "#pragma once\n#include \"ui/panel_list.h\"\n"},
     "mapdata/map_engine.h:2:"),
    ("concrete header from a lower folder's tests",
     {"mapdata/tests/more_test.cpp": "// x\n\n#include \"ui/panel_list.h\"\n"}, "mapdata/tests/more_test.cpp:3:"),
    ("another folder's test header", {"ui/tests/ui_test.cpp": "#include \"mapdata/tests/fixture.h\"\n"},
     "ui/tests/ui_test.cpp:1:"),
    ("a test header from production code", {"mapdata/layers.cpp": "#include \"mapdata/tests/fixture.h\"\n"},
     "mapdata/layers.cpp:1:"),
    ("the test kit from production code", {"core/stream.cpp": "#include <vector>\n#include \"testkit/engine_fakes.h\"\n"},
     "core/stream.cpp:2:"),
    ("the tools from production code", {"mapdata/writer.cpp": "#include \"tools/mapset/mapset_writer.h\"\n"},
     "mapdata/writer.cpp:1:"),
    ("a higher folder's library",
     {"mapdata/CMakeLists.txt": "fwr_folder_library(fwr_mapdata\n  DEPS fwr_core fwr_ui)\n"},
     "mapdata/CMakeLists.txt:1:"),
    ("a higher folder's library by target_link_libraries",
     {"core/CMakeLists.txt": "fwr_folder_library(fwr_core)\n\ntarget_link_libraries(fwr_core PUBLIC fwr_mapdata)\n"},
     "core/CMakeLists.txt:3:"),
    ("a higher folder's library in the tests",
     {"core/CMakeLists.txt": "fwr_folder_library(fwr_core)\nfwr_folder_tests(fwr_core_tests DEPS fwr_core fwr_ui)\n"},
     "core/CMakeLists.txt:2:"),
    ("the test kit in a library",
     {"core/CMakeLists.txt": "fwr_folder_library(fwr_core DEPS fwr_testkit)\n"}, "core/CMakeLists.txt:1:"),
]


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(CLEAN)
            tree.update(files)
            plant(root, tree)
            done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_planted_faults(self):
        for name, files, place in CASES:
            with self.subTest(name):
                code, out = self.run_on(files)
                if place is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    lines = out.splitlines()
                    self.assertEqual(len(lines), 1, out)
                    self.assertTrue(lines[0].startswith(place), out)


if __name__ == "__main__":
    unittest.main()
