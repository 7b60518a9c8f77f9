"""Work on several threads with the GIL released: the same result for any
number of threads, the same error, other Python threads free to run, and a
long call that stops on Ctrl-C."""

import _thread
import signal
import sys
import threading
import time

import numpy as np
import pytest

import mafc

# Long enough to span several blocks of work on every thread.
D = np.linspace(-3.0, 9.0, 1500)


@pytest.mark.parametrize("model", ["precise", "window"])
def test_any_number_of_threads_gives_the_same_bits(model):
    k = np.where(np.arange(D.size) % 7 == 0, 1, 3)  # every 7th K is bad
    one = mafc.pc(k, D, model, errors="nan", threads=1)
    assert np.isnan(one).sum() == (D.size + 6) // 7
    for threads in (2, 3, None):
        many = mafc.pc(k, D, model, errors="nan", threads=threads)
        assert np.array_equal(one, many, equal_nan=True), threads
        assert one.tobytes() == many.tobytes()
    pc = mafc.pc(4, D[::3], model, threads=1)
    inside = pc[(pc > 0.3) & (pc < 0.999)]
    assert np.array_equal(mafc.dprime(4, inside, model, threads=1),
                          mafc.dprime(4, inside, model, threads=2))


@pytest.mark.parametrize("threads", [1, 2, 3])
def test_the_first_bad_element_is_reported_whatever_the_threads(threads):
    k = np.full(30000, 2)
    k[[29000, 14000, 7000]] = [-3, -2, -1]
    for _ in range(3):
        with pytest.raises(ValueError) as raised:
            mafc.pc(k, 0.7, threads=threads)
        assert str(raised.value).startswith("K = -1 ")
        assert raised.value.__notes__ == ["(at index (7000,) of the broadcast inputs)"]


def test_other_python_threads_run_during_a_call():
    # With a very long switch interval the interpreter never takes the GIL from
    # a thread that holds it: the main thread can run while the worker is in
    # mafc.pc only if mafc.pc let go of the GIL.
    started, finished = threading.Event(), threading.Event()
    seen = {}

    def worker():
        started.set()
        mafc.pc(3, np.linspace(-2, 6, 3000), "window", threads=1)
        finished.set()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        thread = threading.Thread(target=worker)
        thread.start()
        started.wait()
        # The main thread holds the GIL again here.
        seen["inside"] = not finished.is_set()
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert seen["inside"], "the main thread could not run while mafc.pc computed"


class Interrupted(Exception):
    pass


def test_a_long_call_stops_on_ctrl_c():
    # Ten minutes of work or more on one thread: the call must give up soon after
    # the (simulated) Ctrl-C, or CTest's timeout ends the test.
    def handler(signum, frame):
        raise Interrupted

    previous = signal.signal(signal.SIGINT, handler)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    try:
        timer.start()
        with pytest.raises(Interrupted):
            mafc.pc(3, np.linspace(-2, 6, 2_000_000), "window", threads=1)
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, previous)


def test_a_call_of_few_slow_elements_stops_on_ctrl_c():
    # Match-to-sample at K = 400: about a second per estimate, 64 of them.
    # Blocks of 256 elements made the whole call one block that no Ctrl-C
    # could stop before its end; blocks now start at one element.
    def handler(signum, frame):
        raise Interrupted

    previous = signal.signal(signal.SIGINT, handler)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    try:
        timer.start()
        started = time.monotonic()
        with pytest.raises(Interrupted):
            mafc.estimate(correct=[30] * 64, trials=[60] * 64, k=400, task="match-to-sample",
                          threads=2)
        # Far below the 30 s or more that finishing the call takes.
        assert time.monotonic() - started < 10
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, previous)


def test_a_single_long_call_stops_inside_on_ctrl_c():
    # One comparison of 30 groups at K = 500 on match-to-sample: seconds of
    # work in one call, no elements to stop between.  The library asks to
    # stop inside its integrals, so the call gives up soon after the Ctrl-C.
    def handler(signum, frame):
        raise Interrupted

    previous = signal.signal(signal.SIGINT, handler)
    timer = threading.Timer(0.3, _thread.interrupt_main)
    try:
        timer.start()
        started = time.monotonic()
        with pytest.raises(Interrupted):
            mafc.compare(correct=[10 + i for i in range(30)], trials=[60] * 30, k=500,
                         task="match-to-sample")
        # Far below the 9 s or more that finishing the call takes.
        assert time.monotonic() - started < 5
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, previous)
    # The library is whole afterwards: the same call's first group answers.
    assert mafc.estimate(correct=10, trials=60, k=500, task="match-to-sample").pc > 0
