#!/usr/bin/env python3
"""A stand-in Gomocup brain for the match runner's tests: it keeps the board
from BEGIN, BOARD and TURN and answers with the first free point in reading
order, or misbehaves as its argument says:
  scan          the first free point (the default)
  crash         exits when asked for a move
  garbage       answers a move request with an ERROR line
  occupied      answers with the first stone on the board (or 0,0 twice)
  offboard      answers 99,99
  silent        never answers a move request
  slow MS       waits MS milliseconds before each answer
A file named by the FAKE_BRAIN_LOG environment variable gets every line read."""
import os
import sys
import time

mode = sys.argv[1] if len(sys.argv) > 1 else "scan"
delay = int(sys.argv[2]) / 1000.0 if mode == "slow" else 0.0
log = open(os.environ["FAKE_BRAIN_LOG"], "a") if os.environ.get("FAKE_BRAIN_LOG") else None
size, stones, in_board = 15, [], False


def answer():
    if mode == "crash":
        sys.exit(3)
    if mode == "silent":
        return None
    if mode == "garbage":
        return "ERROR not today"
    if mode == "offboard":
        return "99,99"
    if mode == "occupied":
        return "%d,%d" % stones[0] if stones else "0,0"
    time.sleep(delay)
    taken = set(stones)
    for y in range(size):
        for x in range(size):
            if (x, y) not in taken:
                stones.append((x, y))
                return "%d,%d" % (x, y)
    return "ERROR full"


def reply(text):
    if text is not None:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


for raw in sys.stdin:
    line = raw.strip()
    if log:
        log.write(line + "\n")
        log.flush()
    word = line.split(" ", 1)[0].upper()
    if in_board:
        if word == "DONE":
            in_board = False
            reply(answer())
        else:
            stones.append(tuple(int(v) for v in line.split(",")[:2]))
    elif word == "START":
        size, stones = int(line.split()[1]), []
        print("MESSAGE a comment the runner must skip")
        reply("OK")
    elif word == "BEGIN":
        reply(answer())
    elif word == "BOARD":
        stones, in_board = [], True
    elif word == "TURN":
        stones.append(tuple(int(v) for v in line.split()[1].split(",")))
        reply(answer())
    elif word == "END":
        break
