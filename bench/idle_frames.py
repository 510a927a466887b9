#!/usr/bin/env python3
"""Frames on demand, measured in a real window: the app under Xvfb (its own X server on a free
display), the gallery and the painting screen each left alone for SECONDS, then a brush stroke
drawn on the painting screen for SECONDS (the pointer held down and circling over the picture,
60 moves a second, through the XTEST extension), and, as the plain reference in the same run,
the same two idle screens with every frame drawn (VELURIM_EVERY_FRAME=1, the loop as it was).

For each case: frames presented a second (the app writes the moment of every present into
VELURIM_FRAME_LOG) and CPU seconds a second of the app's process (user + system, all threads,
from /proc). The Chromium half is bench/idle_frames_web.js (web/test/run.sh BUILD --bench-idle).

  python3 bench/idle_frames.py [--app build/app/velurim] [--seconds 10] [--settle 4]
"""
import argparse
import ctypes
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf('SC_CLK_TCK')
SCREEN_W, SCREEN_H = 1280, 1024
WIN_W, WIN_H = 540, 960


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def presents_between(log, t0, t1):
    with open(log) as f:
        return sum(1 for line in f if line.strip() and t0 <= float(line) < t1)


class Pointer:
    """The X server's pointer through XTEST, as a mouse would move it."""

    def __init__(self, display):
        x11 = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit('cannot open display ' + display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        self.button(True)
        time.sleep(0.08)
        self.button(False)
        time.sleep(0.8)


# The window is centred on the screen (no window manager); points are given in its pixels.
WIN_X, WIN_Y = (SCREEN_W - WIN_W) // 2, (SCREEN_H - WIN_H) // 2
# At the simple level on a 540 x 960 window: the tools button, then the brush in its menu.
CHOOSE_BRUSH = [(50, 790), (120, 900)]


def run_case(app, display, args_extra, seconds, settle, env_extra, stroke=None):
    work = tempfile.mkdtemp(prefix='velurim-idle-')
    log = os.path.join(work, 'frames.log')
    env = dict(os.environ, DISPLAY=display, VELURIM_FRAME_LOG=log, VELURIM_QUIET='1',
               SDL_AUDIODRIVER='dummy', **env_extra)
    cmd = [app, '--data-dir', os.path.join(work, 'data'), '--window', f'{WIN_W}x{WIN_H}',
           '--desktop'] + args_extra
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if proc.poll() is not None:
            raise SystemExit('the app ended early: ' + ' '.join(cmd))
        if stroke:
            for x, y in CHOOSE_BRUSH:
                stroke.click(WIN_X + x, WIN_Y + y)
            time.sleep(1.0)
            stroke.move(SCREEN_W / 2, SCREEN_H / 2)
            time.sleep(0.2)
            stroke.button(True)
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        if stroke:
            # Circles of 120 px round the middle of the window (the picture), 60 moves a second.
            n = int(seconds * 60)
            for i in range(n):
                a = 2 * math.pi * i / 90
                stroke.move(SCREEN_W / 2 + 120 * math.cos(a), SCREEN_H / 2 + 120 * math.sin(a))
                time.sleep(max(0.0, t0 + (i + 1) / 60 - time.monotonic()))
        else:
            time.sleep(seconds)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        if stroke:
            stroke.button(False)
        time.sleep(0.3)
        frames = presents_between(log, t0, t1)
        return frames / (t1 - t0), (c1 - c0) / (t1 - t0)
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--app', default='build/app/velurim')
    p.add_argument('--seconds', type=float, default=10)
    p.add_argument('--settle', type=float, default=4)
    a = p.parse_args()
    if not shutil.which('Xvfb'):
        raise SystemExit('no Xvfb')
    number = 140 + os.getpid() % 50
    display = f':{number}'
    xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', f'{SCREEN_W}x{SCREEN_H}x24',
                             '-nolisten', 'tcp'], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        pointer = Pointer(display)
        gallery = ['--scene', 'ChooseImage']
        paint = ['--paint', 'trelvo00', '--level', '1']  # the simple level: it has the brush
        every = {'VELURIM_EVERY_FRAME': '1'}
        cases = [
            ('gallery, untouched', gallery, {}, None),
            ('painting screen, untouched', paint, {}, None),
            ('painting screen, a brush stroke', paint, {}, pointer),
            ('reference (every frame): gallery, untouched', gallery, every, None),
            ('reference (every frame): painting screen, untouched', paint, every, None),
            ('reference (every frame): painting screen, a brush stroke', paint, every, pointer),
        ]
        print(f'{"case":58} {"frames/s":>9} {"CPU s/s":>8}')
        for name, extra, env, stroke in cases:
            fps, cpu = run_case(a.app, display, extra, a.seconds, a.settle, env, stroke)
            print(f'{name:58} {fps:9.2f} {cpu:8.4f}', flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == '__main__':
    sys.exit(main())
