#!/usr/bin/env python3
"""The include check refuses what runs against the layers and lets the rest through.

    check_includes_test.py --layer core= --layer fx=core ...   (the table CMakeLists.txt declares)
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")
LAYERS = sys.argv[1:]


def run_check(root):
    done = subprocess.run([sys.executable, CHECK, "--root", root] + LAYERS, capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class WrongWayInclude(unittest.TestCase):
    def test_a_board_header_including_a_screens_header_is_refused(self):
        code, lines = run_check(os.path.join(HERE, "fixtures", "wrong_way"))
        self.assertEqual(code, 1)
        # The same header's include of core passes.
        self.assertEqual(lines, [
            'board/lesson_hint.h:5: board may not include "screens/tutorial_manager.h": screens is above board; '
            'to ask it, board owns a small interface that screens fills (core/upcall.h)',
            "check_includes: 1 include runs against the layers that CMakeLists.txt declares (game_layer)",
        ])


class IncludeCases(unittest.TestCase):
    # (file, the include it holds, the start of the refusal, or None when it passes)
    CASES = [
        ("board/a.cpp", "battle/stage_controller.h", 'board/a.cpp:1: board may not include "battle/stage_controller.h": battle is above board'),
        ("battle/a.cpp", "screens/tutorial_manager.h", 'battle/a.cpp:1: battle may not include "screens/tutorial_manager.h": screens is above battle'),
        ("screens/a.cpp", "perf/perf_headers.h", 'screens/a.cpp:1: screens may not include "perf/perf_headers.h": perf is above screens'),
        ("fx/a.cpp", "analytics/analytics_manager.h", 'fx/a.cpp:1: fx may not include "analytics/analytics_manager.h": fx uses only core and platform'),
        ("platform/core/a.cpp", "core/prop_color.h", 'platform/core/a.cpp:1: platform may not include "core/prop_color.h": core is above platform'),
        ("core/a.cpp", "tests/support/headless_world.h", 'core/a.cpp:1: core may not include "tests/support/headless_world.h": core uses only platform'),
        ("board/a.cpp", "../screens/tutorial_manager.h", 'board/a.cpp:1: "../screens/tutorial_manager.h": write includes from the repository root'),
        ("board/a.h", "circle_manager.h", 'board/a.h:1: "circle_manager.h": write includes from the repository root'),
        ("screens/a.cpp", "battle/stage_controller.h", None),
        ("board/a.h", "fx/object_pool_controller.h", None),
        ("core/a.cpp", "platform/core/log.h", None),
        ("app/a.cpp", "screens/tutorial_manager.h", None),
        ("perf/a.cpp", "<fmt/format.h>", None),
    ]

    def test_each_include(self):
        for path, include, refusal in self.CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                written = include if include.startswith("<") else f'"{include}"'
                with open(os.path.join(root, path), "w") as f:
                    f.write(f"#include {written}\n")
                code, lines = run_check(root)
                if refusal is None:
                    self.assertEqual((code, lines), (0, []))
                else:
                    self.assertEqual(code, 1)
                    self.assertTrue(lines[0].startswith(refusal), lines[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
