"""The GIL is released while a problem is analysed: threads analyse at the
same time, and give the results of one thread bit for bit."""

import threading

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
