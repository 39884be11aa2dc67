"""The GIL is released while a problem is analysed: threads analyse at the
same time, and give the results of one thread bit for bit."""

import threading

import numpy as np

import korvan
from conftest import dual_wheel, same_results

# Enough calls for two threads to meet inside the analysis many times over
# when the GIL is released; with the GIL held they never can.
MOST_CALLS = 3000


def test_two_threads_are_inside_the_analysis_at_once():
    problems = [dual_wheel(3.0 + 0.5 * i) for i in range(8)]
    serial = [korvan.analyse(p) for p in problems]
    korvan._korvan._reset_concurrency_for_tests()
    found = {}
    mismatches = []

    def analyse(worker: int):
        for call in range(MOST_CALLS):
            i = (call + worker) % len(problems)
            result = korvan.analyse(problems[i])
            if not same_results(result, serial[i]):
                mismatches.append((worker, i))
            if korvan._korvan._concurrency_for_tests()[1] >= 2 and call >= 50:
                break
        found[worker] = call + 1

    threads = [threading.Thread(target=analyse, args=(worker,)) for worker in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    inside, most = korvan._korvan._concurrency_for_tests()
    assert inside == 0
    assert most == 2, f"the two threads never ran inside the analysis at once ({found} calls)"
    assert mismatches == []


def test_threads_sharing_an_analyser_take_turns():
    # One Analyser serves one thread at a time: shared by four, each of its
    # results is still that of one thread alone.
    problems = [dual_wheel(3.0 + 0.5 * i) for i in range(6)]
    analyser = korvan.Analyser(korvan.AnalysisMode.ACCURATE, tolerance=1e-6)
    alone = [analyser.analyse(p) for p in problems]
    found = [[] for _ in range(4)]

    def analyse(worker: int):
        found[worker] = [analyser.analyse(p) for p in problems for _ in range(3)]

    threads = [threading.Thread(target=analyse, args=(worker,)) for worker in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for results in found:
        assert all(same_results(r, alone[i // 3]) for i, r in enumerate(results))
    assert alone[0].mode is korvan.AnalysisMode.ACCURATE and alone[0].tolerance == 1e-6
    assert np.isfinite(alone[0].estimated_relative_error).all()
