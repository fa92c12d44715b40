"""What the command-line tests share: the program under test and checks that collect their failures."""
import sys

QUARRO = sys.argv[1]
failures = []


def check(condition, message):
    """Records a failed check and goes on, so one run reports every problem it finds."""
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def finish(what):
    """Exits 1 when a check failed, else says that all passed."""
    if failures:
        sys.exit(f"{what}: {len(failures)} check(s) failed")
    print(f"{what}: all checks passed")
