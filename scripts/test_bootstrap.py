"""Tests of bootstrap.sh and the make targets that call it.

The lists are checked as the script prints them and against the README's
table; the installing is run against stand-ins for dpkg-query, apt-get, id
and sudo, so nothing is installed and no network is needed.

    python3 -m unittest -v test_bootstrap      (in scripts/)
"""

import os
import re
import shlex
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BOOTSTRAP = os.path.join(HERE, "bootstrap.sh")

# What only the tests, the benchmarks or the fuzzing need; a server among them.
NOT_FOR_THE_BUILD = {"cups", "cups-filters", "libgtest-dev", "libgmock-dev", "libvterm-dev", "man-db",
                     "desktop-file-utils", "lintian", "clang", "libclang-rt-dev", "dialog", "hyperfine",
                     "python3-pytest"}


def listed(*targets):
    out = subprocess.run([BOOTSTRAP, "--list", *targets], check=True, capture_output=True, text=True).stdout
    lists = {"required": [], "optional": []}
    for line in out.splitlines():
        kind, name = line.split()
        lists[kind].append(name)
    return lists


def targets():
    text = open(BOOTSTRAP).read()
    return sorted(set(re.findall(r"^([a-z]+)_required=", text, re.M)))


class Lists(unittest.TestCase):
    def test_the_build_needs_no_test_or_server_package(self):
        build = listed("build")
        self.assertEqual(set(build["required"] + build["optional"]) & NOT_FOR_THE_BUILD, set())
        for p in ("cmake", "ninja-build", "g++", "libncurses-dev", "dpkg-dev"):
            self.assertIn(p, build["required"])

    def test_every_target_has_the_build_and_its_own(self):
        build = listed("build")["required"]
        for t in targets():
            with self.subTest(target=t):
                lists = listed(t)
                self.assertEqual(lists["required"][:len(build)], build)
                both = lists["required"] + lists["optional"]
                self.assertEqual(len(both), len(set(both)), "each package once")

    def test_only_the_tests_install_the_cups_server(self):
        for t in targets():
            with self.subTest(target=t):
                self.assertEqual("cups" in listed(t)["required"], t == "test")
        self.assertIn("libvterm-dev", listed("test")["required"])
        self.assertIn("dialog", listed("bench")["required"])
        self.assertIn("clang", listed("fuzz")["required"])
        self.assertIn("clang", listed("test")["optional"])

    def test_a_package_both_required_and_optional_is_required(self):
        lists = listed("test", "fuzz")
        self.assertIn("clang", lists["required"])
        self.assertNotIn("clang", lists["optional"])

    def test_an_unknown_target_is_refused(self):
        for args in (["nosuch"], ["--list", "nosuch"], ["--list", "x;id"], []):
            with self.subTest(args=args):
                r = subprocess.run([BOOTSTRAP, *args], capture_output=True, text=True)
                self.assertEqual(r.returncode, 2)
                self.assertIn("usage:", r.stderr)

    def test_the_readme_names_what_each_target_installs(self):
        readme = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
        rows = {}
        for line in readme.splitlines():
            m = re.match(r"\| `make (\w+)`[^|]*\|([^|]*)\|([^|]*)\|", line)
            if m:
                rows[m.group(1)] = (re.findall(r"`([^`]+)`", m.group(2)), re.findall(r"`([^`]+)`", m.group(3)))
        build = listed("build")
        for t in targets():
            with self.subTest(target=t):
                row = "run" if t == "build" else t
                self.assertIn(row, rows, f"README: no row for make {row} in the table of packages")
                required, optional = rows[row]
                if t != "build":
                    required = build["required"] + required
                    optional = [p for p in build["optional"] + optional if p not in required]
                lists = listed(t)
                self.assertEqual(sorted(required), sorted(lists["required"]), "required packages")
                self.assertEqual(sorted(optional), sorted(lists["optional"]), "optional packages")


STANDINS = {
    # dpkg-query -W -f=FORMAT NAME: installed when the name is in $FAKE/installed.
    "dpkg-query": """#!/bin/sh
for last; do :; done
grep -qx "$last" "$FAKE/installed" 2>/dev/null || { echo "no packages found matching $last" >&2; exit 1; }
echo 'ii '
""",
    # Logs each call; an install fails when it names a package in $FAKE/broken.
    "apt-get": """#!/bin/sh
echo "$*" >>"$FAKE/calls"
[ "$1" = install ] || exit 0
for a; do
  case "$a" in -*|install) continue ;; esac
  grep -qx -- "$a" "$FAKE/broken" 2>/dev/null && exit 100
done
for a; do
  case "$a" in -*|install) continue ;; esac
  echo "$a" >>"$FAKE/installed"
done
""",
    "id": """#!/bin/sh
echo "$FAKE_UID"
""",
    "sudo": """#!/bin/sh
exit 1
""",
}


class Installing(unittest.TestCase):
    def run_bootstrap(self, *targets, installed=(), broken=(), uid=0):
        self.fake = tempfile.TemporaryDirectory()
        self.addCleanup(self.fake.cleanup)
        d = self.fake.name
        os.mkdir(os.path.join(d, "bin"))
        for name, text in STANDINS.items():
            path = os.path.join(d, "bin", name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        for name, lines in (("installed", installed), ("broken", broken)):
            with open(os.path.join(d, name), "w") as f:
                f.write("".join(p + "\n" for p in lines))
        env = dict(os.environ, FAKE=d, FAKE_UID=str(uid), PATH=os.path.join(d, "bin") + ":/usr/bin:/bin")
        return subprocess.run([BOOTSTRAP, *targets], capture_output=True, text=True, env=env)

    def calls(self):
        try:
            with open(os.path.join(self.fake.name, "calls")) as f:
                return [line.split() for line in f]
        except FileNotFoundError:
            return []

    def installed_now(self):
        with open(os.path.join(self.fake.name, "installed")) as f:
            return set(f.read().split())

    @staticmethod
    def packages(call):
        return [a for a in call[1:] if not a.startswith("-") and "::" not in a]

    def test_make_run_installs_only_the_build_packages(self):
        r = self.run_bootstrap("build")
        self.assertEqual(r.returncode, 0, r.stderr)
        installs = [c for c in self.calls() if c[0] == "install"]
        self.assertEqual(len(installs), 1)
        build = listed("build")
        self.assertEqual(sorted(self.packages(installs[0])), sorted(build["required"] + build["optional"]))

    def test_nothing_is_done_when_everything_is_there(self):
        lists = listed("test")
        r = self.run_bootstrap("test", installed=lists["required"] + lists["optional"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.calls(), [])

    def test_only_what_is_missing_is_installed(self):
        build = listed("build")["required"]
        r = self.run_bootstrap("test", installed=build)
        self.assertEqual(r.returncode, 0, r.stderr)
        wanted = self.packages(self.calls()[0])
        self.assertEqual(set(wanted) & set(build), set())
        self.assertIn("cups", wanted)

    def test_an_optional_package_that_will_not_install_fails_nothing(self):
        r = self.run_bootstrap("test", broken=["clang"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("clang", r.stderr)
        now = self.installed_now()
        self.assertTrue(set(listed("test")["required"]) <= now)
        self.assertIn("libclang-rt-dev", now, "the other optional ones still come")
        self.assertNotIn("clang", now)

    def test_a_required_package_that_will_not_install_fails(self):
        r = self.run_bootstrap("build", broken=["libncurses-dev"])
        self.assertEqual(r.returncode, 1)
        self.assertIn("libncurses-dev", r.stderr)

    def test_a_package_list_out_of_date_is_updated_once(self):
        r = self.run_bootstrap("build", broken=["cmake"])
        self.assertEqual([c[0] for c in self.calls()].count("update"), 1)
        self.assertEqual(r.returncode, 1)

    def test_without_root_or_sudo_missing_packages_are_named(self):
        r = self.run_bootstrap("build", uid=1000)
        self.assertEqual(r.returncode, 1)
        self.assertIn("apt-get install", r.stderr)
        self.assertIn("libncurses-dev", r.stderr)
        self.assertEqual(self.calls(), [])

    def test_without_root_missing_optional_packages_are_only_reported(self):
        r = self.run_bootstrap("test", installed=listed("test")["required"], uid=1000)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("clang", r.stderr)
        self.assertEqual(self.calls(), [])


class MakeTargets(unittest.TestCase):
    """What each make target would run, as make -n prints it."""

    def dry_run(self, target):
        with tempfile.TemporaryDirectory() as build:
            env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE") and k != "MFLAGS"}
            return subprocess.run(["make", "-n", "-C", ROOT, "--no-print-directory", target, "BUILD=" + build],
                                  check=True, capture_output=True, text=True, env=env).stdout

    def test_each_target_bootstraps_only_its_own_packages(self):
        cases = {"all": "build", "run": "build", "test": "test", "bench": "bench", "fuzz": "fuzz",
                 "web": "web", "screenshots": "screenshots", "install": None, "uninstall": None, "deb": None}
        for target, lists in cases.items():
            with self.subTest(target=target):
                calls = re.findall(r"scripts/bootstrap\.sh\s*(.*)", self.dry_run(target))
                self.assertEqual(calls, [lists] if lists else [])

    def test_make_run_builds_the_programs_and_no_test(self):
        out = self.dry_run("run")
        self.assertIn("--target ratolin ratolin-calc", out)
        self.assertNotIn("ctest", out)


class ReadmeCommands(unittest.TestCase):
    """The README's commands work in the order it gives them: what it runs
    from build/ before its section on installing, `make run` (its first
    command) has built; no program is called by its installed name there."""

    def commands_before_install(self):
        out = []
        for line in open(os.path.join(ROOT, "README.md")).read().split("\n## Install")[0].splitlines():
            if not line.startswith("    ") or line.strip().startswith("#"):
                continue
            words = line.split("#")[0].split()
            while words and re.match(r"^[A-Z_0-9]+=", words[0]):  # VAR=value before the command
                words.pop(0)
            if words:
                out.append((words[0], line.strip()))
        return out

    def test_make_run_comes_first_and_builds_what_follows(self):
        commands = self.commands_before_install()
        self.assertEqual(commands[0][1].split("#")[0].split(), ["make", "run"])
        built = re.search(r"--target ([^\n]*)", MakeTargets().dry_run("run")).group(1).split()
        for program, line in commands:
            with self.subTest(line=line):
                self.assertNotIn(program, ("ratolin", "ratolin-calc"), "not on the PATH before make install")
                if program.startswith("build/"):
                    self.assertIn(program[len("build/"):], built, "make run does not build it")

    def test_build_commands_run_in_order(self):
        """Each build/ratolin-calc line, in the README's order, in one fresh
        directory as a reader would type them: a name written twice fails."""
        calc = os.environ.get("RATOLIN_CALC")
        if not calc:
            self.skipTest("needs a build: RATOLIN_CALC names its ratolin-calc (ctest sets it)")
        lines = [line for program, line in self.commands_before_install() if program == "build/ratolin-calc"]
        self.assertTrue(lines)
        with tempfile.TemporaryDirectory() as d:
            for line in lines:
                with self.subTest(line=line):
                    args = shlex.split(line, comments=True)
                    run = subprocess.run([calc] + args[1:], cwd=d, capture_output=True, text=True, timeout=60)
                    self.assertEqual((run.returncode, run.stderr), (0, ""), line)


if __name__ == "__main__":
    unittest.main()
