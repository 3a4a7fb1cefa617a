# Two commands a developer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all bootstrap run build test bench fuzz clean

all: build

bootstrap:
	@tools/bootstrap

build/build.ninja: | bootstrap
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: bootstrap build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	./build/sortomatica

build-test/build.ninja: | bootstrap
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORTOMATICA_SANITIZE=ON

test: bootstrap build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	SDL_AUDIODRIVER=dummy ctest --test-dir build-test --output-on-failure -j $(JOBS)

build-bench/build.ninja: | bootstrap
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORTOMATICA_BENCH=ON

bench: bootstrap build-bench/build.ninja
	cmake --build build-bench -j $(JOBS) --target benchmarks
	./build-bench/bench/frame_compose_bench

clean:
	rm -rf build build-test build-bench
