"""Wall-time measurement shared by the benchmarks."""

import time


def best_time(repeat, function, *args):
    """The shortest of `repeat` runs of `function(*args)`, in seconds, and the result of the last."""
    best, result = float("inf"), None
    for _ in range(repeat):
        result = None  # the previous result is released outside the timing
        start = time.perf_counter()
        result = function(*args)
        best = min(best, time.perf_counter() - start)
    return best, result
