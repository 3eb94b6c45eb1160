# Two commands on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps configure run build test bench balance clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release

# The game alone: the tests and the benchmarks are built by their own commands.
build: configure
	cmake --build build/release -j$(JOBS) --target survival-rpg

run: build
	./build/release/survival-rpg

test: deps
	scripts/check-includes
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build build/debug -j$(JOBS) --target unit_tests survival-rpg
	ctest --test-dir build/debug --output-on-failure -j$(JOBS)
	seed=$$(shuf -i 1-99999 -n 1); echo "unit tests in one process, shuffled with seed $$seed (--gtest_random_seed=$$seed)"; \
	SURVIVAL_RPG_TEST=1 ./build/debug/unit_tests --gtest_shuffle --gtest_random_seed=$$seed --gtest_brief=1

# The window's start-up and its idle cost against a bare window need a display: without one
# they run under Xvfb.
WINDOW_BENCH = if [ -n "$$DISPLAY" ] || ! command -v xvfb-run >/dev/null; then $(1); \
	else xvfb-run -a -s "-screen 0 1280x720x24" $(1); fi
bench: configure
	cmake --build build/release -j$(JOBS) --target benchmarks window-startup-bench window-idle-bench
	./build/release/benchmarks
	$(call WINDOW_BENCH,./build/release/window-startup-bench)
	$(call WINDOW_BENCH,./build/release/window-idle-bench)

# The player bot plays 20 seeded runs headless in each of its four ways of living (in the start
# region; a veteran moving on to the next region; a veteran of the first two regions moving two
# regions out; a veteran of the first three rings moving three regions out) and prints how long
# they lasted and how they ended.
balance: build
	python3 tools/balance_bot.py --binary build/release/survival-rpg --seeds 20 --mode start,north,ring2,ring3 --jobs $(JOBS)

clean:
	rm -rf build
