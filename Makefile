# Two commands a developer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all bootstrap bootstrap-test bootstrap-soak bootstrap-screenshots bootstrap-bench \
	bootstrap-fuzz run build test soak bench fuzz screenshots clean

all: build

# What building the game needs, and what each command needs besides.
bootstrap:
	@tools/bootstrap

bootstrap-test bootstrap-soak bootstrap-screenshots bootstrap-bench bootstrap-fuzz:
	@tools/bootstrap $(@:bootstrap-%=%)

# Each build folder is configured once, with Ninja; a folder that exists
# already is reused with whatever generator made it.
build/CMakeCache.txt: | bootstrap
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The game and its Resources only: the tests are built by `make test`.
build: bootstrap build/CMakeCache.txt
	cmake --build build -j $(JOBS) --target sortomatica

run: build
	./build/bin/sortomatica

build-test/CMakeCache.txt: | bootstrap
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORTOMATICA_SANITIZE=ON

test: bootstrap-test build-test/CMakeCache.txt
	cmake --build build-test -j $(JOBS)
	SDL_AUDIODRIVER=dummy ctest --test-dir build-test --output-on-failure -j $(JOBS)

# The whole game played through by the scripted player, twice at the same
# time: under the sanitizers (no finding, no leak) and on a Release build of
# its own with the resident memory sampled after every day. Not part of
# `make test`.
build-soak/CMakeCache.txt: | bootstrap
	cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release

soak: bootstrap-soak build-test/CMakeCache.txt build-soak/CMakeCache.txt
	cmake --build build-test -j $(JOBS) --target sortomatica soak_program
	cmake --build build-soak -j $(JOBS) --target sortomatica soak_program
	tests/scenarios/soak/run_soak.sh build-test build-soak

build-bench/CMakeCache.txt: | bootstrap
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORTOMATICA_BENCH=ON

bench: bootstrap-bench build-bench/CMakeCache.txt
	cmake --build build-bench -j $(JOBS) --target benchmarks
	./build-bench/bench/frame_compose_bench
	./build-bench/bench/text_prefs_bench
	./build-bench/bench/present_bench
	./build-bench/bin/plant_frame_bench
	bench/first_present.sh build-bench
	bench/first_frame.sh build-bench
	MEASURE=waiting bench/idle_cost.sh build-bench 3 20

# The README's pictures in docs/screenshots/, taken of the real program in a
# real window under Xvfb while the scripted player plays a day (minutes).
screenshots: bootstrap-screenshots build/CMakeCache.txt
	cmake --build build -j $(JOBS) --target sortomatica real_window_player
	tests/smoke/screenshots.sh build/tests/real_window_player build/bin/sortomatica docs/screenshots

# Each fuzzer runs for FUZZ_SECONDS on its own corpus folder under build-fuzz/.
FUZZ_SECONDS ?= 60
build-fuzz/CMakeCache.txt: | bootstrap-fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DSORTOMATICA_FUZZ=ON -DSORTOMATICA_TESTS=OFF \
		-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address

fuzz: bootstrap-fuzz build-fuzz/CMakeCache.txt
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@for f in build-fuzz/fuzz/fuzz_*; do \
		[ -x "$$f" ] || continue; \
		name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
		seeds=""; [ -d fuzz/seeds/$$name ] && seeds=fuzz/seeds/$$name; \
		echo "== $$name for $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 build-fuzz/corpus/$$name $$seeds || exit 1; \
	done

clean:
	rm -rf build build-test build-soak build-bench build-fuzz
