# SPDX-License-Identifier: GPL-3.0-or-later
"""A small WebDriver client for headless Chromium, from Python's standard
library only, and the page server and browser the web tests start."""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
from pathlib import Path

HERE = Path(__file__).resolve().parent


class WebDriverError(RuntimeError):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until(what, condition, timeout=30.0, interval=0.05):
    """Polls condition() until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class PageServer:
    """tools/web/serve.py on a free port of 127.0.0.1, serving `root`."""

    def __init__(self, root):
        self.process = subprocess.Popen(
            [sys.executable, str(HERE / "serve.py"), "--root", str(root), "--port", "0", "--quiet"],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "http://" not in line:
            self.stop()
            raise RuntimeError("the page server did not start")
        self.address = line.split("served at ", 1)[1].strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.process.stdout.close()


class Browser:
    """Headless Chromium through chromedriver, with its own profile folder
    (kept across reloads, so the page's storage is too). A browser given
    the `profile` of an earlier one is that browser restarted; the folder is
    then left to its first owner to remove."""

    def __init__(self, chromium=None, chromedriver=None, profile=None):
        chromium = chromium or shutil.which("chromium") or "/usr/bin/chromium"
        chromedriver = chromedriver or shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.owns_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="story-stars-browser-")
        port = free_port()
        self.log = open(os.path.join(self.profile, "chromedriver.log"), "a")
        self.driver = subprocess.Popen([chromedriver, f"--port={port}"], stdout=self.log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{port}"
        wait_until("chromedriver", self._ready, timeout=20)
        arguments = [
            "--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--user-data-dir={self.profile}/profile",
            # The profile holds everything the browser keeps, its cache too.
            f"--disk-cache-dir={self.profile}/cache",
            # Browsers hold sound back until the first touch; so does this one.
            "--autoplay-policy=document-user-activation-required",
            # WebGL without a graphics processor.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--metrics-recording-only",
        ]
        answer = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": chromium, "args": arguments},
            "goog:loggingPrefs": {"browser": "ALL"},
        }}})
        self.session = answer["sessionId"]

    def _ready(self):
        try:
            return self._call("GET", "/status")["ready"]
        except (OSError, WebDriverError):
            return False

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                answer = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as error:
            detail = json.loads(error.read() or b"{}").get("value", {})
            raise WebDriverError(f"{method} {path}: {detail.get('error')}: {detail.get('message', '')[:400]}") from None
        return answer.get("value", answer) if path != "/session" else answer["value"]

    def command(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, address):
        self.command("POST", "/url", {"url": address})

    def close_tab_for_new(self):
        """Closes the page's tab at once, as a person does, and goes on in a new tab of the same browser."""
        fresh = self.command("POST", "/window/new", {"type": "tab"})["handle"]
        self.command("DELETE", "/window")
        self.command("POST", "/window", {"handle": fresh})

    def reload(self):
        self.command("POST", "/refresh", {})

    def run(self, script, *args):
        """Runs a function body in the page and returns its value."""
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def cdp(self, command, **params):
        return self.command("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def screenshot(self, file):
        Path(file).write_bytes(base64.b64decode(self.command("GET", "/screenshot")))

    def console(self):
        try:
            return self.command("POST", "/se/log", {"type": "browser"})
        except WebDriverError:
            return []

    def device(self, width, height, scale, mobile=True):
        """The viewport of a device in CSS pixels at `scale` pixels each."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                 mobile=mobile, screenOrientation={"type": "portraitPrimary" if height > width else "landscapePrimary",
                                                   "angle": 0 if height > width else 90})
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)

    def tap(self, x, y, kind="touch"):
        """A press and a release at a point of the viewport, as a finger (or a mouse) does."""
        self.command("POST", "/actions", {"actions": [{
            "type": "pointer", "id": kind, "parameters": {"pointerType": kind},
            "actions": [
                {"type": "pointerMove", "duration": 0, "x": int(round(x)), "y": int(round(y)), "origin": "viewport"},
                {"type": "pointerDown", "button": 0},
                {"type": "pause", "duration": 60},
                {"type": "pointerUp", "button": 0},
            ]}]})
        self.command("DELETE", "/actions")

    def flick(self, start, end, duration_ms=100):
        """A finger flicked from `start` to `end` over the canvas at a phone's pace: a touch
        event every 16 ms. (The driver's own pointer actions come about 80 ms apart, slower
        than any finger, so a flick made of them is a slow drag.) Returns once it has lifted."""
        self.command("POST", "/execute/async", {"script": """
            var start = arguments[0], end = arguments[1], duration = arguments[2], done = arguments[3];
            var canvas = Module.canvas, steps = Math.max(2, Math.round(duration / 16)), i = 0;
            var touch = function (x, y) {
                return new Touch({identifier: 7, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                                  screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1});
            };
            var send = function (type, x, y) {
                var t = touch(x, y);
                var lifted = type === 'touchend';
                canvas.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, touches: lifted ? [] : [t],
                                                           targetTouches: lifted ? [] : [t], changedTouches: [t]}));
            };
            send('touchstart', start[0], start[1]);
            var timer = setInterval(function () {
                i++;
                var x = start[0] + (end[0] - start[0]) * i / steps, y = start[1] + (end[1] - start[1]) * i / steps;
                send(i < steps ? 'touchmove' : 'touchend', x, y);
                if (i >= steps) { clearInterval(timer); done(true); }
            }, 16);""", "args": [list(start), list(end), duration_ms]})

    def type_keys(self, text):
        keys = [{"type": kind, "value": key} for key in text for kind in ("keyDown", "keyUp")]
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": keys}]})
        self.command("DELETE", "/actions")

    def quit(self):
        try:
            self.command("DELETE", "")
        except (OSError, WebDriverError):
            pass
        if self.driver.poll() is None:
            self.driver.terminate()
            self.driver.wait(10)
        self.log.close()

    def remove_profile(self):
        if self.owns_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
