# Two commands on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps run build test bench clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j$(JOBS)

run: build
	./build/release/survival-rpg

test: deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build build/debug -j$(JOBS)
	ctest --test-dir build/debug --output-on-failure -j$(JOBS)

bench: build
	cmake --build build/release -j$(JOBS) --target benchmarks
	./build/release/benchmarks

clean:
	rm -rf build
