#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays Story Stars in headless Chromium as a child and a parent would:
touches at the places the game drew things, on a phone held upright and
then sideways. It loads the page, starts the sound with the first touch
(which must still choose the reader), plays the first picture level to
the finish card, reloads the page and finds the stars again, switches the
language through the parents' area, restarts the browser and finds both
kept, and finally reloads with the server gone (the offline copy).
Screenshots of the menu, a level and the finish card in both orientations
go to --shots.

    tools/web/browser_test.py --site build/web/site --shots build/web/shots

Exits 0 when every check passed, else 1 naming the first that failed."""

import argparse
import json
import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from webdriver import Browser, PageServer, wait_until  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
CANVAS = "MainScene/Canvas"
# A phone of 1080x2340 pixels: 360x780 CSS pixels at 3 pixels each.
PORTRAIT = (360, 780, 3)
LANDSCAPE = (780, 360, 3)


class Failed(Exception):
    pass


def term(language, key):
    """The text of an interface term in a language ("en", "de"), as its PO file has it."""
    po = (ROOT / f"Resources/Localization/{language}.po").read_text(encoding="utf-8")
    found = re.search(r'msgctxt "' + re.escape(key) + r'"\nmsgid ".*"\nmsgstr "(.*)"', po)
    if not found:
        raise Failed(f"no term {key} in {language}.po")
    return found.group(1)


def check(condition, what):
    if not condition:
        raise Failed(what)
    print(f"ok: {what}", flush=True)


class Game:
    """The page's game, seen through what it drew (Module.storyStars)."""

    def __init__(self, browser, shots=None):
        self.browser = browser
        self.shots = shots

    def wait_started(self):
        wait_until("the first drawn frame", lambda: self.browser.run(
            "return !!(window.Module && Module.storyStarsFirstDrawn);"), timeout=60)

    def describe(self, path):
        return self.browser.run("return Module.storyStars.describe(arguments[0]);", path)

    def rect(self, path):
        return self.browser.run("return Module.storyStars.rect(arguments[0]);", path)

    def shown(self, path):
        description = self.describe(path)
        return bool(description and description["active"])

    def find(self, name, under=CANVAS, shown_only=True):
        """The path of the first object called `name` below `under`, breadth first."""
        queue = [under]
        while queue:
            path = queue.pop(0)
            description = self.describe(path)
            if not description or (shown_only and not description["active"]):
                continue
            for child in description["children"]:
                child_path = f"{path}/{child}"
                if child == name:
                    if not shown_only or self.shown(child_path):
                        return child_path
                queue.append(child_path)
        return None

    def subtree(self, path):
        """Every shown object below `path` with its description."""
        found = []
        queue = [path]
        while queue:
            current = queue.pop(0)
            description = self.describe(current)
            if not description or not description["active"]:
                continue
            found.append((current, description))
            queue.extend(f"{current}/{child}" for child in description["children"])
        return found

    def settle(self):
        """Waits until the game stops drawing (animations over)."""
        last = [-1, time.monotonic()]

        def still():
            draws = self.browser.run("return Module.storyStars.draws();")
            if draws != last[0]:
                last[0], last[1] = draws, time.monotonic()
            return time.monotonic() - last[1] > 0.4

        wait_until("the screen to settle", still, timeout=20)

    def touch(self, path, kind="touch"):
        rect = self.rect(path)
        if not rect:
            raise Failed(f"{path} is not on the screen")
        self.browser.tap(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2, kind)

    def wait_shown(self, path, timeout=15):
        wait_until(f"{path} to show", lambda: self.shown(path), timeout=timeout)

    def stars_on(self, path):
        """How many filled stars are drawn under `path`."""
        return sum(1 for _, d in self.subtree(path) if d.get("picture", "").endswith("Pictures/Star"))


def level_card(game, number=1):
    """The card of a level on the level select: the one whose number badge says its number."""
    content = f"{CANVAS}/LevelSelectPanel/Panel/Grid/Content"
    for child in game.describe(content)["children"]:
        card = f"{content}/{child}"
        if any(d.get("text") == str(number) for p, d in game.subtree(f"{card}/NumberBadge")):
            return card
    return None


def right_answer(number):
    """A level of the first Bible chapter (a picture or a words level) in English: the panel that
    shows it and a test of a drawn object's description for its right answer (the first option)."""
    chapters = json.loads((ROOT / "Resources/Bible/Chapters/English.json").read_text(encoding="utf-8"))
    level = chapters["chapter1"][number - 1]
    if level["type"] == 0:
        return "ImageSelectionLevelPanel", level["image1"], lambda d: d.get("picture", "").endswith("/" + level["image1"])
    return "TextSelectionLevelPanel", level["response1"], lambda d: d.get("text") == level["response1"]


# The page's speech synthesis as a device with an English and a German voice has it: it says
# each word 150 ms after the one before and reports where each begins, as browsers do. What it
# was asked to say is kept in window.storyStarsSpoken.
FAKE_SPEECH = """
(function () {
  var spoken = window.storyStarsSpoken = [];
  var voices = [{ lang: 'en-US', name: 'Test English', localService: true },
                { lang: 'de-DE', name: 'Test German', localService: true }];
  var timers = [];
  var current = null;
  var finish = function (utterance) {
    timers.forEach(clearTimeout);
    timers = [];
    if (current === utterance) {
      current = null;
      if (utterance.onend) { utterance.onend({}); }
    }
  };
  window.SpeechSynthesisUtterance = function (text) { this.text = text; };
  Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: {
    getVoices: function () { return voices; },
    cancel: function () { if (current) { finish(current); } },
    speak: function (utterance) {
      spoken.push({ text: utterance.text, lang: utterance.lang, voice: utterance.voice && utterance.voice.name });
      current = utterance;
      if (utterance.onstart) { utterance.onstart({}); }
      var words = [], pattern = /\S+/g, match;
      while ((match = pattern.exec(utterance.text))) { words.push(match.index); }
      words.forEach(function (index, i) {
        timers.push(setTimeout(function () {
          if (current === utterance && utterance.onboundary) { utterance.onboundary({ name: 'word', charIndex: index }); }
        }, 150 * i));
      });
      timers.push(setTimeout(function () { finish(utterance); }, 150 * words.length));
    },
  }});
})();
"""


# Counts the page's requests for lasting storage (window.storyStarsPersistAsked).
COUNT_PERSIST = """
(function () {
  window.storyStarsPersistAsked = 0;
  if (!navigator.storage || !navigator.storage.persist) { return; }
  var ask = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = function () { window.storyStarsPersistAsked++; return ask(); };
})();
// And what the loading bar showed, in percent (window.storyStarsLoadShown).
window.storyStarsLoadShown = [];
new MutationObserver(function (changes) {
  changes.forEach(function (change) { window.storyStarsLoadShown.push(Number(change.target.getAttribute('aria-valuenow'))); });
}).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
"""


def read_aloud(game, level):
    """The story's speaker: the browser's voice for English says the story, word by word lit."""
    game.touch(f"{level}/StoryPanel/Card/Speaker")
    spoken = wait_until("the story said", lambda: game.browser.run("return window.storyStarsSpoken;"), timeout=10)
    story = game.describe(f"{level}/StoryPanel/Card/StoryText")["text"]
    check(spoken[0]["text"] == story and spoken[0]["voice"] == "Test English",
          f"the speaker reads the story in the English voice ({spoken[0]})")
    # The lit words, polled until the voice ends: in the story's order, from its first word.
    text = f"{level}/StoryPanel/Card/StoryText"
    seen, deadline = [], time.monotonic() + 30
    while time.monotonic() < deadline:
        lit = game.describe(text).get("lit")
        if lit is None and seen:
            break
        if lit and (not seen or seen[-1] != lit):
            seen.append(lit)
        time.sleep(0.03)
    words = [w.strip(".,!?") for w in story.split()]
    position, in_order = 0, True
    for word in seen:
        if word not in words[position:]:
            in_order = False
            break
        position = words.index(word, position)
    check(len(seen) >= 3 and seen[0] == words[0] and in_order,
          f"the words light in turn as the voice reaches them ({' '.join(seen)})")


def play_first_level(game, shots, orientation, number=1, speak=False, on_level=None):
    """From the menu: the first reader, a level (1 unless told), its right answer, the finish card;
    returns its stars. `on_level` is called with the level's path before the answer."""
    cards = game.find("Cards")
    check(cards and game.describe(cards)["children"], "the menu shows a reader card")
    game.touch(f"{cards}/{game.describe(cards)['children'][0]}")
    level_select = f"{CANVAS}/LevelSelectPanel"
    game.wait_shown(level_select)
    game.settle()
    card = level_card(game, number)
    check(card, f"the level select shows the card of level {number}")
    game.touch(card)
    panel, answer, is_answer = right_answer(number)
    level = f"{CANVAS}/LevelPanel/Panel/Content/{panel}"
    game.wait_shown(level)
    game.settle()
    game.browser.screenshot(shots / f"level-{orientation}.png")
    if speak:
        read_aloud(game, level)
    if on_level:
        on_level(level)
    options = [p for p, d in game.subtree(level) if is_answer(d)]
    check(options, f"the level shows its right answer {answer!r}")
    # The touchable option is the answer's button, under the picture or the words.
    game.touch(options[0])
    finish = f"{CANVAS}/LevelPanel/Panel/LevelFinishPanel"
    game.wait_shown(finish)
    game.settle()
    game.browser.screenshot(shots / f"finish-{orientation}.png")
    stars = game.stars_on(finish)
    check(stars > 0, f"the finish card shows {stars} stars for the right answer")
    return stars, level_select


def flick_levels(game):
    """A flick up the level select scrolls its grid, which glides on after the finger lifts
    and comes to rest."""
    card = level_card(game, 1)
    before = game.rect(card)
    size = game.browser.run("return [innerWidth, innerHeight];")
    x = size[0] / 2
    game.browser.flick((x, size[1] * 0.75), (x, size[1] * 0.55), duration_ms=100)
    lifted = game.rect(card)
    time.sleep(0.25)
    later = game.rect(card)
    game.settle()  # and it comes to rest: the loop goes still
    check(lifted and later and lifted["y"] < before["y"] and later["y"] < lifted["y"],
          f"a flick scrolls the levels and they glide on after the lift "
          f"(card at {before['y']:.0f}, {lifted['y'] if lifted else None}, {later['y'] if later else None} px)")


def back_to_menu(game):
    finish = f"{CANVAS}/LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton"
    level_select = f"{CANVAS}/LevelSelectPanel"
    game.touch(finish)
    game.wait_shown(level_select)
    game.settle()
    game.touch(game.find("BackButton", level_select))
    game.wait_shown(f"{CANVAS}/MenuPanel")
    game.settle()


def type_on_phone(game, field, answer):
    """Types into a game field as a phone does: a touch on the field must give the page's
    keyboard field the focus (a phone shows its keyboard only for that); keys of a physical
    keyboard arrive once each; a phone keyboard that sends no keys and composes the answer
    in steps reaches the game as the composed text."""
    game.touch(field, kind="touch")
    game.settle()
    focused = game.browser.run("return document.activeElement && document.activeElement.id;")
    check(focused == "story-stars-keyboard", f"a touch on the field focuses the page's keyboard field (focus: {focused!r})")
    placed = game.browser.run("""var f = document.getElementById('story-stars-keyboard'), r = f.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height, f.inputMode];""")
    area = game.rect(field)
    check(all(abs(a - b) < 2 for a, b in zip(placed[:4], [area["x"], area["y"], area["width"], area["height"]]))
          and placed[4] == "numeric",
          f"the page's keyboard field lies over the game's, with a number keypad ({placed} over {area})")
    shown = lambda: game.describe(f"{field}/Text")["text"]
    game.browser.type_keys("77")
    wait_until("two typed keys", lambda: shown() == "77", timeout=10)
    game.browser.type_keys("\ue003")  # Backspace, through the game's own key handling
    wait_until("one key erased", lambda: shown() == "7", timeout=10)
    game.browser.type_keys("\ue003")
    wait_until("the field emptied", lambda: shown() == "", timeout=10)
    # A phone keyboard: no key events, the field's text rewritten as the keyboard composes
    # and corrects (the second step's last digit is replaced by the third).
    game.browser.run("""
        var field = document.activeElement;
        var steps = arguments[0];
        for (var i = 0; i < steps.length; i++) {
            field.value = ' ' + steps[i];
            field.dispatchEvent(new InputEvent('input', {inputType: i + 1 < steps.length ? 'insertCompositionText' : 'insertText'}));
        }""", [answer[:1], answer[:1] + "0", answer])
    wait_until(f"the answer {answer} composed", lambda: shown() == answer, timeout=10)
    game.settle()


def open_options(game, typed=True):
    """From the menu through the parents' gate (the sum of two numbers) to the options; returns their path.
    With `typed` the answer is typed as a phone does it."""
    game.touch(game.find("OptionsButton", f"{CANVAS}/MenuPanel"), kind="mouse")
    gate = game.find("AdultCheckPanel", "MainScene")
    check(gate, "the options ask a grown-up first")
    game.settle()
    question = wait_until("the gate's question", lambda: game.describe(f"{gate}/Panel/Description")["text"], timeout=10)
    numbers = [int(n) for n in re.findall(r"\d+", question)]
    check(len(numbers) >= 2, f"the gate asks a sum ({question!r})")
    answer = str(numbers[0] + numbers[1])
    if typed:
        type_on_phone(game, f"{gate}/Panel/AnswerField", answer)
    else:
        game.touch(f"{gate}/Panel/AnswerField", kind="touch")
        game.settle()
        game.browser.type_keys(answer)
        wait_until("the typed answer", lambda: game.describe(f"{gate}/Panel/AnswerField/Text")["text"] == answer, timeout=10)
    game.touch(f"{gate}/Panel/RespondButton", kind="mouse")
    wait_until("the options", lambda: game.find("OptionsPanel", "MainScene"), timeout=15)
    options = game.find("OptionsPanel", "MainScene")
    game.settle()
    return options


MESSAGE = "MainScene/DialogCanvas/MessagePanel/Panel"


def close_message(game):
    game.touch(f"{MESSAGE}/OkButton", kind="mouse")
    wait_until("the message to close", lambda: not game.shown(MESSAGE), timeout=15)
    game.settle()


def export_readers(game, options, folder):
    """The parents' "Export readers" downloads the readers file; returns its path."""
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*"):
        old.unlink()
    try:
        game.browser.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(folder))
    except Exception:  # an older driver knows only the page's form
        game.browser.cdp("Page.setDownloadBehavior", behavior="allow", downloadPath=str(folder))
    game.touch(f"{options}/ReadersFiles/Bar/Buttons/ExportButton", kind="mouse")
    files = wait_until("the downloaded readers file",
                       lambda: [f for f in folder.glob("*.json") if f.stat().st_size > 0], timeout=20)
    game.wait_shown(MESSAGE)
    check(len(files) == 1 and json.loads(files[0].read_text(encoding="utf-8")).get("format") == "story-stars-readers",
          f"\"Export readers\" downloads the readers file ({files[0].name})")
    close_message(game)
    return files[0]


def import_readers(game, file):
    """On a fresh browser, "Import readers" opens the file picker and adds the readers of the picked file."""
    options = open_options(game, typed=False)
    rows = f"{options}/Body/Readers/List/Rows"
    before = len([c for c in game.describe(rows)["children"] if game.shown(f"{rows}/{c}")])
    game.touch(f"{options}/ReadersFiles/Bar/Buttons/ImportButton", kind="mouse")
    wait_until("the file picker", lambda: game.browser.run("return !!document.getElementById('story-stars-file');"), timeout=10)
    root = game.browser.cdp("DOM.getDocument")["root"]["nodeId"]
    node = game.browser.cdp("DOM.querySelector", nodeId=root, selector="#story-stars-file")["nodeId"]
    game.browser.cdp("DOM.setFileInputFiles", files=[str(file.resolve())], nodeId=node)
    game.wait_shown(MESSAGE)
    game.settle()
    said = game.describe(f"{MESSAGE}/Description")["text"]
    close_message(game)
    after = len([c for c in game.describe(rows)["children"] if game.shown(f"{rows}/{c}")])
    check(after == before + 1, f"\"Import readers\" adds the reader of the picked file ({before} -> {after}: {said!r})")


def full_screen(game, options):
    """The page has no button of its own over the game; the game's switch in the parents' area
    takes the page to full screen and back."""
    check(game.browser.run("return document.querySelectorAll('button').length;") == 0,
          "the page lays no button of its own over the game")
    toggle = f"{options}/VolumeBar/Buttons/FullScreenToggle"
    check(game.shown(toggle), "the parents' area has the full-screen switch")
    full = "return !!document.fullscreenElement;"
    game.touch(toggle, kind="mouse")
    wait_until("full screen", lambda: game.browser.run(full), timeout=10)
    game.settle()
    game.touch(toggle, kind="mouse")
    wait_until("the page back from full screen", lambda: not game.browser.run(full), timeout=10)
    game.settle()
    check(True, "the game's full-screen switch takes the page to full screen and back")


def check_progress(game, options, finished, language, when):
    """The parents' progress page of the first reader counts `finished` levels this week and has a
    last-played date, then closes."""
    game.touch(f"{options}/Body/Card/Box/ProgressButton", kind="mouse")
    page = f"{options}/ProgressPanel"
    game.wait_shown(page)
    game.settle()
    content = f"{page}/Body/Figures/Box/Scroll/Content"
    week = game.describe(f"{content}/ThisWeek")["text"]
    last = game.describe(f"{content}/LastPlayed")["text"]
    counted = re.findall(r"\d+", week)
    check(counted and int(counted[-1]) == finished and last != term(language, "progress_not_played"),
          f"{when} the progress page counts the {finished} finished levels ({week!r}, {last!r})")
    game.browser.screenshot(game.shots / f"progress-{language}.png")
    persisted = game.browser.run("return navigator.storage.persisted();")
    said = game.describe(f"{content}/Storage")["text"]
    expected = term(language, "progress_storage_persistent" if persisted else "progress_storage_best_effort")
    check(said == expected, f"{when} the progress page says whether the browser keeps the progress ({said!r})")
    game.touch(f"{page}/TopBar/CloseButton", kind="mouse")
    wait_until("the progress page to close", lambda: not game.shown(page), timeout=15)
    game.settle()


def switch_language(game, shots, finished):
    """Through the parents' gate to the options: the progress page, then German."""
    options = open_options(game)
    check_progress(game, options, finished, "en", "in the browser")
    full_screen(game, options)
    exported = export_readers(game, options, shots / "downloads")
    title = f"{options}/TopBar/Title"
    english = game.describe(title)["text"]
    game.touch(game.find("LanguageButton", options), kind="mouse")
    german = wait_until("the language panel", lambda: game.find("GermanButton", "MainScene"), timeout=15)
    game.settle()
    game.touch(german, kind="mouse")
    wait_until("German texts", lambda: game.describe(title)["text"] != english, timeout=15)
    game.settle()
    lang = game.browser.run("return document.documentElement.lang;")
    check(lang == "de", f"the page's language follows the game's ({lang!r})")
    game.browser.screenshot(shots / "options-german-landscape.png")
    check(True, f"the options title turned from {english!r} into {game.describe(title)['text']!r}")
    return exported


# Browsers that keep no site data: one without IndexedDB at all, one that refuses this site
# its storage (as with site data blocked), each made before the page's own script runs.
NO_STORAGE = {
    "without IndexedDB": "Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined });",
    "with site storage refused": """
        (function () {
          var refuse = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
          Object.defineProperty(window, 'indexedDB', { configurable: true, value: { open: refuse, deleteDatabase: refuse } });
        })();""",
}


def voices_arrive(game, level):
    """A browser with no voice yet shows no speaker; when its voices arrive, the speaker shows."""
    speaker = f"{level}/StoryPanel/Card/Speaker"
    if game.browser.run("return typeof speechSynthesis === 'undefined' || speechSynthesis.getVoices().length;"):
        print("skipped: this browser has voices of its own (the speakers' hiding is not seen)", flush=True)
        return
    check(not game.shown(speaker), "with no voice in the browser, the level shows no speaker")
    game.browser.run("""
        var voices = [{ lang: 'en-US', name: 'Late English', localService: true }];
        speechSynthesis.getVoices = function () { return voices; };
        speechSynthesis.dispatchEvent(new Event('voiceschanged'));""")
    wait_until("the speaker to show", lambda: game.shown(speaker), timeout=10)
    check(True, "when the browser's voices arrive, the speaker shows on the open level")


def play_without_storage(game, browser, site, shots, why, script):
    """The game starts, says on screen that progress cannot be kept, and plays a level."""
    server = PageServer(site)  # a server of its own: the offline check stopped the first
    try:
        browser.device(*PORTRAIT)
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)
        browser.open(server.address)
        game.wait_started()
        game.settle()
        message = "MainScene/DialogCanvas/MessagePanel/Panel"
        text = game.describe(f"{message}/Description") if game.shown(message) else None
        check(text and text["text"] == term("en", "saved_progress_not_kept"),
              f"{why} the game starts and says that progress cannot be kept ({text and text['text']!r})")
        browser.screenshot(shots / f"no-storage-{why.split()[1]}-portrait.png")
        game.touch(f"{message}/OkButton", kind="mouse")
        wait_until("the message to close", lambda: not game.shown(message), timeout=15)
        game.settle()
        play_first_level(game, shots, f"no-storage-{why.split()[1]}", on_level=lambda level: voices_arrive(game, level))
    finally:
        server.stop()


def page_facts(browser):
    """What an audit of the page reads: a description, zoom left to the page outside the game,
    a maskable icon, a security policy that the game runs under without a violation."""
    facts = browser.run("""return {
        description: (document.querySelector('meta[name=description]') || {}).content || '',
        viewport: document.querySelector('meta[name=viewport]').content,
        canvasTouch: getComputedStyle(Module.canvas).touchAction,
        policy: (document.querySelector('meta[http-equiv=Content-Security-Policy]') || {}).content || '',
        inline: Array.from(document.scripts).filter(function (s) { return !s.src; }).length,
        handlers: Array.from(document.querySelectorAll('*')).filter(function (e) {
            return Array.from(e.attributes).some(function (a) { return a.name.indexOf('on') === 0; }); }).length,
    };""")
    check(len(facts["description"]) > 40, "the page has a description")
    check("user-scalable" not in facts["viewport"] and facts["canvasTouch"] == "none",
          f"zoom is off for the game's canvas only ({facts['viewport']!r}, touch-action {facts['canvasTouch']})")
    check("script-src 'self' 'wasm-unsafe-eval'" in facts["policy"] and facts["inline"] == 0 and facts["handlers"] == 0,
          f"a strict security policy, no inline script or handler ({facts['policy']!r})")
    violations = [e for e in browser.console() if "Content Security Policy" in str(e.get("message", ""))]
    check(not violations, f"the game runs under the policy without a violation ({violations[:1]})")
    manifest = json.loads((ROOT / "tools/web/manifest.webmanifest").read_text(encoding="utf-8"))
    check(any(icon.get("purpose") == "maskable" for icon in manifest["icons"]), "the manifest has a maskable icon")


def offline(game, browser, server):
    """With the server gone, the page still opens from the offline copy."""
    wait_until("the offline copy", lambda: browser.run(
        "return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"), timeout=30)
    server.stop()
    browser.reload()
    game.wait_started()
    game.settle()
    check(game.shown(f"{CANVAS}/MenuPanel"), "without the server the page opens from its offline copy")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", type=Path, default=ROOT / "build/web/site")
    parser.add_argument("--shots", type=Path, default=ROOT / "build/web/shots")
    args = parser.parse_args()
    args.shots.mkdir(parents=True, exist_ok=True)

    server = PageServer(args.site)
    browser = first = Browser()
    game = Game(browser, args.shots)
    try:
        browser.device(*PORTRAIT)
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=FAKE_SPEECH)
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=COUNT_PERSIST)
        browser.open(server.address)
        game.wait_started()
        game.settle()
        check(game.shown(f"{CANVAS}/MenuPanel"), "the page opens on the menu")
        size = browser.run("return [Module.canvas.width, Module.canvas.height];")
        check(size == [1080, 2340], f"the canvas has the phone's 1080x2340 pixels ({size[0]}x{size[1]})")
        browser.screenshot(args.shots / "menu-portrait.png")
        page_facts(browser)
        shown = browser.run("return window.storyStarsLoadShown;")
        check(shown and shown[-1] == 100 and shown == sorted(shown) and not game.browser.run(
            "return !!document.getElementById('loading');"),
              f"the loading bar filled up to the game, never back ({shown[:8]}), and went")
        asked = browser.run("return window.storyStarsPersistAsked;")
        check(asked == 1, f"making the first reader asks the browser to keep the storage for good (asked {asked} times)")

        audio = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
        check(browser.run(audio) == "suspended", "sound waits for the first touch")
        stars, level_select = play_first_level(game, args.shots, "portrait", speak=True)
        check(browser.run(audio) == "running", "the first touch started the sound (and still chose the reader)")

        back = f"{CANVAS}/LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton"
        game.touch(back)
        game.wait_shown(level_select)
        game.settle()
        kept = game.stars_on(level_card(game))
        check(kept == stars, f"the level card shows the {stars} stars (it shows {kept})")
        flick_levels(game)

        # Closing the tab right away: the reload finds the stars in the browser's storage.
        browser.reload()
        game.wait_started()
        browser.device(*LANDSCAPE)
        game.settle()
        size = browser.run("return [Module.canvas.width, Module.canvas.height];")
        check(size == [2340, 1080], f"turned sideways, the canvas follows: 2340x1080 ({size[0]}x{size[1]})")
        browser.screenshot(args.shots / "menu-landscape.png")
        cards = game.find("Cards")
        game.touch(f"{cards}/{game.describe(cards)['children'][0]}")
        game.wait_shown(level_select)
        game.settle()
        check(game.stars_on(level_card(game)) == kept, f"after a reload the card of level 1 still shows {kept} stars")
        game.touch(game.find("BackButton", level_select) or game.find("CloseButton", level_select))
        game.wait_shown(f"{CANVAS}/MenuPanel")
        game.settle()
        # Level 2 in landscape, and the tab closed the moment its finish card shows.
        second, _ = play_first_level(game, args.shots, "landscape", number=2)
        browser.close_tab_for_new()
        browser.open(server.address)
        game.wait_started()
        game.settle()
        cards = game.find("Cards")
        game.touch(f"{cards}/{game.describe(cards)['children'][0]}")
        game.wait_shown(level_select)
        game.settle()
        kept_second = game.stars_on(level_card(game, 2))
        check(kept_second == second, f"a tab closed at the finish card kept level 2's {second} stars ({kept_second})")
        game.touch(game.find("BackButton", level_select) or game.find("CloseButton", level_select))
        game.wait_shown(f"{CANVAS}/MenuPanel")
        game.settle()
        exported = switch_language(game, args.shots, finished=2)

        # Closing the browser and starting it again keeps the stars and the language.
        browser.quit()
        browser = Browser(profile=first.profile)
        game = Game(browser, args.shots)
        browser.device(*PORTRAIT)
        browser.open(server.address)
        game.wait_started()
        game.settle()
        title = game.describe(f"{CANVAS}/MenuPanel/TopBar/OptionsButton/Label")["text"]
        check(title == "Für Eltern", f"after a browser restart the menu is still in German ({title!r})")
        cards = game.find("Cards")
        game.touch(f"{cards}/{game.describe(cards)['children'][0]}")
        game.wait_shown(level_select)
        game.settle()
        check(game.stars_on(level_card(game)) == kept, f"after a browser restart the card of level 1 shows {kept} stars")
        game.touch(game.find("BackButton", level_select) or game.find("CloseButton", level_select))
        game.wait_shown(f"{CANVAS}/MenuPanel")
        game.settle()
        check_progress(game, open_options(game, typed=False), 2, "de", "after a browser restart")

        offline(game, browser, server)
        browser.quit()
        # A family moves its reader to another browser (or a desktop) and back.
        browser = Browser()
        try:
            mover = PageServer(args.site)
            try:
                browser.device(*PORTRAIT)
                browser.open(mover.address)
                other = Game(browser, args.shots)
                other.wait_started()
                other.settle()
                import_readers(other, exported)
            finally:
                mover.stop()
        finally:
            browser.quit()
            browser.remove_profile()
        for why, script in NO_STORAGE.items():
            browser = Browser()
            try:
                play_without_storage(Game(browser), browser, args.site, args.shots, why, script)
            finally:
                browser.quit()
                browser.remove_profile()
        return 0
    except (Failed, TimeoutError) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        try:
            browser.screenshot(args.shots / "failure.png")
            for entry in browser.console()[-30:]:
                print("console:", entry.get("message", entry), file=sys.stderr)
        except Exception:  # the report matters more than a last screenshot
            pass
        return 1
    finally:
        browser.quit()
        first.remove_profile()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
