# Starts the screen reader with its debug log written a line at a time, so that a check can wait
# for a sentence as soon as it is spoken, and with its speech on but no speech server to speak
# through: every sentence it would speak is logged, none is heard. The reader itself is run
# unchanged.
import builtins
import runpy
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def open_by_lines(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_by_lines
# The speech server's client cannot be loaded, so none is started.
sys.modules["speechd"] = None
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
