#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer script's rooms of platform/: small trees of includes, each checked by the script.

Usage: include_layers_test.py SCRIPT
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# (the file, the header it includes, whether the script must refuse it)
CASES = [
    # Back ends include the shared rooms and themselves, never each other nor opening/.
    ("platform/window/window_keys.cpp", "platform/terminal/key_decoder.h", True),
    ("platform/terminal/terminal_backend.cpp", "platform/window/window_keys.h", True),
    ("platform/web/web_backend.cpp", "platform/headless/headless_backend.h", True),
    ("platform/headless/headless_backend.cpp", "platform/web/web_keys.h", True),
    ("platform/newroom/thing.cpp", "platform/terminal/screen_text.h", True),
    # The online room wraps any back end through the shared interface alone, and knows
    # nothing of the game record.
    ("platform/online/host_backend.cpp", "platform/shared/backend.h", False),
    ("platform/online/host_backend.cpp", "platform/online/frame_codec.h", False),
    ("platform/online/host_backend.cpp", "platform/terminal/terminal_platform.h", True),
    ("platform/online/host_backend.cpp", "platform/headless/headless_backend.h", True),
    ("platform/online/host_backend.cpp", "core/game_state.h", True),
    ("platform/web/web_backend.cpp", "platform/online/host_backend.h", True),
    ("app/main.cpp", "platform/online/online_platform.h", False),
    ("platform/window/window_backend.cpp", "platform/terminal/terminal_platform.h", True),
    ("platform/window/module_entry.cpp", "platform/opening/window_module.h", True),
    ("platform/terminal/terminal_backend.cpp", "platform/audio/speaker.h", False),
    ("platform/window/window_backend.h", "platform/audio/speaker.h", False),
    ("platform/web/web_backend.cpp", "platform/shared/keys.h", False),
    ("platform/headless/headless_backend.cpp", "platform/shared/utf8.h", False),
    ("platform/window/window_backend.cpp", "platform/window/window_keys.h", False),
    ("platform/window/window_backend.cpp", "platform/terminal/signals.h", True),
    ("platform/window/window_backend.cpp", "platform/shared/signals.h", False),
    # The shared rooms include each other, never a back end nor opening/.
    ("platform/audio/speaker.cpp", "platform/terminal/signals.h", True),
    ("platform/shared/keys.cpp", "platform/window/window_keys.h", True),
    ("platform/shared/backend.h", "platform/opening/platform_choice.h", True),
    ("platform/shared/key_buffer.cpp", "platform/audio/speaker.h", False),
    ("platform/audio/speaker.h", "platform/shared/backend.h", False),
    # opening/ reaches a back end through its opener header alone.
    ("platform/opening/platform_choice.cpp", "platform/terminal/terminal_platform.h", False),
    ("platform/opening/module_entry.cpp", "platform/window/window_platform.h", False),
    ("platform/opening/platform_choice.cpp", "platform/shared/platform_options.h", False),
    ("platform/opening/platform_choice.cpp", "platform/terminal/key_decoder.h", True),
    ("platform/opening/module_entry.cpp", "platform/window/window_backend.h", True),
    ("platform/opening/module_entry.cpp", "platform/web/window_platform.h", True),
    # No source file lies directly in platform/.
    ("platform/keys.cpp", "platform/shared/keys.h", True),
    # The game sees the shared rooms alone; app/ opens the back end.
    ("console/console.cpp", "platform/shared/keys.h", False),
    ("console/console.cpp", "platform/terminal/key_decoder.h", True),
    ("turn/play_game.cpp", "platform/opening/platform_choice.h", True),
    ("app/main.cpp", "platform/opening/platform_choice.h", False),
    ("console/answers.h", "core/game.h", True),
    ("core/game.h", "console/console.h", False),
    ("core/game.h", "display/layout.h", True),
    ("core/board_tables.cpp", "core/picture_tables.h", False),
    ("display/holdings.h", "core/game.h", False),
    ("display/layout.h", "finance/debts.h", True),
    ("finance/debts.cpp", "display/holdings.h", False),
    ("squares/rent.cpp", "finance/debts.h", False),
    ("squares/rent.cpp", "movement/dice.h", False),
    ("movement/dice.cpp", "squares/rent.h", True),
    ("finance/debts.cpp", "movement/jail.h", True),
    ("building/houses.cpp", "finance/debts.h", True),
    ("finance/raise_steps.cpp", "building/houses.h", False),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        pathlib.Path(root, "platform").mkdir()  # the script refuses a tree that is not the game's
        for name, target in tree:
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            with path.open("a", encoding="utf-8") as f:
                f.write(f'#include "{target}"\n')
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class Rooms(unittest.TestCase):
    def test_each_include_alone(self):
        for name, target, refused in CASES:
            with self.subTest(file=name, includes=target):
                result = run([(name, target)])
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                if refused and name.count("/") == 1 and name.startswith("platform/"):
                    self.assertIn(f"{name}: lies directly in platform/", result.stderr)
                elif refused:
                    self.assertIn(f"{name}:1: includes {target}", result.stderr)

    def test_the_rooms_seen_are_listed(self):
        result = run([("platform/web/web_backend.cpp", "platform/shared/keys.h"),
                      ("platform/terminal/terminal_backend.cpp", "platform/audio/speaker.h"),
                      ("platform/opening/platform_choice.cpp", "platform/terminal/terminal_platform.h")])
        self.assertEqual(result.returncode, 0, result.stderr)
        for line in ("web/ ", "-> shared/ (shared) 1", "terminal/ ", "-> audio/ (shared) 1",
                     "opening/ (opening) -> terminal/ 1"):
            self.assertIn(line, result.stdout)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
