#!/usr/bin/env python3
"""A player bot for balancing the tables: plays seeded runs headless and prints their tables.

It drives `survival-rpg --headless --seed N` through standard input, one command at a time,
reads the `dump` of each page and plays as a careful player would: explores and gathers, eats
when hungry, cooks while a campfire burns, rests when low (away from the start region, before
its health drops under four fifths), throws away what it cannot use when the backpack fills up,
fights with its best affordable skill, drinks a potion when low, flees a fight it is losing or
one it meant to avoid, and travels now and then. A run ends on the end screen or at the day cap.

Four ways of living, played on the same seeds and printed side by side:
  start  lives in the start region and makes short trips to the next region (40 days);
  north  a veteran: five days in the start region, then it moves to 维瑟瑞亚北部 for good and
         lives there (30 days, counted from the start of the run);
  ring2  a veteran of the first two regions: five days in the start region, five in 维瑟瑞亚北部,
         then it moves on for good to 维瑟瑞亚东部 (odd seeds) or 维瑟瑞亚西北部 (even seeds),
         two journeys from the start (30 days);
  ring3  a veteran of the first three rings: five days each in the start region, 维瑟瑞亚北部 and
         the ring-2 region of its seed, then on for good to a neighbour three journeys out:
         索拉瑞斯 from 维瑟瑞亚东部, 维瑟瑞亚西部 or 雪隐之地 from 维瑟瑞亚西北部 (30 days).

    python3 tools/balance_bot.py [--binary build/release/survival-rpg] [--seeds 20] [--mode start,north,ring2,ring3]

A test tool, not part of the game or of `make test`; `make balance` runs it.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import unicodedata
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The tables the game reads (the same override as the game's), so the bot judges what it meets by them.
RESOURCES = os.environ.get("SURVIVAL_RPG_RESOURCES") or os.path.join(ROOT, "resources")
MARK = "@bot-mark@"
START_REGION = "维瑟瑞亚中部"
SPECIAL_PLACES = {"岛中心冻湖", "岛中心火山"}
MINUTES_PER_DAY = 24 * 60
SEASONS = ["春", "夏", "秋", "冬"]

# mode: (day cap, its route): each step of the route is the game day from which the bot lives in
# the next region, and the regions it may be; a run takes one of them by its seed, among those
# next to the region before. The last region of the route is where the bot lives for good;
# without a route it stays in the start region.
RING2 = ("维瑟瑞亚西北部", "维瑟瑞亚东部")
RING3 = ("索拉瑞斯", "维瑟瑞亚西部", "雪隐之地")
MODES = {
    "start": (40, ()),
    "north": (30, ((5, ("维瑟瑞亚北部",)),)),
    "ring2": (30, ((5, ("维瑟瑞亚北部",)), (10, RING2))),
    "ring3": (30, ((5, ("维瑟瑞亚北部",)), (10, RING2), (15, RING3))),
}


def route_of(mode, seed):
    """The regions a run of the mode moves through, with the day it moves to each: each step
    takes one of its regions next to the stop before by what is left of the seed."""
    route, here, rest = [], START_REGION, seed
    for day, regions in MODES[mode][1]:
        reachable = [r for r in regions if r in WORLD[here]["Neighbours"]] or list(regions)
        here = reachable[rest % len(reachable)]
        rest //= len(reachable)
        route.append((day, here))
    return route


def homes_of(mode):
    """The regions where the mode's runs live for good."""
    route = MODES[mode][1]
    return route[-1][1] if route else (START_REGION,)


def load_table(name):
    with open(os.path.join(RESOURCES, name + ".json"), encoding="utf-8-sig") as f:
        return json.load(f)


ITEMS = {row["ItemName"]: row for row in load_table("Item")}
SKILLS = {row["SkillName"]: row for row in load_table("SkillTable")}
ENEMIES = {}
for row in load_table("EnemyAttributeTable"):
    ENEMIES.setdefault(row["EnemyName"], row)
RECIPES = []
for row in load_table("SynthesisTable"):
    names = [n.strip() for n in row["Recipe"].strip("[]").split(",")]
    RECIPES.append((row["MethodOfProduction"], row["FinishedProduct"], dict(zip(names, row["RequiredQuantity"]))))
WORLD = {row["Region"]: row for row in load_table("WorldMap")}
FINDS = {}  # (sub-area, season, "探索" or "采集") -> the names it may yield
for row in load_table("ExplorationTable"):
    names = [n.strip() for n in row["ObtainableItems"].strip("[]").split(",") if n.strip() not in ("", "无")]
    FINDS.setdefault((row["Environment"], row["Season"], row["AcquisitionMethod"]), []).extend(names)
RARITY_WEIGHT = {1: 0.05, 2: 0.2, 3: 0.5, 4: 0.7, 5: 0.9}
# Items found per stamina spent, with the game's defaults: exploring finds 45% of the time 1-3
# kinds of 1-3 each for 3-5 stamina, gathering 70% of the time 1-2 kinds of 1-4 each for 2-4.
FOUND_PER_STAMINA = {"探索": 0.45 * 2 * 2 / 4, "采集": 0.7 * 1.5 * 2.5 / 3}
REGION_OF = {sub: region for region, row in WORLD.items() for sub in row["SubAreas"]}

# Materials the bot keeps for the recipes it makes: campfire, cooking and potions.
USEFUL = {name for _, product, needs in RECIPES
          if product in ("营火", "生命药剂") or ITEMS.get(product, {}).get("ItemCategories") == "食物"
          for name in needs}


# ---------------------------------------------------------------------------------------------
# The game process and its dump


class Node:
    __slots__ = ("name", "kinds", "text", "inactive", "children", "parent", "depth")

    def __init__(self, name, kinds, text, inactive, depth):
        self.name, self.kinds, self.text, self.inactive, self.depth = name, kinds, text, inactive, depth
        self.children, self.parent = [], None

    @property
    def shown(self):
        node = self
        while node is not None:
            if node.inactive:
                return False
            node = node.parent
        return True

    @property
    def clickable(self):
        return self.shown and ("Button" in self.kinds or "Toggle" in self.kinds) and not self.text.endswith("(disabled)")

    def child(self, name):
        for c in self.children:
            if c.name == name:
                return c
        return None

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


LINE = re.compile(r'^( *)(.+?)(?: \[([^\]]*)\])?(?: "((?:[^"\\]|\\.)*)")?( \(inactive\))?$')


def unquote(text):
    return text.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")


class Dump:
    def __init__(self, text):
        self.scene = ""
        self.roots = []
        self.by_name = {}
        stack = []
        for line in text.split("\n"):
            if line.startswith("scene: "):
                self.scene = line[7:]
                continue
            if not line or line == "kept:":
                continue
            m = LINE.match(line)
            if not m:
                continue
            depth = len(m.group(1)) // 2
            node = Node(m.group(2), (m.group(3) or "").split(), unquote(m.group(4) or ""), bool(m.group(5)), depth)
            while stack and stack[-1].depth >= depth:
                stack.pop()
            if stack:
                node.parent = stack[-1]
                stack[-1].children.append(node)
            else:
                self.roots.append(node)
            stack.append(node)
            self.by_name.setdefault(node.name, []).append(node)

    def find(self, name):
        nodes = self.by_name.get(name)
        return nodes[0] if nodes else None

    def text(self, name, default=""):
        node = self.find(name)
        return node.text if node else default

    def shown(self, name):
        return any(n.shown for n in self.by_name.get(name, []))

    def clickable(self, name):
        return any(n.clickable for n in self.by_name.get(name, []))

    def starting(self, prefix):
        return [n for name, nodes in self.by_name.items() if name.startswith(prefix) for n in nodes]


class Game:
    """One headless game process; every command runs under `try`, so nothing ends the script."""

    def __init__(self, binary, seed, home):
        env = dict(os.environ, XDG_DATA_HOME=home)
        self.proc = subprocess.Popen([binary, "--headless", "--seed", str(seed)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                                     text=True, encoding="utf-8", bufsize=1)
        self.scene = ""

    trace = None

    def run(self, command):
        if self.trace:
            self.trace.write("> " + command + "\n")
        self.proc.stdin.write("try " + command + "\ntry expect-scene " + MARK + "\n")
        self.proc.stdin.flush()
        out = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise EOFError("the game ended")
            line = line.rstrip("\n")
            if line.startswith('(ignored) expect-scene: expected "' + MARK):
                self.scene = line.rsplit('the active scene is "', 1)[-1].rstrip('"')
                break
            out.append(line)
        text = "\n".join(out)
        if self.trace and command != "dump" and text:
            self.trace.write(text + "\n")
        return not text.startswith("(ignored)"), text

    def click(self, name):
        return self.run("click " + name)[0]

    def frames(self, count):
        self.run("frames %d" % count)

    def dump(self):
        return Dump(self.run("dump")[1])

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def pair(text):
    m = re.search(r"(-?\d+)/(-?\d+)", text)
    return (int(m.group(1)), int(m.group(2))) if m else (0, 1)


def number(text):
    m = re.search(r"-?\d+", text)
    return int(m.group(0)) if m else 0


# ---------------------------------------------------------------------------------------------
# The player


class Run:
    def __init__(self, game, seed, cap_days, route=()):
        self.game, self.seed, self.cap = game, seed, cap_days
        self.route = list(route)
        self.settle = self.route[-1][1] if self.route else None
        self.settled_minute = None
        self.rng = random.Random(seed)
        self.start_minute = None
        self.minute = 0
        self.end = None
        self.won = self.lost = self.fled = self.avoided = 0
        self.max_level = 1
        self.skills = set()
        self.passives = set()
        self.regions = set()
        self.skill_levels = {}
        self.stats = {}
        self.killer = ""
        self.stall = 0
        self.away_until = None
        self.next_move = 0
        self.last_seen = None
        self.skill_check = 0
        self.fights = []  # (region, enemy, rounds, share of the maximum health lost, how it ended)

    # -- reading the home page

    def read_home(self, d):
        s = {}
        for key in ("hp", "vit", "mny", "res", "san", "exp"):
            s[key], s["max" + key] = pair(d.text(key))
        s["level"] = number(d.text("level"))
        s["atk"], s["def"] = number(d.text("atk")), number(d.text("def"))
        s["environment"] = d.text("environment").split("：")[-1]
        s["location"] = d.text("location").split("：")[-1]
        ymd, clock = d.text("ymd"), d.text("daytime")
        m = re.search(r"(\d+)年 (\S) 第(\d+)天", ymd)
        hh, mm = (int(x) for x in clock.split(":")) if ":" in clock else (0, 0)
        if m:
            year, season, day = int(m.group(1)), SEASONS.index(m.group(2)), int(m.group(3))
            self.minute = ((year * 4 + season) * 32 + day - 1) * MINUTES_PER_DAY + hh * 60 + mm
        if self.start_minute is None:
            self.start_minute = self.minute
        s["season"] = m.group(2) if m else "夏"
        s["message"] = d.text("ExploreInformation").split("\n")[-1]
        self.stats = s
        self.max_level = max(self.max_level, s["level"])
        self.regions.add(s["location"])
        if self.settle and s["location"] == self.settle and self.settled_minute is None:
            self.settled_minute = self.minute
        return s

    @property
    def days(self):
        return (self.minute - (self.start_minute or 0)) / MINUTES_PER_DAY

    # -- the loop

    def play(self):
        g = self.game
        g.click("LoginButton")
        g.frames(2)
        for step in ("NewGameButton", "LifeButton"):
            g.click(step)
            g.frames(1)
        g.run("type NameInput 测试者")
        g.click("ConfirmNameButton")
        g.frames(2)
        for _ in range(200000):
            if self.end:
                break
            d = g.dump()
            if d.scene == "End screen":
                self.finish_dead(d)
                break
            if d.scene == "Battle Page":
                self.battle()
                continue
            if d.scene != "SampleScene":
                g.click("BackButton") or g.run("scene SampleScene")
                continue
            s = self.read_home(d)
            if g.trace:
                g.trace.write("# day %.2f hp %d/%d vit %d res %d/%d san %d lvl %d atk %d def %d %s | %s\n" % (
                    self.days, s["hp"], s["maxhp"], s["vit"], s["res"], s["maxres"], s["san"], s["level"], s["atk"],
                    s["def"], s["environment"], s["message"]))
            if self.days >= self.cap:
                self.end = "cap"
                break
            self.home_step(d, s)
        else:
            self.end = "stuck"

    def finish_dead(self, d):
        if self.end:
            return
        s = self.stats
        if s.get("res", 1) <= 0:
            self.end = "starved"
        elif s.get("san", 1) <= 0:
            self.end = "sanity"
        else:
            self.end = "died at home"

    def home_step(self, d, s):
        g = self.game
        # A frozen run (nothing changes, no end screen) is counted as such, not looped forever.
        seen = (s["hp"], s["res"], s["vit"], s["san"], self.minute)
        self.stall = self.stall + 1 if seen == self.last_seen else 0
        self.last_seen = seen
        if self.stall > 40:
            self.end = "starved" if s["res"] <= 0 else "stuck"
            return
        if s["hp"] <= 0:
            # Health gone outside a battle ends the run (the end screen follows).
            g.frames(90)
            if g.scene != "End screen":
                self.finish_dead(d)
            return

        if d.shown("EventPanel") and (d.clickable("EventOption1Button") or d.clickable("EventOption2Button")):
            options = [n for n in ("EventOption1Button", "EventOption2Button") if d.clickable(n)]
            g.click(self.rng.choice(options))
            g.frames(2)
            return
        if d.clickable("BattleButton"):
            self.encounter(s)
            return

        if self.going_home(s) or self.moving_out(s):
            return
        hungry = s["res"] < 0.6 * s["maxres"]
        if hungry and self.eat_and_cook(s):
            return
        if self.skill_check <= self.minute:
            self.skill_check = self.minute + 12 * 60
            self.tend_skills()
            self.read_passives()
            return
        # Out of the start region one fight can cost most of a life (a crit of a charged blow, a
        # breath with its burn), and an encounter it means to avoid still starts a fight when the
        # escape fails: there it goes out again only with four fifths of its health.
        healthy_share = 0.55 if s["location"] == START_REGION else 0.8
        low = s["hp"] < healthy_share * s["maxhp"] or s["vit"] < 12 or s["san"] < 0.35 * s["maxsan"]
        rest_cost = round(0.03 * s["maxres"])
        if low and s["res"] >= rest_cost:
            g.click("RestButton")
            return
        if self.maybe_travel(s):
            return
        if hungry:  # where the food is
            gather = self.food_per_stamina(s, "采集") >= self.food_per_stamina(s, "探索")
        else:
            gather = self.rng.random() < 0.5
        g.click("GatherButton" if gather else "ExploreButton")
        g.frames(130 if not gather else 100)
        if s["res"] <= 0 and s["vit"] < 3:
            g.frames(600)  # nothing left to do: time passes

    def food_per_stamina(self, s, method):
        """The hunger one stamina point spent on exploring or gathering here is likely to find."""
        names = FINDS.get((s["environment"], s["season"], method), [])
        weights = [RARITY_WEIGHT.get(ITEMS[n]["Rarity"], 0.2) for n in names if n in ITEMS]
        food = sum(RARITY_WEIGHT.get(ITEMS[n]["Rarity"], 0.2) * self.food_value(n) for n in names if n in ITEMS)
        return FOUND_PER_STAMINA[method] * food / sum(weights) if weights else 0

    @staticmethod
    def ready_to_leave(s):
        """Whether hunger and sanity meet a journey's need: 70 each, or the maximum where lower."""
        return s["res"] >= min(70, s["maxres"]) and s["san"] >= min(70, s["maxsan"])

    def journey(self, s, region):
        """Sets off for another region, getting ready first: the journey needs 70 hunger and 70
        sanity (or the maximum where lower) and its twelve hours cost about 60 hunger, so the bot
        eats its fill from what it carries and rests for sanity. True when it acted (left, ate or
        rested)."""
        if s["res"] < s["maxres"] - 10 and self.food_stock > 0 and self.eat_and_cook(s, until=s["maxres"]):
            return True
        if self.ready_to_leave(s):
            return self.travel(region, self.rng.choice(self.safe_areas(region)))
        if s["san"] < min(70, s["maxsan"]) and s["res"] >= round(0.03 * s["maxres"]):
            self.game.click("RestButton")
            return True
        return False

    def going_home(self, s):
        """Away from the start region: back home when the stay is over or the food runs short."""
        if s["location"] == START_REGION or self.away_until is None:
            return False
        short = s["res"] < 0.75 * s["maxres"] and self.food_stock < 80
        if self.minute < self.away_until and not short:
            return False
        return self.journey(s, START_REGION)

    def moving_out(self, s):
        """The veteran's moves: after its days in each region of its route it moves on to the next
        one, and lives in the last one for good."""
        stops = [START_REGION] + [region for _, region in self.route]
        due = sum(1 for day, _ in self.route if self.days >= day)
        if s["location"] not in stops or stops.index(s["location"]) >= due:
            return False
        return self.journey(s, stops[stops.index(s["location"]) + 1])

    food_stock = 100
    blows = None  # the blows of the encounter at hand: the bot's and the creature's
    avoiding = False  # whether the bot tried to escape the encounter at hand before the fight

    # -- encounters and battles

    def enemy_strength(self, name):
        row = ENEMIES.get(name)
        if not row:
            return None
        hp = (row["minEnemymaxhp"] + row["maxEnemymaxhp"]) / 2
        atk = (row["minEnemyatk"] + row["maxEnemyatk"]) / 2
        df = (row["minEnemydef"] + row["maxEnemydef"]) / 2
        return hp, atk, df

    def encounter(self, s):
        msg = s["message"]
        m = re.search(r"(?:你遇到了 |惊动了 )(.+?)！", msg)
        name = m.group(1) if m else ""
        fight = True
        strength = self.enemy_strength(name)
        self.blows = None
        if strength:
            hp, atk, df = strength
            # What one blow takes off each side, as the bot guesses it from the tables.
            self.blows = (max(1.0, s["atk"] * 1.2 - df), max(1.0, atk * 1.3 - s["def"] * 0.5))
            fight = self.worth_fighting(s["hp"], hp)
        self.avoiding = not fight
        if not fight and s["vit"] >= 7:
            self.game.click("EscapeButton")
            self.game.frames(2)
            after = self.game.dump()
            if "逃离成功" in after.text("ExploreInformation").split("\n")[-1]:
                self.avoided += 1
                self.fights.append((s["location"], name, 0, 0.0, "escaped"))
            else:
                self.game.frames(70)
            return
        self.game.click("BattleButton")
        self.game.frames(70)

    def worth_fighting(self, hp, enemy_hp):
        """Whether the bot wins well before it loses, blow for blow, at these healths."""
        if not self.blows:
            return True
        mine, theirs = self.blows
        return enemy_hp / mine < 0.6 * hp / theirs

    def battle(self):
        g = self.game
        enemy = ""
        info = ""
        last_hp, worst_hit = None, 0
        rounds, first_hp, maxhp = 0, None, 1
        for _ in range(3000):
            d = g.dump()
            if d.scene != "Battle Page":
                break
            enemy = d.text("EnemyNameText") or enemy
            info = d.text("BattleInfoText") or info
            rounds = max([rounds] + [int(x) for x in re.findall(r"第(\d+)回合", info[-400:])])
            if "战斗胜利！" in info[-200:] or "逃离成功！" in info[-80:] or "游戏结束" in info[-80:]:
                g.frames(20)
                continue
            hp, maxhp = pair(d.text("PlayerHpText"))
            vit, _ = pair(d.text("PlayerVitText"))
            mny, _ = pair(d.text("PlayerMnyText"))
            ehp, emax = pair(d.text("EnemyHpText"))
            first_hp = hp if first_hp is None else first_hp
            if last_hp is not None and hp < last_hp:
                worst_hit = max(worst_hit, last_hp - hp)
            last_hp = hp
            buttons = [n for n in d.starting("SkillButton_") if n.clickable]
            if not buttons:
                g.frames(15)
                continue
            in_danger = hp <= max(0.25 * maxhp, 1.6 * worst_hit)
            if in_danger and self.drink_potion(d):
                continue
            # Losing (the next blows could end it), or in a fight it meant to avoid (its escape
            # before the fight failed) that it would still not take at the healths of now: it
            # leaves while the enemy still stands well.
            unwanted = self.avoiding and not self.worth_fighting(hp, ehp)
            if (in_danger or unwanted) and ehp > 0.3 * emax:
                g.click("EscapeButton")
                g.frames(30)
                continue
            g.click(self.best_skill(buttons, vit, mny, hp, maxhp))
            g.frames(15)
        else:
            self.end = "stuck in battle"
            if g.trace:
                g.trace.write("# stuck in battle:\n%s\n" % g.run("dump")[1][-3000:])
            return
        self.blows, self.avoiding = None, False
        if g.trace:
            g.trace.write("# battle with %s:\n%s\n" % (enemy, info[-600:]))
        outcome = "other"
        if "战斗胜利！" in info:
            self.won += 1
            outcome = "won"
        elif "逃离成功！" in info[-200:]:
            self.fled += 1
            outcome = "fled"
        if g.scene == "End screen" or d.scene == "End screen":
            self.lost += 1
            self.end = "battle"
            self.killer = enemy
            outcome = "lost"
        lost_share = (first_hp - (0 if outcome == "lost" else last_hp)) / maxhp if first_hp is not None else 0
        self.fights.append((self.stats.get("location", ""), enemy, rounds, lost_share, outcome))

    def best_skill(self, buttons, vit, mny, hp, maxhp):
        """The affordable skill with the highest damage ratio, read from its shown effect text."""
        best, best_score = None, -1.0
        for node in buttons:
            effect = ""
            for c in node.walk():
                if c.name == "Skilleffect":
                    effect = c.text
            need_vit = sum(int(x) for x in re.findall(r"消耗(\d+)体力", effect))
            need_mny = sum(int(x) for x in re.findall(r"消耗(\d+)精神力", effect))
            if need_vit > vit or need_mny > mny:
                continue
            ratio = sum(int(x) for x in re.findall(r"造成(\d+)%伤害", effect)) / 100.0
            hits = re.search(r"(\d+)次", effect)
            score = ratio * (int(hits.group(1)) if hits and ratio else 1)
            if "回复" in effect and hp < 0.5 * maxhp:
                score += 1.0
            if score > best_score:
                best, best_score = node.name, score
        return best or "SkillButton_撞击"

    def drink_potion(self, d):
        g = self.game
        if not d.clickable("PotionMainButton"):
            return False
        g.click("PotionMainButton")
        p = g.dump()
        potions = [n for n in p.starting("PotionButton_") if n.clickable and ("生命药剂" in n.name or "解毒药剂" in n.name)]
        if not potions:
            g.click("ClosePotionButton")
            return False
        g.click(potions[0].name)
        ok = g.click("UsePotionButton")
        g.click("ClosePotionButton")
        g.frames(15)
        return ok

    # -- the backpack

    def backpack(self):
        g = self.game
        if g.scene != "Backpack Page":
            g.click("BackpackButton")
            g.frames(2)
        d = g.dump()
        items = {}
        for node in d.starting("ItemButton_"):
            parts = node.name.split("_", 2)
            if len(parts) == 3:
                q = node.child("QuantityText")
                items[parts[2]] = (node.name, number(q.text) if q else 1)
        self.food_stock = sum(self.food_value(name) * q for name, (_, q) in items.items() if self.food_value(name) > 1)
        return d, items

    def use(self, button):
        g = self.game
        if g.click(button):
            g.click("UseButton")
            return True
        return False

    def eat_and_cook(self, s, until=None):
        """Eats (cooking first while a campfire can burn) until fed; False when nothing was eaten."""
        g = self.game
        d, items = self.backpack()
        self.manage_space(items)
        self.craft_basics(items)
        d, items = self.backpack()
        raw = sum(q for name, (_, q) in items.items() if self.cookable(name))
        if "营火" in items and raw >= 2:
            self.use(items["营火"][0])  # lights it (the page may send the player home)
            g.frames(2)
            self.backpack()
            self.cook_all()
            d, items = self.backpack()
        ate = False
        res, maxres = s["res"], s["maxres"]
        foods = sorted(((self.food_value(n), n) for n in items if self.food_value(n) > 0), reverse=True)
        for value, name in foods:
            button, quantity = items[name]
            goal = until or 0.75 * maxres
            while quantity > 0 and res < goal and (res + value <= maxres + 5 or res < 0.4 * maxres):
                if not self.use(button):
                    break
                ate = True
                quantity -= 1
                res += value
        g.click("BackButton")
        g.frames(1)
        return ate

    def food_value(self, name):
        row = ITEMS.get(name)
        if not row or row["ItemCategories"] != "食物" or row["FoodRes"] <= 0:
            return 0
        if row["FoodSan"] < -5 or row["FoodVit"] < 0:
            return 0.5  # last resort
        return row["FoodRes"]

    def cookable(self, name):
        return any(method == "烹饪" and name in needs for method, _, needs in RECIPES)

    def open_crafting(self):
        g = self.game
        g.click("OpenCraftingButton")
        g.frames(1)
        return g.dump()

    def cook_all(self):
        g = self.game
        for _ in range(30):
            d = self.open_crafting()
            entries = [n for n in d.starting("RecipeButton_") if n.shown]
            cooking = [n for n in entries if self.product_of(n.name) and self.product_of(n.name)[0] == "烹饪"]
            if not cooking:
                break
            cooking.sort(key=lambda n: -ITEMS.get(n.name[len("RecipeButton_"):], {}).get("FoodRes", 0))
            self.click_entry(cooking[0])
            if not g.click("CraftButton"):
                break
        g.click("CloseCraftingButton")

    def click_entry(self, node):
        g = self.game
        if not g.click(node.name):
            for c in node.walk():
                if c.clickable and g.click(node.name + "/" + c.name):
                    return

    def product_of(self, entry):
        product = entry[len("RecipeButton_"):]
        for method, name, needs in RECIPES:
            if name == product:
                return method, needs
        return None

    def craft_basics(self, items):
        """Makes a campfire when there is none, and healing potions from spare herbs."""
        g = self.game
        wanted = []
        if "营火" not in items:
            wanted.append("营火")
        if items.get("生命药剂", ("", 0))[1] < 2:
            wanted.append("生命药剂")
        if not wanted:
            return
        d = self.open_crafting()
        for product in wanted:
            entry = d.find("RecipeButton_" + product)
            if entry and entry.shown:
                self.click_entry(entry)
                g.click("CraftButton")
        g.click("CloseCraftingButton")

    def manage_space(self, items):
        total = sum(q for _, q in items.values())
        if total < 85:
            return
        g = self.game
        junk = sorted(items.items(), key=lambda kv: (kv[0] in USEFUL or self.food_value(kv[0]) > 1, -kv[1][1]))
        for name, (button, quantity) in junk:
            if total < 70:
                break
            if name in USEFUL or self.food_value(name) > 1 or ITEMS.get(name, {}).get("ItemCategories") == "药物":
                continue
            if g.click(button) and g.click("DiscardAllButton") and g.click("ConfirmDiscardAllButton"):
                total -= quantity
        if total >= 85:  # still full: drop the largest stacks of materials beyond what recipes need
            for name, (button, quantity) in sorted(items.items(), key=lambda kv: -kv[1][1]):
                if total < 75 or self.food_value(name) > 1:
                    continue
                for _ in range(max(0, quantity - 6)):
                    if not (g.click(button) and g.click("DiscardButton")):
                        break
                    total -= 1

    # -- skills and passives

    def tend_skills(self):
        g = self.game
        g.click("SkillsButton")
        g.frames(2)
        for _ in range(12):
            d = g.dump()
            points = number(d.text("SkillPointsText"))
            equipped = d.find("EquippedSkillContent")
            unequipped = d.find("UnEquippedSkillContent")
            owned = [c for parent in (equipped, unequipped) if parent for c in parent.children]
            for entry in owned:
                name = entry.name.split("_", 2)[-1]
                self.skills.add(name)
                lvl = entry.child("Skill")
                lvl = lvl.child("SkillLevel") if lvl else None
                if lvl:
                    self.skill_levels[name] = number(lvl.text) or 1
            acted = False
            if unequipped and unequipped.children and equipped and len(equipped.children) < 5:
                entry = unequipped.children[0]
                if g.click(entry.name + "/Skill"):
                    acted = g.click("EquipToggleBtn")
            elif points > 0 and equipped:
                # The damage skill with the best ratio gets the point.
                ranked = sorted(equipped.children, key=lambda e: -self.skill_ratio(e.name.split("_", 2)[-1]))
                for entry in ranked:
                    g.click(entry.name + "/Skill")
                    if g.click(entry.name + "/SkillInformation/SkillUpgrade/Upgradebutton"):
                        acted = True
                        break
            if not acted:
                break
        g.click("BackButton")
        g.frames(1)

    def skill_ratio(self, name):
        row = SKILLS.get(name)
        if not row:
            return 0
        level = min(self.skill_levels.get(name, 1), len(row["SkillDamage"])) - 1
        return row["SkillDamage"][level]

    def read_passives(self):
        g = self.game
        g.click("PersonalButton")
        g.frames(2)
        d = g.dump()
        content = d.find("PassiveContent")
        if content:
            for entry in content.children:
                self.passives.add(entry.name)
        g.click("BackButton")
        g.frames(1)

    # -- travel

    def maybe_travel(self, s):
        if self.minute < self.next_move:
            return False
        self.next_move = self.minute + self.rng.randint(18, 36) * 60
        here_region = s["location"]
        here = s["environment"]
        healthy = s["hp"] >= 0.8 * s["maxhp"] and s["res"] >= 0.8 * s["maxres"] and s["san"] >= 0.7 * s["maxsan"]
        if here_region != START_REGION:
            # Out of the start region: another of its sub-areas now and then (going_home brings
            # the bot back).
            return self.travel(here_region, self.rng.choice([a for a in self.safe_areas(here_region) if a != here]
                                                            or [here]))
        if (not self.settle and self.days >= 6 and healthy and self.ready_to_leave(s)
                and self.rng.random() < 0.3):
            target = WORLD[START_REGION]["Neighbours"][0]
            self.away_until = self.minute + self.rng.randint(2, 4) * MINUTES_PER_DAY
            if s["res"] < s["maxres"] - 10 and self.food_stock > 0:
                self.eat_and_cook(s, until=s["maxres"])  # the journey's twelve hours cost about 60 hunger
            return self.travel(target, self.rng.choice(self.safe_areas(target)))
        others = [a for a in self.safe_areas(here_region) if a != here]
        if others:
            return self.travel(here_region, self.rng.choice(others))
        return False

    @staticmethod
    def safe_areas(region):
        return [a for a in WORLD[region]["SubAreas"] if a not in SPECIAL_PLACES]

    def travel(self, region, area):
        g = self.game
        if not g.click("MapButton"):
            return False
        g.frames(1)
        g.click("RegionButton_" + region)
        ok = g.click("AreaButton_" + area) and g.click("ConfirmButton")
        g.frames(2)
        if g.scene == "Map Page":
            g.click("CancelButton")
            g.click("BackButton")
            g.frames(1)
        return ok

    def result(self):
        return {
            "seed": self.seed,
            "days": round(self.days, 2),
            "end": self.end or "stuck",
            "killer": self.killer,
            "won": self.won,
            "lost": self.lost,
            "fled": self.fled,
            "avoided": self.avoided,
            "level": self.max_level,
            "skills": len(self.skills),
            "passives": len(self.passives),
            "regions": sorted(self.regions),
            "where": self.stats.get("environment", ""),
            "fights": self.fights,
            "settled": round(self.days - (self.settled_minute - self.start_minute) / MINUTES_PER_DAY, 2)
            if self.settled_minute is not None else None,
        }


def play_seed(binary, seed, mode, cap, trace=None):
    with tempfile.TemporaryDirectory(prefix="balance-bot-") as home:
        game = Game(binary, seed, home)
        if trace:
            game.trace = open(trace, "w", encoding="utf-8")
        run = Run(game, seed, cap, route_of(mode, seed))
        try:
            run.play()
        except EOFError:
            run.end = run.end or "game exited"
        finally:
            game.close()
            if game.trace:
                game.trace.close()
        return run.result()


# ---------------------------------------------------------------------------------------------
# The table


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def pad(text, size):
    return text + " " * max(0, size - width(text))


def summary(results, mode):
    """The figures of one mode: a list of sections, each a list of (label, value) rows."""
    cap, route = MODES[mode]
    homes = homes_of(mode)
    home = "/".join(homes)
    n = len(results)
    share = lambda count: "%d (%d%%)" % (count, round(100.0 * count / n)) if n else "0"
    span = lambda values: "median %.1f  range %.1f-%.1f" % (statistics.median(values), min(values), max(values))
    listed = lambda label, names: [(label if i == 0 else "", ", ".join(names[i:i + 3]))
                                   for i in range(0, len(names), 3)]
    ends = Counter(r["end"] for r in results)
    killers = Counter(r["killer"] for r in results if r["end"] == "battle")
    settled = [r["settled"] for r in results if r["settled"] is not None]
    order = ["cap", "starved", "battle", "sanity", "died at home", "stuck", "stuck in battle", "game exited"]
    total = lambda key: sum(r[key] for r in results)
    rounds = sorted(f[2] for r in results for f in r["fights"] if f[0] in homes and f[4] == "won")
    sections = [
        [("mode", "%s: %d seeds, cap %d game days" % (mode, n, cap)),
         ("", "from day 0 in " + START_REGION if route else "lives in " + home)]
        + [("", "from day %d in %s" % (day, "/".join(regions))) for day, regions in route]
        + [("days lived", span([r["days"] for r in results])),
         ("  in the last region", span(settled) if settled else "never got there") if route else ("", ""),
         ("ended by", "  ".join("%s %d" % (k, ends[k]) for k in order if ends[k]) or "-"),
         ("  killed in battle", share(ends["battle"])),
         ("  starved", share(ends["starved"]))],
        listed("  killed by", ["%s %d" % kv for kv in killers.most_common()]),
        [("battles", "won %d  lost %d  fled %d  escaped %d" % (total("won"), total("lost"), total("fled"),
                                                               total("avoided"))),
         ("rounds to win", "in %s: median %s  90%% %s  max %s" % (
             home, statistics.median(rounds), rounds[int(0.9 * (len(rounds) - 1))], rounds[-1]) if rounds else "-")],
        [(label, "median %s  range %s-%s" % (statistics.median(values), min(values), max(values)))
         for label, values in (("max level", [r["level"] for r in results]),
                               ("skills owned", [r["skills"] for r in results]),
                               ("passives", [r["passives"] for r in results]))],
        listed("regions reached", ["%s %d" % kv for kv in
                                   Counter(region for r in results for region in r["regions"]).most_common()]),
    ]
    return sections


def side_by_side(columns):
    """The summaries of several modes next to each other, one column each, section by section."""
    rows = [row for sections in columns for section in sections for row in section]
    label_width = max(width(label) for label, _ in rows) + 2
    value_width = max(width(value) for _, value in rows) + 3
    lines = []
    for part in range(max(len(sections) for sections in columns)):
        parts = [sections[part] if part < len(sections) else [] for sections in columns]
        for i in range(max(len(p) for p in parts)):
            line = ""
            for p in parts:
                label, value = p[i] if i < len(p) else ("", "")
                line += pad(label, label_width) + pad(value, value_width)
            lines.append(line.rstrip())
    return lines


def per_seed(results, mode):
    settle = MODES[mode][1]
    lines = ["%s, by seed:" % mode,
             "seed  days  end                        won lost fled lvl skills passives regions  last sub-area"]
    for r in sorted(results, key=lambda r: r["seed"]):
        end = r["end"] + (" (" + r["killer"] + ")" if r["killer"] else "")
        lines.append("%4d %5.1f  %s %4d %4d %4d %3d %6d %8d %7d  %s" % (
            r["seed"], r["days"], pad(end, 26), r["won"], r["lost"], r["fled"], r["level"], r["skills"], r["passives"],
            len(r["regions"]), r["where"] + ("" if not settle or r["settled"] is not None else " (never moved)")))
    return lines


def per_creature(results, mode):
    """How the fights in the regions where the mode lives for good went, creature by creature."""
    homes = homes_of(mode)
    fights = {}
    for r in results:
        for region, enemy, rounds, lost, outcome in r["fights"]:
            if region in homes:
                fights.setdefault(enemy, []).append((rounds, lost, outcome))
    where = lambda enemy: ENEMIES[enemy]["Refreshlocation"] if enemy in ENEMIES else ""
    lines = ["%s, encounters in %s by creature (escaped: before the fight; fled: during it):" % (mode, "/".join(homes)),
             "creature        sub-area     escaped fights  won fled lost   rounds to win: median  max   "
             "health lost: median  max"]
    for enemy, rows in sorted(fights.items(), key=lambda kv: (where(kv[0]), -len(kv[1]))):
        outcomes = Counter(o for _, _, o in rows)
        won = [t for t, _, o in rows if o == "won"] or [0]
        lost = [100 * x for _, x, o in rows if o != "escaped"] or [0]
        lines.append("%s%s %7d %6d %4d %4d %4d   %21g %4d   %18d%% %3d%%" % (
            pad(enemy, 16), pad(where(enemy), 12), outcomes["escaped"], len(rows) - outcomes["escaped"], outcomes["won"], outcomes["fled"],
            outcomes["lost"], statistics.median(won), max(won), statistics.median(lost), max(lost)))
    return lines


def table(by_mode):
    lines = ["balance bot", ""]
    lines += side_by_side([summary(results, mode) for mode, results in by_mode.items()])
    for mode, results in by_mode.items():
        lines += [""] + per_seed(results, mode)
    for mode, results in by_mode.items():
        lines += [""] + per_creature(results, mode)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "survival-rpg"))
    parser.add_argument("--seeds", type=int, default=20, help="number of seeds, from --first on")
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--mode", default="start,north,ring2,ring3",
                        help="ways of living to play, comma separated: " + ", ".join(MODES))
    parser.add_argument("--days", type=int, help="cap of game days per run (default: the mode's own)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--trace", help="write every command and home state of the first seed to this file")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game binary at %s (build it first: make build)" % args.binary)
    modes = [m.strip() for m in args.mode.split(",") if m.strip()]
    unknown = [m for m in modes if m not in MODES]
    if unknown or not modes:
        sys.exit("unknown mode %s (modes: %s)" % (", ".join(unknown) or "''", ", ".join(MODES)))
    if args.days:
        for m in modes:
            MODES[m] = (args.days, MODES[m][1])
    seeds = range(args.first, args.first + args.seeds)
    runs = [(m, seed) for m in modes for seed in seeds]
    traces = [args.trace if seed == args.first and m == modes[-1] else None for m, seed in runs]
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(play_seed, [args.binary] * len(runs), [seed for _, seed in runs],
                                [m for m, _ in runs], [MODES[m][0] for m, _ in runs], traces))
    by_mode = {m: [r for (mode, _), r in zip(runs, results) if mode == m] for m in modes}
    print(table(by_mode))


if __name__ == "__main__":
    main()
