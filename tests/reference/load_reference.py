#!/usr/bin/env python3
"""Expected repetitions of the load test for the simulated unit's encoder scripts.

Run by hand through make_load_reference.sh; it prints the C++ tables that load_reference.inc
holds. For each script it computes, with numpy, the encoder word of every frame the simulated
unit sends at 100 frames a second (linear between the script's points), then follows the words
with the repetition rules of the load test written out here on their own, and prints every
repetition's figures and the endurance set's average power m g sum(D) / T.
"""
import os

import numpy as np

G = 9.81
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "unitsim", "scripts")


def words(script):
    """The encoder words of every frame of one fast pass of a script."""
    duration, times, values = None, [], []
    with open(os.path.join(SCRIPTS, script)) as f:
        for line in f:
            line = line.split("#")[0].split()
            if not line:
                continue
            if line[0] == "duration":
                duration = float(line[1])
            elif line[0] == "signal" and line[1] == "encoder":
                for point in line[2:]:
                    t, v = point.split(":")
                    times.append(float(t))
                    values.append(float(v))
    count = 0
    while count / 100.0 < duration:
        count += 1
    t = np.arange(count) / 100.0
    return (np.rint(np.interp(t, times, values)).astype(np.int64) & 0xFFFF).tolist()


class LoadTest:
    """The repetition rules of test types 1 (concentric), 2 (eccentric-concentric) and 3
    (endurance), followed frame by frame."""

    def __init__(self, kind, ticks_per_metre, mass, filter_cm=10, lower_pos=0.0, endurance=None):
        self.kind, self.tpm, self.mass, self.filter, self.lower_pos = kind, ticks_per_metre, mass, filter_cm, lower_pos
        self.previous_word = self.position = self.phase = self.previous_phase = 0
        self.phase_n = self.total_n = self.direction = self.peak = self.peak_n = 0
        self.top = self.descent = self.ecc_d = self.ecc_t = 0.0
        self.lift_start_n = 0
        self.lift_ready = self.lowering_closed = self.endurance_closed = False
        self.rows = []
        e = endurance or {}
        self.feedback, self.feedback_power = e.get("feedback", False), e.get("feedback_power", 0.0)
        self.terminate, self.terminate_reps = e.get("terminate", False), e.get("terminate_reps", 0)
        self.duration = e.get("duration", 0)
        self.running, self.reps, self.low, self.tot_time, self.displ_acc = True, 0, 0, 0.0, 0.0
        self.finished = False

    def cm(self, counts):
        return counts / (self.tpm / 100.0)

    def repetition(self):
        d = self.cm(self.phase)
        t = self.phase_n / 100.0
        v = d / 100.0 / t
        f = (v / t + G) * self.mass
        return dict(D=d, t=t, AV=v, AF=f, AP=f * v, pV=self.peak / self.tpm * 100.0, tpV=self.peak_n / 100.0)

    def reset_phase(self):
        self.phase = self.phase_n = 0

    def note_peak(self, step):
        if step > self.peak:
            self.peak, self.peak_n = step, self.phase_n

    def frame(self, word):
        step = ((word - self.previous_word + 0x8000) & 0xFFFF) - 0x8000
        self.phase += step
        self.position += step
        self.phase_n += 1
        self.total_n += 1
        lifting, lowering = self.phase > self.previous_phase, self.phase < self.previous_phase
        [None, self.concentric, self.ecc_con, self.endurance][self.kind](step, lifting, lowering)
        self.previous_phase = self.phase
        self.previous_word = word

    def follow_lowering(self):
        position = self.cm(self.position)
        self.descent = self.top - position

    def close_lift(self, needs_peak):
        d = self.cm(self.phase)
        if d > self.filter and (not needs_peak or self.peak_n > 1):
            r = self.repetition()
            r.update(eccD=self.ecc_d, eccT=self.ecc_t)
            self.rows.append(r)

    def turn_upwards(self, step):
        """The lifting sample that ends a lowering is the lift's first, as after standing still."""
        self.phase -= step
        self.phase_n -= 1
        self.close_lowering()
        self.phase, self.phase_n = step, 1

    def close_lowering(self):
        d = self.cm(self.phase)
        if self.kind == 3 and self.phase_n <= 2:
            self.lift_ready = True
        elif abs(d) <= self.filter:
            self.lift_ready = False
        else:
            self.lift_ready, self.ecc_t, self.ecc_d = True, self.phase_n / 100.0, d

    def concentric(self, step, lifting, lowering):
        if lowering:
            if self.direction != 2:
                self.top = self.cm(self.position)
            self.direction = 2
            if not self.lift_ready:
                self.ecc_d, self.ecc_t = self.descent, 0.0
                self.close_lift(True)
                self.lift_ready = True
            self.follow_lowering()
            self.reset_phase()
            self.peak = 0
        elif lifting:
            self.direction, self.lift_ready = 1, False
            self.note_peak(step)
        else:
            if self.direction == 1:
                self.ecc_d, self.ecc_t = self.descent, 0.0
                self.close_lift(True)
            self.direction, self.lift_ready = 0, False
            self.reset_phase()

    def ecc_con(self, step, lifting, lowering):
        if lifting:
            self.direction = 1
            if not self.lowering_closed:
                self.turn_upwards(step)
                self.lowering_closed = True
            self.note_peak(step)
        elif lowering:
            if self.direction != 2:
                self.top = self.cm(self.position)
            self.direction = 2
            if self.lift_ready:
                self.close_lift(False)
                self.lift_ready = False
                self.reset_phase()
            if self.lowering_closed and not self.lift_ready:
                self.reset_phase()
            self.follow_lowering()
            self.lowering_closed, self.peak = False, 0
        else:
            if self.direction == 1:
                if self.lift_ready:
                    self.close_lift(False)
                    self.lowering_closed = self.lift_ready = False
            elif self.direction == 2 and not self.lowering_closed:
                self.close_lowering()
                self.lowering_closed = True
            self.reset_phase()

    def hold_time(self, samples_of_the_lift=0):
        # the set's time starts with its first counted repetition, whose first sample is its first
        if self.reps == 0:
            self.total_n = samples_of_the_lift

    def endurance(self, step, lifting, lowering):
        if lifting:
            self.direction = 1
            if not self.lowering_closed:
                self.turn_upwards(step)
                self.lowering_closed = True
                self.hold_time(1)
                self.lift_start_n = self.total_n - 1
            self.note_peak(step)
            self.endurance_closed = False
        elif lowering:
            self.direction = 2
            if not self.endurance_closed:
                self.close_endurance()
                self.lift_ready = False
                self.reset_phase()
                self.endurance_closed = True
            if self.lowering_closed and not self.lift_ready:
                self.reset_phase()
            self.lowering_closed, self.peak = False, 0
        else:
            if self.direction == 1:
                if self.lift_ready:
                    self.close_endurance()
                    self.lowering_closed = self.lift_ready = False
            elif self.direction == 2 and not self.lowering_closed:
                self.close_lowering()
                self.hold_time()
                self.lift_start_n = self.total_n
                self.endurance_closed = False
            self.hold_time()
            self.reset_phase()

    def close_endurance(self):
        if not self.running:
            return
        if self.duration:
            # the set duration is checked against the time the lift began, instead of low power
            if self.lift_start_n / 100.0 > self.duration:
                self.running, self.finished = False, self.reps > 0
                return
        elif self.terminate and self.low >= self.terminate_reps:
            self.running, self.finished = False, self.reps > 0
            return
        self.tot_time = self.total_n / 100.0
        d = self.cm(self.phase)
        if d <= self.filter:
            return
        self.reps += 1
        r = self.repetition()
        self.displ_acc += d
        if self.feedback:
            if r["AP"] < self.feedback_power:
                self.low += 1
            else:
                self.low = 0
        if self.reps == 1:
            self.ecc_d = self.ecc_t = 0.0
        r.update(eccD=self.ecc_d, eccT=self.ecc_t, TIME=self.lift_start_n / 100.0, REP=self.reps)
        self.rows.append(r)

    def total_average_power(self):
        return self.displ_acc / 100.0 * self.mass * G / self.tot_time if self.tot_time else 0.0


def d(x):
    return repr(float(x))


CASES = [
    ("Concentric", "encoder_concentric.txt", 1, {}, 5000),
    ("EccentricConcentric", "encoder_ecc_con.txt", 2, {}, 5000),
    ("Endurance", "encoder_endurance.txt", 3, dict(feedback=True, feedback_power=800.0, terminate=True, terminate_reps=2),
     5000),
    ("TwoLoads", "encoder_two_loads.txt", 1, {}, 5000),
    ("TimedEndurance", "encoder_endurance_timed.txt", 3, dict(duration=5), 5000),
    ("FineConcentric", "encoder_concentric_fine.txt", 1, {}, 100000),
]

out = ["// Generated by make_load_reference.sh from load_reference.py; do not edit.",
       "// 5000 ticks per metre (the fine concentric lifts: 100,000), 40 kg, DisplFilter 10 cm, LOWERPOS 0.",
       "// Endurance: feedback power 800 W, ended after two low repetitions in a row; the timed endurance",
       "// set: a duration of 5 s.",
       "// {D, t, AV, AF, AP, pV, tpV, eccentric D, eccentric t, start in the set}"]
for name, script, kind, endurance, ticks_per_metre in CASES:
    w = words(script)
    test = LoadTest(kind, ticks_per_metre, 40.0, endurance=endurance)
    for word in w:
        test.frame(word)
    out.append(f"const LoadReferenceCase k{name} = {{\"{script}\", {len(w)}, {{")
    for r in test.rows:
        values = [r["D"], r["t"], r["AV"], r["AF"], r["AP"], r["pV"], r["tpV"], r["eccD"], r["eccT"], r.get("TIME", 0.0)]
        out.append("    {" + ", ".join(d(v) for v in values) + "},")
    out.append(f"}}, {d(test.total_average_power())}, {d(test.tot_time)}, {str(test.finished).lower()}}};")
print("\n".join(out))
