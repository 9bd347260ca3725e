#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The link checker on a small tree of Markdown files: links that lead somewhere pass
(files, folders, pictures, headings spelled as their anchors, a repeated heading, a link
whose text runs over two lines, a bare #anchor), and each kind of broken link is named with
its file and line; links in code and links to other sites are left alone.

Usage: check_doc_links_test.py CHECK_DOC_LINKS_PY
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else None

GUIDE = """# Playing

## The `ESTAT.DAT` file, saved

## In a browser

### Notes

## In a window

### Notes
"""

GOOD = """# A game

![The screen](docs/screen.png) and the [licence](LICENSE), the [docs](docs/).
See [the saved file](docs/guide.md#the-estatdat-file-saved), [the browser's
notes](docs/guide.md#notes) and [the window's notes](docs/guide.md#notes-1).
Up to [the top](#a-game), or [the site](https://example.org/#nowhere).

```sh
cat [not a link](missing.md)
```

Inline code is no link either: `[x](missing.md)`.
"""


def run(root):
    return subprocess.run([sys.executable, CHECKER, str(root)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True)


class CheckDocLinks(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        (self.root / "docs").mkdir()
        (self.root / "docs" / "guide.md").write_text(GUIDE)
        (self.root / "docs" / "screen.png").write_bytes(b"\x89PNG")
        (self.root / "LICENSE").write_text("MIT License\n")
        (self.root / "README.md").write_text(GOOD)

    def tearDown(self):
        self.tmp.cleanup()

    def test_links_that_lead_somewhere_pass(self):
        result = run(self.root)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_each_broken_link_is_named_with_its_line(self):
        cases = [
            ("[gone](docs/moved.md)", "README.md:14: docs/moved.md: no such file"),
            ("[old place](docs/guide.md#saving)", "README.md:14: docs/guide.md#saving: no heading with that anchor"),
            ("[a third](docs/guide.md#notes-2)", "README.md:14: docs/guide.md#notes-2: no heading with that anchor"),
            ("[here](#nowhere)", "README.md:14: #nowhere: no heading with that anchor"),
            ("![pic](docs/shot.png)", "README.md:14: docs/shot.png: no such file"),
            ("[in the\ntext](LICENSE#top)", "README.md:15: LICENSE#top: an anchor in a file that is not Markdown"),
        ]
        for link, fault in cases:
            with self.subTest(link=link):
                (self.root / "README.md").write_text(GOOD + "\n" + link + "\n")
                result = run(self.root)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.splitlines(), [fault])

    def test_a_link_from_a_file_in_a_folder_is_read_from_that_folder(self):
        (self.root / "docs" / "more.md").write_text("[up](../README.md#a-game) [beside](guide.md)\n"
                                                    "[wrong](README.md)\n")
        result = run(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.splitlines(), ["docs/more.md:2: README.md: no such file"])


if __name__ == "__main__":
    unittest.main()
