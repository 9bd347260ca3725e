# SPDX-License-Identifier: MIT
"""The case list of an end-to-end driver, which ctest reads at configure time."""
import sys


def listed_cases(namespace, cases):
    """The names of the cases, in their order; exits with the names of any case written in
    the driver (a case_* function of its namespace) that cases leaves out, so that ctest
    runs every one."""
    written = sorted(name for name, f in namespace.items() if name.startswith("case_") and callable(f))
    listed = {f.__name__ for f in cases.values()}
    left_out = [name for name in written if name not in listed]
    if left_out:
        sys.exit("cases written but not in CASES: " + ", ".join(left_out))
    return list(cases)
