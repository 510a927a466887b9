#!/usr/bin/env python3
"""Tests of the layer check (layercheck.py) against the real table of layers (layers.txt):
a table of includes it must allow or refuse in a small tree, an include planted in a copy of the
repository's own sources, and tables it must refuse."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TABLE = os.path.join(HERE, "layers.txt")
SCRIPT = os.path.join(HERE, "layercheck.py")
sys.path.insert(0, HERE)
import layercheck  # noqa: E402


def write(root, relpath, text=""):
    path = os.path.join(root, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(root, table=TABLE):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, "--table", table],
                          capture_output=True, text=True)


class IncludesTest(unittest.TestCase):
    # (the including file, its include line, allowed): the included file exists in the tree.
    CASES = [
        # Inside the platform: up the core's order, across its siblings, into the backends.
        ("platform/storage/a.cpp", '#include "platform/engine/vec.h"', True),
        ("platform/engine/a.cpp", '#include "platform/render/camera.h"', False),
        ("platform/engine/a.cpp", '#include "platform/storage/png_codec.h"', False),
        ("platform/storage/a.h", '#include "platform/services/culture.h"', False),
        ("platform/render/a.cpp", '#include "platform/audio/audio_clip.h"', False),
        ("platform/ui/a.cpp", '#include "platform/render/camera.h"', True),
        ("platform/ui/a.cpp", '#include "platform/web/web_page.h"', False),
        ("platform/web/a.h", '#include "platform/sdl/sdl_platform.h"', False),
        ("platform/sdl/a.cpp", '#include "platform/web/web_page.h"', True),
        # The app's layers: down only, screens never into each other, backends only from app/.
        ("session/a.cpp", '#include "platform/ui/button.h"', True),
        ("session/a.cpp", '#include "store/saved_pictures.h"', False),
        ("store/a.cpp", '#include "dialogs/dialog.h"', False),
        ("gallery/a.cpp", '#include "dialogs/dialog.h"', True),
        ("gallery/a.cpp", '#include "store/saved_pictures.h"', True),
        ("gallery/a.cpp", '#include "painting/tools_control.h"', False),
        ("studio/a.cpp", '#include "intro/intro_title.h"', False),
        ("gallery/a.cpp", '#include "scenes/paint_scene.h"', False),
        ("gallery/a.cpp", '#include "platform/sdl/sdl_platform.h"', False),
        ("scenes/a.cpp", '#include "studio/my_studio.h"', True),
        ("scenes/a.cpp", '#include "app/app.h"', False),
        ("app/a.cpp", '#include "platform/sdl/sdl_platform.h"', True),
        ("app/a.cpp", '#include "session/gamevars.h"', True),
        # Beside the file, and through ".." into another layer.
        ("gallery/a.cpp", '#include "b.h"', True),
        ("gallery/a.cpp", '#include "../painting/b.h"', False),
        # Spacing the preprocessor accepts; a commented-out include is none.
        ("gallery/a.cpp", '  #  include "painting/tools_control.h"', False),
        ("gallery/a.cpp", '// #include "painting/tools_control.h"', True),
        # Library and system headers.
        ("platform/sdl/a.cpp", "#include <SDL.h>", True),
        ("platform/web/a.cpp", "#include <emscripten/emscripten.h>", True),
        ("platform/storage/a.cpp", "#include <SDL.h>", False),
        ("platform/storage/a.cpp", "#include <spng.h>", True),
        ("platform/storage/a.cpp", "#include <sys/stat.h>", True),
        ("gallery/a.cpp", "#include <SDL2/SDL.h>", False),
        ("gallery/a.cpp", "#include <spng.h>", False),
        ("app/a.cpp", "#include <emscripten/emscripten.h>", False),
        ("gallery/a.cpp", "#include <unordered_map>", True),
        # Tests, benchmarks and tools include anything.
        ("tests/gallery/a.cpp", '#include "app/app.h"', True),
        ("tests/platform/a.cpp", "#include <SDL.h>", True),
        ("bench/a.cpp", '#include "platform/sdl/sdl_platform.h"', True),
    ]

    def test_cases(self):
        table = layercheck.Table.read(TABLE)
        for relpath, line, allowed in self.CASES:
            with self.subTest(file=relpath, line=line), tempfile.TemporaryDirectory() as root:
                included = line.split('"')[1] if '"' in line else None
                if included:  # from the root when it names a folder, else beside the file
                    beside = "/" not in included or included.startswith("..")
                    write(root, os.path.normpath(os.path.join(os.path.dirname(relpath), included))
                          if beside else included)
                write(root, relpath, "// a file\n\n" + line + "\n")
                _, problems = layercheck.check(root, table, "layers.txt")
                if allowed:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    # Named by file and line, with the rule it breaks.
                    self.assertTrue(problems[0].startswith(relpath + ":3: "), problems[0])
                    self.assertIn("layers.txt", problems[0])

    def test_a_source_in_no_layer_and_an_include_of_none(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "state/gamevars.cpp", "")
            write(root, "gallery/a.cpp", '#include "platform/nowhere.h"\n')
            write(root, "build-asan/generated.cpp", '#include "app/app.h"\n')  # not looked at
            result = run(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("state/gamevars.cpp: in no layer", result.stdout)
            self.assertIn('gallery/a.cpp:1: "platform/nowhere.h" is in no layer', result.stdout)
            self.assertNotIn("build-asan", result.stdout)

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "platform/engine/vec.h", "#include <cstdint>\n")
            write(root, "app/app.cpp", '#include "platform/engine/vec.h"\n')
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn("2 files", result.stdout)


class PlantedIncludeTest(unittest.TestCase):
    """One forbidden include planted in a copy of the repository's sources is the one new
    complaint, named by its file and line, and fails the check."""

    def test_planted_include_fails(self):
        files = layercheck.source_files(ROOT)
        platform_files = [f for f in files if f.startswith("platform/engine/") and f.endswith(".h")]
        self.assertTrue(platform_files)
        victim = platform_files[0]
        with tempfile.TemporaryDirectory() as root:
            for relpath in files:
                os.makedirs(os.path.join(root, os.path.dirname(relpath)), exist_ok=True)
                shutil.copyfile(os.path.join(ROOT, relpath), os.path.join(root, relpath))
            before = run(root)
            with open(os.path.join(root, victim), encoding="utf-8") as f:
                lines = f.readlines()
            lines.insert(1, '#include "platform/ui/button.h"\n')
            with open(os.path.join(root, victim), "w", encoding="utf-8") as f:
                f.writelines(lines)
            after = run(root)
        self.assertEqual(after.returncode, 1)
        new = [line for line in after.stdout.splitlines()
               if line not in before.stdout.splitlines() and not line.startswith("layercheck:")]
        self.assertEqual(len(new), 1, new)
        self.assertTrue(new[0].startswith(f'{victim}:2: "platform/ui/button.h" (platform/ui): '
                                          "platform/engine may include only itself"), new[0])


class TableTest(unittest.TestCase):
    def test_bad_tables_are_refused(self):
        cases = [
            ("a : b\nb : a\n", "cycle"),
            ("a : nowhere\n", "no layer"),
            ("a :\na : \n", "named twice"),
            ("a b\n", "no ':'"),
            ("tests : *\na : tests\n", "may include anything"),
        ]
        for text, message in cases:
            with self.subTest(table=text), tempfile.TemporaryDirectory() as root:
                write(root, "layers.txt", text)
                result = run(root, os.path.join(root, "layers.txt"))
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
