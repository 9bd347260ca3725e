# SPDX-License-Identifier: MIT
"""What the end-to-end drivers share: the case list ctest reads at configure time, and
the run of one case."""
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


def run_case(cases, name, fixture, close, failure):
    """Runs case name on fixture, then close(); prints how it went and returns the exit
    status ctest reads: 0 passed, 1 failed by failure."""
    try:
        cases[name](fixture)
    except failure as e:
        print("FAILED %s: %s" % (name, e), file=sys.stderr)
        return 1
    finally:
        close()
    print("passed %s" % name)
    return 0
