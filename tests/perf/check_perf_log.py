#!/usr/bin/env python3
"""Runs the game headless in a development build and reads its performance log with Python's
csv module: a header of 17 fields, sample rows of 17 and event rows of 6.
    check_perf_log.py LINKBATTLE OUTDIR"""
import csv
import glob
import os
import shutil
import subprocess
import sys

exe, out = sys.argv[1], sys.argv[2]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
subprocess.run([exe, "--headless", "--frames", "400", "--data-dir", out, "--ntp-servers", "127.0.0.1:9"], check=True)
logs = glob.glob(os.path.join(out, "PerfLogs", "perf_*_*.csv"))
assert len(logs) == 1, logs
with open(logs[0], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
header, body = rows[0], rows[1:]
assert len(header) == 17 and header[0] == "tag" and header[-1] == "pr_gpu_ns", header
samples = [r for r in body if r[0] == "S"]
events = [r for r in body if r[0] == "E"]
assert len(samples) + len(events) == len(body), "every row is a sample or an event"
assert len(samples) >= 12, f"400 frames of 1/60 s give a row every half second, got {len(samples)}"
assert all(len(r) == 17 for r in samples), [r for r in samples if len(r) != 17]
assert events and all(len(r) == 6 for r in events), events
for r in samples:
    float(r[1]), int(r[2]), float(r[4]), float(r[10])
print(f"{os.path.basename(logs[0])}: {len(samples)} sample rows, {len(events)} event rows")
