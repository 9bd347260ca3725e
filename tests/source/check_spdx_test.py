#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The SPDX checker on a small tree: what it counts as a source, where --add puts the line
(after a #! line, in each language's comment), that a second --add changes nothing, and
that the check then passes.

Usage: check_spdx_test.py CHECK_SPDX_PY
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else None
LINE = "SPDX-License-Identifier: MIT"

TREE = {
    "LICENSE": "MIT License\n\nCopyright (c) 2026 The ESTATIUM developers\n",
    "README.md": "<!-- " + LINE + " -->\n# A game\n",
    "CMakeLists.txt": "project(x)\n",
    "app/main.cpp": "// The program.\nint main() {}\n",
    "app/version.h.in": "#pragma once\n",
    "app/exports.map": "{ local: *; };\n",
    "run": "#!/usr/bin/env bash\necho run\n",
    "tool.py": "#!/usr/bin/env python3\n\"\"\"A tool.\"\"\"\n",
    "web/page.html": "<p>x</p>\n",
    "web/shell.js": "// " + LINE + "\nconsole.log(1);\n",
    "notes.txt": "not a source\n",
    "tests/golden/title.txt": "E S T A T I U M\n",
    "build/ci/generated.cpp": "int generated;\n",
}


def run(*args):
    return subprocess.run([sys.executable, CHECKER, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True)


class CheckSpdx(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        for name, text in TREE.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)

    def tearDown(self):
        self.dir.cleanup()

    def text(self, name):
        return (self.root / name).read_text()

    def test_lists_every_source_without_the_line(self):
        r = run(str(self.root))
        self.assertEqual(r.returncode, 1)
        listed = sorted(line.rsplit(" ", 1)[-1] for line in r.stderr.splitlines() if line.startswith("no SPDX"))
        self.assertEqual(listed, ["CMakeLists.txt", "app/exports.map", "app/main.cpp", "app/version.h.in", "run",
                                  "tool.py", "web/page.html"])

    def test_add_puts_the_line_in_each_language_once(self):
        self.assertEqual(run("--add", str(self.root)).returncode, 0)
        self.assertEqual(self.text("app/main.cpp"), "// " + LINE + "\n// The program.\nint main() {}\n")
        self.assertEqual(self.text("CMakeLists.txt"), "# " + LINE + "\nproject(x)\n")
        self.assertEqual(self.text("app/version.h.in"), "// " + LINE + "\n#pragma once\n")
        self.assertEqual(self.text("app/exports.map"), "/* " + LINE + " */\n{ local: *; };\n")
        self.assertEqual(self.text("run"), "#!/usr/bin/env bash\n# " + LINE + "\necho run\n")
        self.assertEqual(self.text("tool.py"), "#!/usr/bin/env python3\n# " + LINE + "\n\"\"\"A tool.\"\"\"\n")
        self.assertEqual(self.text("web/page.html"), "<!-- " + LINE + " -->\n<p>x</p>\n")
        for untouched in ("web/shell.js", "notes.txt", "tests/golden/title.txt", "build/ci/generated.cpp"):
            self.assertEqual(self.text(untouched), TREE[untouched], untouched)
        before = {name: self.text(name) for name in TREE}
        self.assertEqual(run("--add", str(self.root)).returncode, 0)
        self.assertEqual({name: self.text(name) for name in TREE}, before, "a second --add changed files")
        r = run(str(self.root))
        self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_a_line_further_down_is_not_in_the_header(self):
        run("--add", str(self.root))
        (self.root / "app/main.cpp").write_text("//\n//\n//\n//\n//\n//\n// " + LINE + "\n")
        r = run(str(self.root))
        self.assertEqual(r.returncode, 1)
        self.assertIn("app/main.cpp", r.stderr)

    def test_readme_and_licence_are_checked(self):
        run("--add", str(self.root))
        (self.root / "README.md").write_text("# A game\n")
        self.assertIn("README.md", run(str(self.root)).stderr)
        (self.root / "README.md").write_text("<!-- " + LINE + " -->\n")
        (self.root / "LICENSE").write_text("All rights reserved.\n")
        r = run(str(self.root))
        self.assertEqual(r.returncode, 1)
        self.assertIn("LICENSE", r.stderr)


if __name__ == "__main__":
    unittest.main()
